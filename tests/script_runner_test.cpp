// The script interpreter against input meant to hurt it: streams that fail,
// lines without end, line ends of many carriage returns, work and clock bounds.

#include "games/registry.hpp"
#include "script/script.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <ios>
#include <istream>
#include <new>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quince {
namespace {

// A host at the menu with a runner whose output is kept.
struct Runner {
    explicit Runner(std::int64_t budget = ScriptRunner::defaultBudget)
        : host(platform, sceneTable()), runner(host, platform, out, budget) {
        host.load("Intro");
    }
    int run(const std::string& script) {
        std::istringstream in(script);
        return runner.run(in);
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            all.push_back(line);
        return all;
    }

    SimulatedPlatform platform;
    Host host;
    std::ostringstream out;
    ScriptRunner runner;
};

// Gives `text` and then fails as a file stream does when read(2) fails: by
// throwing from underflow, which std::istream would swallow into badbit.
template <class Failure> class FailingInput : public std::streambuf {
public:
    FailingInput(std::string text, Failure failure)
        : text_(std::move(text)), failure_(std::move(failure)) {
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    int_type underflow() override { throw failure_; }

private:
    std::string text_;
    Failure failure_;
};

TEST(ScriptRunnerRead, AFailureBeforeTheEndIsReportedAndTheLinesBeforeItRan) {
    // `number`: what errno holds after run(), 0 when the failure had none.
    const auto check = [](auto failure, const std::string& reason, int number) {
        Runner r;
        FailingInput input("load Tateti\ndump\n", failure);
        std::istream in(&input);
        errno = 0;
        EXPECT_EQ(r.runner.run(in), 0);
        const int error = errno;
        EXPECT_TRUE(r.runner.readFailed());
        EXPECT_EQ(error, number) << "errno names the read error, as after a failed fread";
        EXPECT_EQ(r.runner.readError(), reason);
        EXPECT_TRUE(in.bad());
        ASSERT_EQ(r.lines().size(), 1u) << r.out.str();
        EXPECT_EQ(r.lines()[0].rfind(R"({"scene": "Tateti")", 0), 0u);
    };
    check(std::ios_base::failure("read error", std::error_code(EIO, std::generic_category())),
          std::generic_category().message(EIO), EIO);
    check(std::bad_alloc(), std::bad_alloc().what(), 0);
}

TEST(ScriptRunnerRead, TheEndOfTheInputIsNoFailure) {
    for (const std::string script : {"", "dump", "dump\n", "dump\r\r", "\n\n"}) {
        Runner r;
        std::istringstream in(script);
        EXPECT_EQ(r.runner.run(in), 0);
        EXPECT_FALSE(r.runner.readFailed()) << script;
        EXPECT_TRUE(in.eof()) << script;
        EXPECT_FALSE(r.runner.writeFailed()) << script;
    }
}

// Fails every write, as a full disk does.
class FullOutput : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(ScriptRunnerWrite, AFailedWriteIsReportedAndStopsTheScript) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load("Intro");
    FullOutput full;
    std::ostream out(&full);
    ScriptRunner runner(host, platform, out);
    std::istringstream in("dump\nload Tateti\n");
    runner.run(in);
    EXPECT_TRUE(runner.writeFailed());
    EXPECT_FALSE(runner.writeError().empty());
    EXPECT_EQ(host.scene()->name(), "Intro") << "nothing runs once its results cannot be written";
}

// A front end without files says so for save and restore, and writes nothing
// anywhere, where the commands would otherwise seem to succeed.
TEST(ScriptRunnerFiles, WithoutFilesSaveAndRestoreAreRefusedAndNothingIsWritten) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    std::ostringstream out;
    ScriptRunner runner(host, platform, out);
    runner.refuseFiles("no files here");
    const std::filesystem::path path =
        std::filesystem::path(::testing::TempDir()) / "quince-no-files-save.txt";
    std::filesystem::remove(path);
    EXPECT_TRUE(runner.runLine("load Tateti"));
    EXPECT_FALSE(runner.runLine("save " + path.string()));
    EXPECT_FALSE(runner.runLine("restore " + path.string()));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(runner.errors(), 2);
    EXPECT_NE(out.str().find("no files here"), std::string::npos) << out.str();
}

