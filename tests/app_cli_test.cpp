// The app's command line as a player or a packager meets it: wrong names, paths
// that cannot be written, a font that is not there.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int status = -1;
    std::string output; // stdout and stderr together
};

Outcome quince(const std::string& arguments, const std::string& prefix = "") {
    Outcome outcome;
    const std::string command = prefix + " " + QUINCE_APP + " " + arguments + " 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            outcome.output.append(buffer.data(), n);
        const int raw = pclose(pipe);
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return outcome;
}

std::string tempPng(const char* name) {
    return ::testing::TempDir() + name + std::to_string(getpid()) + ".png";
}

bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

TEST(AppCommandLine, MistakesAreNamedAndFailWithoutOpeningAWindow) {
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    };
    const std::array<Case, 5> cases{{
        {"--scene Nada", 2, "there is no scene named \"Nada\""},
        {"--renderer vulkan", 2, "--renderer takes auto, software or gpu"},
        {"--scene", 2, "--scene needs a value"},
        {"--bogus", 2, "unknown option --bogus"},
        {"--script x.qs", 2, "--script goes with --screenshot"},
    }};
    for (const auto& c : cases) {
        const Outcome outcome = quince(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
    }
}

TEST(AppCommandLine, NoDisplayIsSaidPlainlyInsteadOfPlayingUnseen) {
    const Outcome outcome =
        quince("--scene Tateti", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("quince: no display to open a window on"), std::string::npos)
        << outcome.output;
}

TEST(AppCommandLine, ScreenshotToAnUnwritablePathFails) {
    const Outcome outcome = quince("--screenshot /nonexistent-dir/shot.png");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find("cannot write /nonexistent-dir/shot.png"), std::string::npos)
        << outcome.output;
}

TEST(AppCommandLine, MissingFontFallsBackToTheSystemFont) {
    const std::string path = tempPng("font-fallback");
    const Outcome outcome = quince("--font /nonexistent.ttf --screenshot " + path);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("cannot open the font /nonexistent.ttf"), std::string::npos);
    EXPECT_TRUE(exists(path));
    std::remove(path.c_str());
}

TEST(AppCommandLine, ScriptErrorsStillGiveAPictureButFailTheRun) {
    const std::string script = ::testing::TempDir() + "bad" + std::to_string(getpid()) + ".qs";
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fputs("load Tateti\npress nothing\n", f);
        std::fclose(f);
    }
    const std::string path = tempPng("script-errors");
    const Outcome outcome = quince("--screenshot " + path + " --script " + script);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find(R"({"error": "line 2: )"), std::string::npos) << outcome.output;
    EXPECT_TRUE(exists(path));
    std::remove(path.c_str());
    std::remove(script.c_str());
}

} // namespace
