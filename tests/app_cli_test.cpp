// The app's command line as a player or a packager meets it: wrong names, paths
// that cannot be written, a font that is not there.

#include "frontend/sdl/links.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    // No real exit status is -1, since WEXITSTATUS gives 0 to 255, so a shell that could not be
    // started or that died of a signal matches no status a test expects.
    int status = -1;
    std::string output; // stdout and stderr together
};

// The arguments are pasted into a shell line unquoted, so callers do their own quoting: '' arrives
// as an empty argument and $(...) is expanded. The prefix goes before the program and may be an
// env call or whole shell statements, which must then end in a semicolon.
Outcome quince(const std::string& arguments, const std::string& prefix = "") {
    Outcome outcome;
    const std::string command = prefix + " " + QUINCE_APP + " " + arguments + " 2>&1";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        // The pipe is read to its end before pclose; closing it earlier could cut off the app in
        // the middle of its output. The byte count is passed to append, so zero bytes are kept
        // too.
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            outcome.output.append(buffer.data(), n);
        // pclose gives a wait status, not an exit code: an exit with 2 comes back as 512 on Linux,
        // and WEXITSTATUS turns it into 2 again.
        const int raw = pclose(pipe);
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    return outcome;
}

// The process id keeps test processes running side by side apart. Within one process the same name
// gives the same path, so a test removes its pictures before another one can use the name: "menu"
// serves two tests.
std::string tempPng(const char* name) {
    return ::testing::TempDir() + name + std::to_string(getpid()) + ".png";
}

// An empty file counts as missing, so a picture that was created but never written does not pass.
bool exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

TEST(AppCommandLine, MistakesAreNamedAndFailWithoutOpeningAWindow) {
    struct Case {
        const char* arguments;
        int status;
        // A part of the output is enough to match, so a message may be cut short here.
        const char* message;
    };
    // The size must follow the list: with a number too large, the last cases would hold null
    // pointers, which cannot be made into strings below.
    const std::array<Case, 17> cases{{
        {"--scene Nada", 2, "there is no scene named \"Nada\""},
        {"--renderer vulkan", 2, "--renderer takes auto, software or gpu"},
        {"--scene", 2, "--scene needs a value"},
        {"--bogus", 2, "unknown option --bogus"},
        {"--script x.qs", 2, "--script goes with --screenshot"},
        // An unset shell variable gives an empty value; it must not pass for
        // no option at all (which would open a window instead of writing).
        {"--screenshot ''", 2, "--screenshot needs a value, and it is empty"},
        {"--screenshot x.png --script ''", 2, "--script needs a value, and it is empty"},
        {"--scene=", 2, "--scene needs a value, and it is empty"},
        {"--renderer software --screenshot x.png", 2, "--renderer is for the window"},
        {"--screenshot=x.png --renderer=gpu", 2, "--renderer is for the window"},
        {"--screenshot x.png --data /tmp", 2, "--data is for the window"},
        {"--help=yes", 2, "--help takes no value"},
        {"Tateti", 2, "unexpected argument Tateti"},
        {"-- --scene Tateti", 2, "unexpected argument --scene"},
        // The address a link is copied after reaches a friend's browser.
        {"--share-address javascript:alert", 2, "--share-address takes an http or https address"},
        {"--share-address 'https://a.es/\"onload'", 2, "--share-address takes an http"},
        {"'quince:AAAA' 'quince:BBBB'", 2, "unexpected argument quince:BBBB"},
    }};
    for (const auto& c : cases) {
        const Outcome outcome = quince(c.arguments);
        EXPECT_EQ(outcome.status, c.status) << c.arguments << "\n" << outcome.output;
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
    }
}

// A file that cannot be opened gives an empty string, so two missing files compare equal. Equality
// therefore needs a check beside it that the run succeeded or the file is there.
std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// --opt=value and a closing -- mean what they mean to every GNU program.
TEST(AppCommandLine, ValuesAfterAnEqualsSignAndAClosingDoubleDashAreUnderstood) {
    const std::string spaced = tempPng("spaced"), joined = tempPng("joined"),
                      menu = tempPng("menu");
    const Outcome a = quince("--scene Tateti --screenshot " + spaced);
    const Outcome b = quince("--scene=Tateti --screenshot=" + joined + " --");
    const Outcome c = quince("--screenshot " + menu);
    EXPECT_EQ(a.status, 0) << a.output;
    EXPECT_EQ(b.status, 0) << b.output;
    EXPECT_EQ(c.status, 0) << c.output;
    EXPECT_TRUE(exists(joined));
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both binary pictures when they
    // differ.
    EXPECT_TRUE(contents(joined) == contents(spaced)) << "--scene=Tateti did not open Tateti";
    // Had both spellings of --scene been ignored, the two pictures would still be equal, both of
    // the menu; this comparison rules that out.
    EXPECT_TRUE(contents(joined) != contents(menu)) << "--scene=Tateti opened the menu";
    for (const auto& path : {spaced, joined, menu})
        std::remove(path.c_str());
}