// Every line that does something, with a line end of carriage returns,
// behaves as with a bare line feed; type keeps its trailing blanks.
TEST(ScriptRunnerLines, AnyNumberOfCarriageReturnsEndALine) {
    const std::vector<std::string> script = {
        "load Numero4", "dump", "frame",  "frame 2 ",    "type 12 ",          "dump",
        "type",         "dump", "wait 5", "# a comment", "press Informacion", "dump"};
    std::string bare, returns;
    for (const std::string& line : script) {
        bare += line + "\n";
        returns += line + "\r\r\r\n";
    }
    Runner withLineFeeds, withReturns, lastLineUnended;
    EXPECT_EQ(withLineFeeds.run(bare), 0) << withLineFeeds.out.str();
    EXPECT_EQ(withReturns.run(returns), 0) << withReturns.out.str();
    EXPECT_EQ(withReturns.out.str(), withLineFeeds.out.str());
    EXPECT_EQ(lastLineUnended.run(bare + "dump\r\r"), 0) << lastLineUnended.out.str();
    EXPECT_NE(withLineFeeds.out.str().find(R"("text": "12 ")"), std::string::npos);
}

TEST(ScriptRunnerLines, ALineHoldsAtMostTheCapNotCountingItsLineEnd) {
    const std::size_t cap = ScriptRunner::maxLineBytes;
    const std::string typed = "type ";
    struct Case {
        std::string line;
        bool fits;
    };
    for (const Case& c : {
             Case{typed + std::string(cap - typed.size(), '7'), true},
             Case{typed + std::string(cap - typed.size(), '7') + "\r\r\r\r", true},
             Case{typed + std::string(cap - typed.size(), '7') + "\r\r7", false},
             Case{typed + std::string(cap - typed.size() + 1, '7'), false},
         }) {
        for (const std::string after : {"\ndump\n", ""}) {
            Runner r;
            EXPECT_EQ(r.run("load Numero4\n" + c.line + after), c.fits ? 0 : 1)
                << r.out.str().substr(0, 200);
        }
        Runner direct;
        direct.runner.runLine("load Numero4");
        EXPECT_EQ(direct.runner.runLine(c.line), c.fits) << "runLine takes the same lines";
    }
}

// A line without end, far longer than any command, is refused from the
// start it was read to: the output stays short and the next line runs.
TEST(ScriptRunnerLines, AnEndlessLineIsOneShortErrorAndReadingGoesOn) {
    Runner r;
    EXPECT_EQ(r.run(std::string(16 << 20, 'x') + "\nload Tateti\ndump\n"), 1);
    const auto lines = r.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"error": "line 1: a line holds at most 4096 bytes; this one starts )"
                        R"('xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...'"})");
    EXPECT_EQ(lines[1].rfind(R"({"scene": "Tateti")", 0), 0u);
}

// Whatever a refused line names, its error line quotes only a short start
// of it, cut between characters.
TEST(ScriptRunnerLines, ErrorLinesQuoteAShortStartOfWhatTheyRefuse) {
    const std::string name(3000, 'a');
    // An é across the 40th byte.
    const std::string accented = std::string(39, 'x') + "\xC3\xA9" + std::string(3000, 'e');
    for (const std::string& line : {name, "load " + name, "press " + name, "frame " + name,
                                    "wait " + name, accented, "load " + accented}) {
        Runner r;
        EXPECT_FALSE(r.runner.runLine(line));
        const std::string error = r.out.str();
        EXPECT_LT(error.size(), 200u) << error;
        EXPECT_NE(error.find("...'"), std::string::npos) << error;
        EXPECT_EQ(error.find("\xEF\xBF\xBD"), std::string::npos) << "cut inside a character";
    }
}

