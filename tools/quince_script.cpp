// quince-script: plays the app's scenes headless, driven by a script.

#include "games/registry.hpp"
#include "tools/script.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    using namespace quince;
    if (argc > 2 ||
        (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))) {
        (argc == 2 ? std::cout : std::cerr) << scriptHelp;
        return argc == 2 ? 0 : 2;
    }
    std::ifstream file;
    std::istream* in = &std::cin;
    if (argc == 2 && std::strcmp(argv[1], "-") != 0) {
        file.open(argv[1]);
        if (!file) {
            std::cerr << "quince-script: cannot read " << argv[1] << ": " << std::strerror(errno)
                      << '\n';
            return 2;
        }
        in = &file;
    }
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load("Intro");
    ScriptRunner runner(host, platform, std::cout);
    return runner.run(*in) > 0 ? 1 : 0;
}
