// quince-script as outside tools run it: a file in, JSON lines and an exit status out.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct ScriptRun {
    std::string out;
    int status = -1;
};

ScriptRun runScript(const std::string& script) {
    char path[] = "/tmp/quince-script-test-XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    close(fd);
    std::ofstream(path) << script;
    ScriptRun run;
    const std::string command = std::string(QUINCE_SCRIPT_TOOL) + " " + path;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.out.append(buffer.data(), n);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::remove(path);
    return run;
}

// A file that holds `content` while the test runs.
struct TempFile {
    explicit TempFile(const std::string& content) {
        const int fd = mkstemp(path.data());
        EXPECT_GE(fd, 0);
        close(fd);
        std::ofstream(path, std::ios::binary) << content;
    }
    ~TempFile() { std::remove(path.c_str()); }
    std::string path = "/tmp/quince-script-test-XXXXXX";
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

struct ToolRun {
    std::string out, err;
    int status = -1;
};

// quince-script through the shell, so that `arguments` may redirect its
// input; standard output goes to `outputTo` when given (then `out` is empty).
ToolRun runTool(const std::string& arguments, const std::string& outputTo = "") {
    const TempFile out(""), err("");
    const std::string command = std::string(QUINCE_SCRIPT_TOOL) + " " + arguments + " >" +
                                (outputTo.empty() ? out.path : outputTo) + " 2>" + err.path;
    const int raw = std::system(command.c_str());
    ToolRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = slurp(out.path);
    run.err = slurp(err.path);
    return run;
}

TEST(QuinceScript, PlaysARoundToAWinAndDumpsBannerAndScore) {
    const ScriptRun run = runScript(R"(# circles take the middle column
load Tateti
press circulo2
press circulo1
press circulo5
press circulo3
press circulo8   # closes 2, 5, 8
frame 2
dump
)");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find(R"("scene": "Tateti", "opened": [], "fields": {)"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(R"("Ganaste2": {"shown": true, "visible": true})"), std::string::npos);
    EXPECT_NE(run.out.find(R"("Ganaste": {"shown": false, "visible": false})"), std::string::npos);
    EXPECT_NE(
        run.out.find(R"("Puntaje[1]": {"shown": true, "visible": true, "text": "1", "colour": [)"),
        std::string::npos);
    EXPECT_NE(run.out.find(R"("Circulo[7]": {"shown": true, "visible": true})"), std::string::npos);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one line per dump";
}

TEST(QuinceScript, BadLinesPrintErrorsAreSkippedAndFailTheRun) {
    const ScriptRun run = runScript(R"(load Tateti
jump
load Nowhere
press nothing
frame lots
wait -5
type 1234
press Velmora
dump
)");
    EXPECT_EQ(run.status, 1);
    for (const char* expected :
         {R"({"error": "line 2: unknown command 'jump'"})",
          R"({"error": "line 3: unknown scene 'Nowhere'"})",
          R"({"error": "line 4: no button is bound to 'nothing' in this scene"})",
          R"({"error": "line 5: frame takes a count)", R"({"error": "line 6: wait takes)",
          R"({"error": "line 7: this scene has no input field"})",
          R"({"error": "line 8: no button is bound to 'Velmora' in this scene"})"}) {
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    }
    EXPECT_NE(run.out.find(R"({"scene": "Tateti")"), std::string::npos) << "the good lines ran";
}

TEST(QuinceScript, CommentsRunToTheEndOfTheLineExceptInType) {
    const ScriptRun run =
        runScript("load Numero4\t# the code breaker\ntype 12#4\nframe#\ndump # all\n"
                  "press Informacion\ntype 5678\n");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find(R"("Ingreso": {"shown": true, "visible": true, "text": "12#4"})"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(R"({"error": "line 6: the input field is hidden"})"), std::string::npos)
        << "as on a screen, a hidden field takes no typing\n"
        << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);
}

TEST(QuinceScript, VelmoraIsRecordedInOpened) {
    const ScriptRun run = runScript("press Velmora\ndump\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(R"({"scene": "Intro", "opened": ["https://)"), std::string::npos)
        << run.out;
}

// The promise of exit status 2 holds for a file that opens but cannot be
// read, as a directory does, and for standard input as well.
TEST(QuinceScript, InputThatCannotBeReadExitsTwoNamingPathAndReason) {
    char folder[] = "/tmp/quince-script-dir-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dir = folder;
    struct Case {
        std::string arguments, message;
    };
    for (const Case& c : {
             Case{dir, "quince-script: cannot read " + dir + ": Is a directory\n"},
             Case{"- <" + dir, "quince-script: cannot read standard input: Is a directory\n"},
             Case{"<" + dir, "quince-script: cannot read standard input: Is a directory\n"},
             Case{dir + "/missing.qs",
                  "quince-script: cannot read " + dir + "/missing.qs: No such file or directory\n"},
         }) {
        const ToolRun run = runTool(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_EQ(run.err, c.message) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
    rmdir(folder);
}

// Output that never arrived must not pass for a clean run: a failure shows at
// the last flush (a short run) or part way (a long one), and for --help too.
TEST(QuinceScript, OutputThatCannotBeWrittenExitsOneSayingWhy) {
    struct stat device {};
    if (stat("/dev/full", &device) != 0)
        GTEST_SKIP() << "no /dev/full here";
    std::string manyDumps = "load Reversi\n";
    for (int i = 0; i < 200; ++i)
        manyDumps += "dump\n";
    const TempFile shortRun("load Tateti\ndump\n"), longRun(manyDumps);
    for (const std::string& arguments :
         {shortRun.path, longRun.path, "- <" + longRun.path, std::string("--help")}) {
        const ToolRun run = runTool(arguments, "/dev/full");
        EXPECT_EQ(run.status, 1) << arguments;
        EXPECT_EQ(run.err, "quince-script: cannot write standard output: No space left on device\n")
            << arguments;
    }
}

// A megabyte of NUL bytes is one line: it comes back as one short error line
// (escaped, with its line number), and the script goes on after it.
TEST(QuinceScript, AnOverLongLineIsOneShortErrorAndTheNextLineRuns) {
    const TempFile script(std::string(1 << 20, '\0') + "\nload Tateti\ndump\n");
    const ToolRun run = runTool(script.path);
    EXPECT_EQ(run.status, 1);
    const std::string start = R"({"error": "line 1: a line holds at most 4096 bytes; this one )"
                              R"(starts '\u0000\u0000)";
    EXPECT_EQ(run.out.compare(0, start.size(), start), 0) << run.out.substr(0, 200);
    const std::size_t firstLine = run.out.find('\n');
    EXPECT_LT(firstLine, 400u) << "forty bytes, escaped";
    EXPECT_EQ(run.out.compare(firstLine + 1, 20, R"({"scene": "Tateti", )"), 0)
        << run.out.substr(0, 400);
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);
}

// A few bytes must not buy unbounded time: a frame count past what is left
// of the work budget is refused whole (for a little of what is left), and a
// dump that fits still runs.
TEST(QuinceScript, ManyFramesStopAtTheWorkBudget) {
    const TempFile script("frame 1000000\nframe 1000000\nframe 1000000\nframe 1000000\n"
                          "frame 999890\nframe 1000000\ndump\n");
    const ToolRun run = runTool(script.path);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, R"({"error": "line 6: over the work bound: this line needs 1000000 units )"
                       R"(and the script has 110 left of 5000000"})"
                       "\n"
                       R"({"scene": "Intro", "opened": [], "fields": {}})"
                       "\n");
}

} // namespace