// A small budget, so each kind of line can be seen to spend and to be
// refused; a refused line changes nothing and spends a little.
TEST(ScriptRunnerWork, LinesSpendTheBudgetAndOneThatWouldOverspendIsRefused) {
    struct Step {
        const char* line;
        bool done;
        std::int64_t left;
    };
    Runner r(1000);
    for (const Step& s : {
             Step{"load Tateti", true, 800},
             Step{"frame 300", true, 500},
             Step{"press nothing", false, 490},
             Step{"press circulo2", true, 290},
             Step{"dump", true, 190},
             Step{"wait 60000", true, 189},
             Step{"frame 200", false, 179},
             Step{"press circulo1", false, 169},
             Step{"load Numero4", false, 159},
             Step{"frame 59", true, 100},
             Step{"dump", true, 0},
             Step{"frame 0", true, 0},
             Step{"# nothing to do", true, 0},
             Step{"wait 1", false, 0},
         }) {
        const std::string before = dumpState(r.host, r.platform);
        const std::int64_t clock = r.platform.clock.current();
        EXPECT_EQ(r.runner.runLine(s.line), s.done) << s.line;
        EXPECT_EQ(r.runner.budgetLeft(), s.left) << s.line;
        if (!s.done) {
            EXPECT_EQ(dumpState(r.host, r.platform), before) << s.line;
            EXPECT_EQ(r.platform.clock.current(), clock) << s.line;
        }
    }
    EXPECT_NE(r.out.str().find("line 7: over the work bound: this line needs 200 units and the "
                               "script has 189 left of 1000"),
              std::string::npos)
        << r.out.str();
}

// What searches or rebuilds a game costs as much as it does: the hint's key
// as a hint, a save and a restore by their size.
TEST(ScriptRunnerWork, TheHintsKeyAndSavedGamesCostWhatTheyDo) {
    Runner hint(ScriptRunner::loadCost + ScriptRunner::searchCost - 1);
    EXPECT_TRUE(hint.runner.runLine("load Luces"));
    EXPECT_FALSE(hint.runner.runLine("press Pista"))
        << "the hint's key searched for a press's cost";
    Runner enough(ScriptRunner::loadCost + ScriptRunner::searchCost);
    EXPECT_TRUE(enough.runner.runLine("load Luces"));
    EXPECT_TRUE(enough.runner.runLine("press Pista"));
    EXPECT_EQ(enough.runner.budgetLeft(), 0);

    // A game with a long history, saved.
    const std::string path = ::testing::TempDir() + "quince-cost-" + std::to_string(getpid());
    Runner saver;
    saver.runner.runLine("load Luces");
    for (int i = 0; i < 1000; ++i)
        saver.runner.runLine("press Boton" + std::to_string(i % 25));
    std::int64_t before = saver.runner.budgetLeft();
    ASSERT_TRUE(saver.runner.runLine("save " + path)) << saver.out.str();
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path));
    ASSERT_GT(size, 10'000);
    const std::int64_t cost = ScriptRunner::fileCost + size * ScriptRunner::byteCost;
    EXPECT_EQ(before - saver.runner.budgetLeft(), cost);

    Runner poor(ScriptRunner::loadCost + cost - 1);
    poor.runner.runLine("load Tateti");
    const std::string untouched = dumpState(poor.host, poor.platform);
    EXPECT_FALSE(poor.runner.runLine("restore " + path));
    EXPECT_EQ(dumpState(poor.host, poor.platform), untouched);
    // Read no further than the budget could pay for, and refused for that.
    EXPECT_NE(poor.out.str().find("over the work bound"), std::string::npos) << poor.out.str();
    Runner rich(ScriptRunner::loadCost + cost);
    rich.runner.runLine("load Tateti");
    EXPECT_TRUE(rich.runner.runLine("restore " + path)) << rich.out.str();
    EXPECT_EQ(rich.host.scene()->name(), "Luces");
    EXPECT_EQ(rich.runner.budgetLeft(), 0);
    std::filesystem::remove(path);
}