// A link given to the app opens its game, after "--" too, as a desktop hands
// it on; so does what the app copies of a game, with the page's address or
// without. One that is no game opens the menu, fails the run and says why.
TEST(AppCommandLine, ALinkOpensItsGameAndOneThatIsNoneSaysSo) {
    std::ifstream file(QUINCE_SOURCE_DIR "/tests/fuzz/links/tateti.txt");
    std::string fragment;
    std::getline(file, fragment);
    // Stops here when the file is missing or its first line is empty, since the runs below would
    // then carry no game.
    ASSERT_FALSE(fragment.empty());
    const std::string byAddress = tempPng("address"), byScheme = tempPng("scheme"),
                      bad = tempPng("bad"), menu = tempPng("menu"), fresh = tempPng("fresh");
    // The single quotes keep the link one word, whatever characters in it the shell would act on,
    // as long as it holds no single quote itself.
    const Outcome a = quince("--screenshot " + byAddress + " '" +
                             quince::sdl::copiedLink("https://quince.es/juego/", fragment) + "'");
    const Outcome b =
        quince("--screenshot " + byScheme + " -- '" + quince::sdl::copiedLink("", fragment) + "'");
    const Outcome c = quince("--screenshot " + bad + " quince:AAAA");
    const Outcome d = quince("--screenshot " + menu);
    const Outcome e = quince("--screenshot " + fresh + " --scene Tateti");
    EXPECT_EQ(a.status, 0) << a.output;
    EXPECT_EQ(b.status, 0) << b.output;
    EXPECT_TRUE(contents(byAddress) == contents(byScheme));
    // The two links giving equal pictures is not enough: both could have opened Tateti without the
    // moves. A fresh game must look different.
    EXPECT_TRUE(contents(byAddress) != contents(fresh)) << "the link opened a fresh game";
    EXPECT_EQ(c.status, 1) << c.output;
    EXPECT_NE(c.output.find("the link is not a game"), std::string::npos) << c.output;
    EXPECT_TRUE(contents(bad) != contents(menu)) << "the menu does not say the link is none";
    for (const auto& path : {byAddress, byScheme, bad, menu, fresh})
        std::remove(path.c_str());
}

// Whatever was typed comes back printable: an escape sequence in a scene name
// would otherwise reach the terminal and act on it.
TEST(AppCommandLine, EchoedValuesShowControlCharactersAndBrokenUtf8Escaped) {
    struct Case {
        const char* shellWord; // printf format, to get any byte past the shell
        const char* shown;
    };
    // The octal escapes are bytes for printf to make: \377 is 255, shown as \xff. \300\200 is an
    // overlong form of zero, not well-formed UTF-8, so both bytes are escaped, while \303\221 is a
    // proper U+00D1 and stays a letter. The last word reaches the app with one backslash and is
    // shown with two.
    const std::array<Case, 5> cases{{
        {R"(\033[2J\033]0;title\007)", R"(\x1b[2J\x1b]0;title\x07)"},
        {R"(a\377b\300\200)", R"(a\xffb\xc0\x80)"},
        {R"(\302\233c)", R"(\xc2\x9bc)"}, // U+009B, the one-byte CSI
        {R"(\303\221and\303\272)", "\u00d1and\u00fa"},
        {R"(back\\slash)", R"(back\\slash)"},
    }};
    for (const auto& c : cases) {
        // The shell runs --scene "$(printf 'a\377b')": the single quotes leave the backslashes to
        // printf, and the double quotes keep its result one argument even with spaces or
        // semicolons in it.
        const Outcome outcome = quince(std::string("--scene \"$(printf '") + c.shellWord + "')\"");
        EXPECT_EQ(outcome.status, 2) << c.shellWord;
        EXPECT_NE(outcome.output.find(std::string("no scene named \"") + c.shown + "\""),
                  std::string::npos)
            << c.shellWord << "\n"
            << outcome.output;
        for (const char ch : outcome.output) {
            // Where char is signed, the first byte of a letter such as U+00D1 is negative and
            // would be taken for a control character without the cast.
            const auto byte = static_cast<unsigned char>(ch);
            EXPECT_TRUE(byte >= 0x20 || ch == '\n') << c.shellWord << ": raw byte " << int(byte);
        }
    }
}

