// quince-script: plays the app's scenes headless, driven by a script.

#include "games/registry.hpp"
#include "script/script.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

namespace {

// Whoever reads the output must not take a cut-off run for a whole one.
void cannotWrite(const std::string& why) {
    std::cerr << "quince-script: cannot write standard output: " << why << '\n';
}

} // namespace

int main(int argc, char** argv) {
    using namespace quince;
    // Standard input then reads through a file buffer, which reports a read
    // error (a directory, a device that fails) instead of taking it for the end.
    std::ios::sync_with_stdio(false);
    if (argc > 2) {
        std::cerr << scriptHelp;
        return 2;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        errno = 0;
        std::cout << scriptHelp << std::flush;
        if (!std::cout) {
            cannotWrite(errno ? std::generic_category().message(errno) : "the stream failed");
            return 1;
        }
        return 0;
    }
    std::ifstream file;
    std::istream* in = &std::cin;
    std::string name = "standard input";
    if (argc == 2 && std::strcmp(argv[1], "-") != 0) {
        file.open(argv[1]);
        if (!file) {
            std::cerr << "quince-script: cannot read " << argv[1] << ": " << std::strerror(errno)
                      << '\n';
            return 2;
        }
        in = &file;
        name = argv[1];
    }
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load("Intro");
    ScriptRunner runner(host, platform, std::cout);
    const int failed = runner.run(*in);
    if (runner.readFailed())
        std::cerr << "quince-script: cannot read " << name << ": " << runner.readError() << '\n';
    if (runner.writeFailed())
        cannotWrite(runner.writeError());
    if (runner.readFailed())
        return 2;
    return failed > 0 || runner.writeFailed() ? 1 : 0;
}
