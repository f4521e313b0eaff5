// The press fuzzer's command line: a mistyped run must fail loudly, since a
// run that plays nothing and exits 0 reads as a clean bill of health.

#include "games/registry.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs the press fuzzer's executable through a shell and judges it by its exit status and by the
// text it prints. Each test writes an argument string, pressFuzzer turns it into an Outcome, and
// the expectations search that output for fragments. Three statuses are told apart: 2 for a
// refused command line, 1 for an accepted run that fails, 0 for success or help. No test depends
// on another having run first.
struct Outcome {
    // Stays -1 when popen fails. Exit codes run from 0 to 255, so no expectation can mistake it
    // for a real result.
    int status = -1;
    std::string output; // stdout and stderr together
};

// The arguments reach the shell as written, so quoting is the caller's job: --runs '' passes an
// empty value rather than none.
Outcome pressFuzzer(const std::string& arguments) {
    Outcome outcome;
    const std::string command = std::string(QUINCE_PRESS_FUZZER) + " " + arguments + " 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        // Appends exactly n bytes because the buffer has no terminator, and reads to the end
        // before pclose so that the child can't stall on a full pipe.
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            outcome.output.append(buffer.data(), n);
        const int raw = pclose(pipe);
        // pclose returns a wait status, not the exit code. A child ended by a signal has no exit
        // code and is reported as -1.
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return outcome;
}

TEST(PressFuzzerCommandLine, RefusesWhatWouldPlayNothingOrSomethingElse) {
    struct Case {
        const char* arguments;
        // Searched for as a fragment right after "press_fuzzer: ", so an entry may stop before the
        // full wording.
        const char* message;
    };
    // The seed 18446744073709551616 is 2^64, one past the largest accepted. Tateti is expected
    // outside shard 0/4 here and inside 1/4 in the test that plays it, so moving it between shards
    // affects both.
    const std::array<Case, 17> cases{{
        {"--runs abc", "--runs takes a whole number from 1 to 1000000, not \"abc\""},
        {"--runs -5", "--runs takes a whole number from 1 to 1000000, not \"-5\""},
        {"--runs 0", "--runs takes a whole number from 1"},
        {"--runs 5x", "--runs takes a whole number from 1 to 1000000, not \"5x\""},
        {"--runs ''", "--runs takes a whole number from 1 to 1000000, not \"\""},
        {"--steps 99999999999", "--steps takes a whole number from 1 to 1000000"},
        {"--script-runs -1", "--script-runs takes a whole number from 0"},
        {"--seed -1", "--seed takes a whole number from 0 to 18446744073709551615, not \"-1\""},
        {"--seed 18446744073709551616", "--seed takes a whole number"},
        {"--scene NoSuchScene", "there is no scene named \"NoSuchScene\""},
        {"--rnus 5", "unknown option --rnus"},
        {"--runs", "--runs needs a value"},
        {"--runs 2 --scene", "--scene needs a value"},
        {"Tateti", "unexpected argument \"Tateti\""},
        {"--shard 4/4", "--shard takes K/N with 0 <= K < N"},
        {"--scene Tateti --shard 0/4", "scene Tateti is not in shard 0/4: nothing to play"},
        {"--scripts /nonexistent-folder", "--scripts: there is no folder /nonexistent-folder"},
    }};
    for (const auto& c : cases) {
        const Outcome outcome = pressFuzzer(c.arguments);
        EXPECT_EQ(outcome.status, 2) << c.arguments << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(std::string("press_fuzzer: ") + c.message), std::string::npos)
            << c.arguments << "\n"
            << outcome.output;
        EXPECT_NE(outcome.output.find("usage: press_fuzzer"), std::string::npos) << c.arguments;
        // Status 2 alone would not show that the refusal came before any play.
        EXPECT_EQ(outcome.output.find(" steps in "), std::string::npos)
            << c.arguments << ": it played anyway";
    }
}

TEST(PressFuzzerCommandLine, ShardsTakeOnlyWellFormedFractions) {
    // More shards than scenes would leave some empty.
    const std::string tooMany = "0/" + std::to_string(quince::sceneTable().size() + 1);
    for (const std::string& shard : std::vector<std::string>{"1", "/4", "1/", "0/0", "-1/4", "a/b",
                                                             "1/4/2", tooMany, "1 /4"}) {
        // The single quotes keep "1 /4" one argument; unquoted, the shell would split it in two.
        const Outcome outcome = pressFuzzer("--shard '" + shard + "'");
        EXPECT_EQ(outcome.status, 2) << shard << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find("--shard takes K/N"), std::string::npos) << outcome.output;
    }
}

TEST(PressFuzzerCommandLine, PlaysWhatAWellFormedLineAsksFor) {
    const Outcome outcome =
        pressFuzzer("--scene Tateti --runs 2 --steps 30 --seed 7 --shard 1/4 --script-runs 1");
    EXPECT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("Tateti: 2 runs of 30 steps and 1 from the end of 1 "
                                  "play-through, 0 findings"),
              std::string::npos)
        << outcome.output;
    // The other scenes of the shard are left alone.
    EXPECT_EQ(outcome.output.find("Molino"), std::string::npos) << outcome.output;

    const Outcome help = pressFuzzer("--help");
    EXPECT_EQ(help.status, 0);
    // Searching backwards from position 0 can match only at the very start, so nothing may be
    // printed before the usage text.
    EXPECT_EQ(help.output.rfind("usage: press_fuzzer", 0), 0u) << help.output;
}

TEST(PressFuzzerCommandLine, EveryFieldShownFailsARunThatLeavesSomeUnseen) {
    // Ten steps from an empty mill board show neither winner's banner.
    const std::string run = "--scene MolinoOri --runs 1 --steps 10 --script-runs 0";
    const Outcome lenient = pressFuzzer(run);
    EXPECT_EQ(lenient.status, 0) << lenient.output;
    EXPECT_NE(lenient.output.find("never shown:"), std::string::npos) << lenient.output;

    // Only the added option differs from the lenient run. Status 1, not 2, shows the line was
    // accepted and the run itself failed.
    const Outcome strict = pressFuzzer(run + " --every-field-shown");
    EXPECT_EQ(strict.status, 1) << strict.output;
    EXPECT_NE(strict.output.find("ganoVerde"), std::string::npos) << strict.output;
    EXPECT_NE(strict.output.find("fields never shown"), std::string::npos) << strict.output;
}

TEST(PressFuzzerCommandLine, APlayThroughThatNoLongerPlaysFailsTheRun) {
    // Its runs would start short of its end and pass without reaching it.
    const auto folder =
        std::filesystem::path(::testing::TempDir()) / ("starts" + std::to_string(getpid()));
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Tateti.qs")
        << "# a cell the board lost\nload Tateti\npress circulo10\n";
    const Outcome outcome =
        pressFuzzer("--scene Tateti --runs 1 --steps 10 --scripts " + folder.string());
    std::filesystem::remove_all(folder);
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("BROKEN play-through " + (folder / "Tateti.qs").string() +
                                  ": {\"error\": \"line 3: "),
              std::string::npos)
        << outcome.output;
}

} // namespace