TEST(AppCommandLine, NoDisplayIsSaidPlainlyInsteadOfPlayingUnseen) {
    // SDL_VIDEODRIVER is removed as well, because a test environment that sets it to a driver
    // without a screen would let the app run with no display.
    const Outcome outcome =
        quince("--scene Tateti", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("quince: no display to open a window on"), std::string::npos)
        << outcome.output;
    // A display named but not there is named in the message.
    const Outcome absent =
        quince("--scene Tateti", "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:97");
    // This relies on no X server answering as display 97 on the machine that runs the tests.
    EXPECT_EQ(absent.status, 1) << absent.output;
    EXPECT_NE(absent.output.find("the X display :97 (DISPLAY)"), std::string::npos)
        << absent.output;
}

TEST(AppCommandLine, ScreenshotToAnUnwritablePathFails) {
    const Outcome outcome = quince("--screenshot /nonexistent-dir/shot.png");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find("cannot write /nonexistent-dir/shot.png"), std::string::npos)
        << outcome.output;
}

// Gives names alone, "." and ".." among them, in an order that does not depend on the file system.
// A change inside a file does not show here, and a folder that cannot be opened gives an empty
// set.
std::set<std::string> entries(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir))
            names.insert(entry->d_name);
        closedir(dir);
    }
    return names;
}

// Where a screenshot cannot be written. A failed write must say where and
// why, exit 1, and leave the folder as it found it: an existing picture whole
// and no half-written file beside it.
struct WriteFailure {
    // Chooses the setup in the test body and becomes part of the folder's name and of the test's
    // name.
    const char* name;
    // The system's own text for the error, expected right after the path in the message.
    const char* reason;
};

// GoogleTest finds this by argument type, so it must stay in the namespace of WriteFailure.
// Without it the parameter is printed as raw bytes, which here are pointers.
void PrintTo(const WriteFailure& failure, std::ostream* out) {
    *out << failure.name;
}

class ScreenshotWriteFailure : public ::testing::TestWithParam<WriteFailure> {
protected:
    void SetUp() override {
        folder_ = ::testing::TempDir() + "quince-write-" + GetParam().name + "-" +
                  std::to_string(getpid());
        // mkdir also fails when the folder is already there, so leftovers never mix with the
        // listing the test compares.
        ASSERT_EQ(mkdir(folder_.c_str(), 0755), 0) << folder_;
    }
    void TearDown() override {
        // The mount goes first, since a folder with something mounted on it cannot be removed.
        // MNT_DETACH lets it go even while something still uses it.
        if (mounted_)
            umount2(folder_.c_str(), MNT_DETACH);
        // The names are all collected before the first is removed, so the folder does not change
        // while it is being read. std::remove also takes the empty folder that the "folder" case
        // makes.
        for (const auto& name : entries(folder_)) {
            if (name != "." && name != "..")
                std::remove((folder_ + "/" + name).c_str());
        }
        rmdir(folder_.c_str());
    }

    std::string folder_;
    // Set once the mount has succeeded, so a skipped test does not try to unmount anything.
    bool mounted_ = false;
};