// The help is what a script's author plans by: it must give the costs the
// runner charges.
TEST(ScriptRunnerWork, TheHelpGivesTheRealCosts) {
    const std::string help(scriptHelp);
    for (const auto& [what, cost] : std::initializer_list<std::pair<const char*, std::int64_t>>{
             {"units of work", ScriptRunner::defaultBudget},
             {"a dump", ScriptRunner::dumpCost},
             {"a load, a press or a type", ScriptRunner::pressCost},
             {"A refused line, whatever the reason, costs", ScriptRunner::refusedCost},
             {"A save\nor a restore costs", ScriptRunner::fileCost},
             {"each press the computer makes", ScriptRunner::searchCost}}) {
        const std::size_t at = help.find(what);
        ASSERT_NE(at, std::string::npos) << what;
        EXPECT_NE(help.find(std::to_string(cost), at > 40 ? at - 40 : 0), std::string::npos)
            << "the help gives no " << cost << " near \"" << what << "\"";
        EXPECT_LT(help.find(std::to_string(cost), at > 40 ? at - 40 : 0), at + 120) << what;
    }
    EXPECT_NE(help.find(std::to_string(ScriptRunner::byteCost) + " more for each byte"),
              std::string::npos)
        << "the help gives another cost for each byte";
    EXPECT_EQ(ScriptRunner::frameCost, 1) << "the help says a frame costs 1";
}

TEST(ScriptRunnerWork, TypingSpendsTheBudget) {
    Runner r(ScriptRunner::loadCost + ScriptRunner::typeCost);
    EXPECT_TRUE(r.runner.runLine("load Numero4"));
    EXPECT_TRUE(r.runner.runLine("type 12"));
    EXPECT_FALSE(r.runner.runLine("type 34"));
    EXPECT_NE(dumpState(r.host, r.platform).find(R"("text": "12")"), std::string::npos);
}

// Saturating instead of wrapping: a wrapped clock would run backwards, and
// signed overflow is undefined behaviour to begin with.
TEST(SimulatedClockBounds, StopsAtEitherEndOfItsRange) {
    SimulatedClock up;
    up.wait(SimulatedClock::maxTicks - 5);
    up.wait(1'000'000'000'000);
    EXPECT_EQ(up.current(), SimulatedClock::maxTicks);
    up.wait(SimulatedClock::maxTicks);
    EXPECT_EQ(up.current(), SimulatedClock::maxTicks);
    for (int i = 0; i < 3 * SimulatedClock::readsPerTick; ++i)
        ASSERT_EQ(up.ticks(), SimulatedClock::maxTicks);

    SimulatedClock down;
    down.wait(-5);
    EXPECT_EQ(down.current(), -5);
    down.wait(SimulatedClock::minTicks);
    EXPECT_EQ(down.current(), SimulatedClock::minTicks);
}

// A script cannot even take the clock to its end: the games that draw until
// the tick moves on need a tick that can still move.
TEST(SimulatedClockBounds, AScriptWaitStopsShortOfTheClockLimit) {
    Runner r;
    r.platform.clock.wait(ScriptRunner::clockLimit - 10);
    EXPECT_TRUE(r.runner.runLine("wait 10"));
    EXPECT_EQ(r.platform.clock.current(), ScriptRunner::clockLimit);
    EXPECT_FALSE(r.runner.runLine("wait 1"));
    EXPECT_TRUE(r.runner.runLine("wait 0"));
    EXPECT_EQ(r.platform.clock.current(), ScriptRunner::clockLimit);
    EXPECT_EQ(r.out.str(), R"({"error": "line 2: the clock goes no further than )"
                           R"(1000000000000000000 ms; it is at 1000000000000000000"})"
                           "\n");
}

TEST(ScriptHelp, TellsTheBounds) {
    for (const std::int64_t bound : {static_cast<std::int64_t>(ScriptRunner::maxLineBytes),
                                     ScriptRunner::defaultBudget, ScriptRunner::clockLimit}) {
        EXPECT_NE(scriptHelp.find(std::to_string(bound)), std::string_view::npos) << bound;
    }
}

} // namespace
} // namespace quince
