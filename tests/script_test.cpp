// quince-script as outside tools run it: a file in, JSON lines and an exit status out.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <string>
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

} // namespace