TEST_P(ScreenshotWriteFailure, SaysWhereAndWhyAndLeavesTheFolderAsItWas) {
    const std::string kind = GetParam().name;
    std::string target = folder_ + "/shot.png", prefix;
    const std::string old = "the picture from before\n";
    if (kind == "full-device") {
        // On Linux every write to this device fails with ENOSPC, with no disk to fill.
        target = "/dev/full";
    } else if (kind == "missing-folder") {
        target = folder_ + "/not-there/shot.png";
    } else if (kind == "folder") {
        target = folder_ + "/shot.png";
        ASSERT_EQ(mkdir(target.c_str(), 0755), 0);
    } else if (kind == "full-filesystem") {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a small tmpfs needs root";
        // The mount must come before the old picture is written, or it would hide that picture.
        // The few bytes of the old one fit in 16 KiB; a new one beside it must not.
        if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=16k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
        mounted_ = true;
    } else if (kind == "file-size-limit") {
        // The shell's limit counts 512- or 1024-byte blocks; both are far below a
        // picture. Ignoring the signal makes the write fail with EFBIG instead.
        prefix = "trap '' XFSZ; ulimit -f 8;";
    }
    const bool plainFile = kind == "full-filesystem" || kind == "file-size-limit";
    if (plainFile) {
        // The temporary stream closes at the end of this statement, so the old picture is complete
        // before the folder is listed and the app runs. The file size limit does not touch it,
        // being set in the app's shell alone.
        std::ofstream(target, std::ios::binary) << old;
    }
    // Taken after the setup, so the old picture or the folder standing in its place belongs to
    // what must remain.
    const std::set<std::string> before = entries(folder_);

    const Outcome outcome = quince("--screenshot " + target, prefix);
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    const std::string message = "cannot write " + target + ": " + GetParam().reason;
    EXPECT_NE(outcome.output.find(message), std::string::npos)
        << "want: " << message << "\ngot: " << outcome.output;
    // Equal sets mean that no temporary file stays behind and nothing that was there has gone.
    EXPECT_EQ(entries(folder_), before);
    if (plainFile) {
        EXPECT_TRUE(contents(target) == old) << "the picture from before was overwritten";
    }
    struct stat st {};
    // Writing a new file and renaming it over the target would leave a plain file where the device
    // was, and root is allowed to do that.
    if (kind == "full-device") {
        EXPECT_TRUE(stat(target.c_str(), &st) == 0 && S_ISCHR(st.st_mode)) << "device replaced";
    }
    if (kind == "folder") {
        EXPECT_TRUE(stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    }
}

INSTANTIATE_TEST_SUITE_P(
    AppCommandLine, ScreenshotWriteFailure,
    ::testing::Values(WriteFailure{"full-device", "No space left on device"},
                      WriteFailure{"full-filesystem", "No space left on device"},
                      WriteFailure{"file-size-limit", "File too large"},
                      WriteFailure{"missing-folder", "No such file or directory"},
                      WriteFailure{"folder", "Is a directory"}),
    [](const ::testing::TestParamInfo<WriteFailure>& info) {
        // GoogleTest takes letters, digits and underscores in these names, so "full-device"
        // becomes "full_device".
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// A script that cannot be read to its end has not been played: no picture of
// a state nobody asked for, and the reason, as quince-script gives it.
TEST(AppCommandLine, AScriptThatFailsToReadIsAnErrorNotAnEmptyScript) {
    struct Case {
        std::string script;
        const char* reason;
    };
    const std::string folder =
        ::testing::TempDir() + "quince-script-dir-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // Three points of failure: a folder opens but cannot be read, /proc/self/mem opens but its
    // first read is at address 0, where nothing is mapped, and the last path does not open at all.
    const std::array<Case, 3> cases{{
        {folder, "Is a directory"},
        {"/proc/self/mem", "Input/output error"},
        {folder + "/missing.qs", "No such file or directory"},
    }};
    for (const auto& c : cases) {
        const std::string path = tempPng("unread-script");
        const Outcome outcome = quince("--screenshot " + path + " --script " + c.script);
        EXPECT_EQ(outcome.status, 2) << c.script << "\n" << outcome.output;
        const std::string message = "quince: cannot read " + c.script + ": " + c.reason;
        EXPECT_NE(outcome.output.find(message), std::string::npos)
            << "want: " << message << "\ngot: " << outcome.output;
        // Each round uses the same picture path, so one written by mistake is removed below before
        // it can fail the next round.
        EXPECT_FALSE(exists(path)) << c.script;
        std::remove(path.c_str());
    }
    rmdir(folder.c_str());
}

TEST(AppCommandLine, MissingFontFallsBackToTheSystemFont) {
    const std::string path = tempPng("font-fallback");
    const Outcome outcome = quince("--font /nonexistent.ttf --screenshot " + path);
    // A missing font is a warning: the run still succeeds and the picture is still made.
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
    // Status 1, not the 2 of a script that cannot be read: this one was played, with an error on
    // the way.
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.output.find(R"({"error": "line 2: )"), std::string::npos) << outcome.output;
    EXPECT_TRUE(exists(path));
    std::remove(path.c_str());
    std::remove(script.c_str());
}

} // namespace
