// The app in a real window on a virtual X display (Xvfb), driven with the
// mouse and the keyboard (xdotool) as a player would: into a game, one move,
// back to the menu, closed. What the window shows is read from Xvfb's frame
// buffer file. Built with the sanitizers, this is where a leak at exit, in
// our code or in the libraries the window brings in, fails the close.

#include "games/menu.hpp"
#include "games/registry.hpp"
#include "play/session.hpp"
#include "play/storage.hpp"
#include "scene_fixture.hpp"
#include "shell/host.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

// Every wait is bounded, far above what a slow machine under the sanitizers
// needs, so that a broken app fails the test instead of hanging it.
constexpr auto patience = 60s;

std::optional<std::string> onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>>
withMore(std::vector<std::pair<std::string, std::string>> set,
         const std::vector<std::pair<std::string, std::string>>& more) {
    set.insert(set.end(), more.begin(), more.end());
    return set;
}

// This process's environment with some variables set or removed.
std::vector<std::string> environment(const std::vector<std::pair<std::string, std::string>>& set,
                                     const std::vector<std::string>& removed) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool drop = std::find(removed.begin(), removed.end(), name) != removed.end();
        for (const auto& [key, value] : set)
            drop = drop || key == name;
        if (!drop)
            env.push_back(entry);
    }
    for (const auto& [key, value] : set)
        env.push_back(key + "=" + value);
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// A child process that is killed if the test ends before it does.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { stop(); }

    // Output goes to `log`; `extraFd`, if any, becomes the child's fd 3.
    bool start(std::vector<std::string> argv, std::vector<std::string> env, const std::string& log,
               int extraFd = -1) {
        stop();
        status_.reset();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (extraFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, extraFd, 3);
        const auto args = pointers(argv);
        const auto envp = pointers(env);
        const int error = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0)
            pid_ = -1;
        return error == 0;
    }

    // The exit status once it has exited (-1 for a signal), without waiting.
    std::optional<int> exited() {
        if (pid_ > 0 && !status_) {
            int raw = 0;
            if (waitpid(pid_, &raw, WNOHANG) == pid_)
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        }
        return status_;
    }

    void signal(int number) {
        if (pid_ > 0 && !exited())
            kill(pid_, number);
    }

    void stop() {
        if (pid_ > 0 && !exited()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            status_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Polls `ready` every `step` until it holds, or until `patience` is spent or
// `alive` fails.
bool waitUntil(const std::function<bool()>& ready, const std::function<bool()>& alive,
               std::chrono::milliseconds step = 50ms) {
    const auto end = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < end) {
        if (ready())
            return true;
        if (!alive())
            return ready();
        std::this_thread::sleep_for(step);
    }
    return false;
}

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

Rgb bytes(quince::Colour c) {
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b)};
}

bool near(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12;
}

std::ostream& operator<<(std::ostream& out, Rgb c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Xvfb's screen as an XWD file that the server keeps up to date (-fbdir).
class FrameBuffer {
public:
    explicit FrameBuffer(std::string path) : path_(std::move(path)) {}

    std::optional<Rgb> pixel(int x, int y) const {
        const std::string xwd = contents(path_);
        const auto field = [&xwd](std::size_t index) {
            const auto* p = reinterpret_cast<const unsigned char*>(xwd.data()) + 4 * index;
            return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                   std::uint32_t{p[2]} << 8 | p[3];
        };
        if (xwd.size() < 100 || field(1) != 7 || field(11) != 32)
            return std::nullopt; // not version 7, or not 32 bits a pixel
        const std::uint32_t headerSize = field(0), width = field(4), height = field(5),
                            lsbFirst = field(7) == 0, bytesPerLine = field(12), redMask = field(14),
                            greenMask = field(15), blueMask = field(16), colours = field(19);
        const std::size_t at = headerSize + 12 * std::size_t{colours} +
                               std::size_t{bytesPerLine} * static_cast<std::size_t>(y) +
                               4 * static_cast<std::size_t>(x);
        if (x < 0 || y < 0 || static_cast<std::uint32_t>(x) >= width ||
            static_cast<std::uint32_t>(y) >= height || at + 4 > xwd.size())
            return std::nullopt;
        const auto* p = reinterpret_cast<const unsigned char*>(xwd.data()) + at;
        const std::uint32_t value = lsbFirst
                                        ? std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 |
                                              std::uint32_t{p[1]} << 8 | p[0]
                                        : std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                                              std::uint32_t{p[2]} << 8 | p[3];
        const auto channel = [value](std::uint32_t mask) {
            if (mask == 0)
                return 0;
            int shift = 0;
            while (!((mask >> shift) & 1))
                ++shift;
            return static_cast<int>(((value & mask) >> shift) * 255 / (mask >> shift));
        };
        return Rgb{channel(redMask), channel(greenMask), channel(blueMask)};
    }

private:
    std::string path_;
};

// Design units to window pixels: the 720 x 1280 design fills the 450 x 800 window.
constexpr float windowScale = 450.0f / quince::Scene::width;

struct Spot {
    int x, y;
    Rgb colour;
};

// The middle of a button, for clicking it.
Spot middle(const quince::DisplayObject& e) {
    const quince::Rect r = e.bounds();
    return {static_cast<int>((r.x + r.w / 2) * windowScale),
            static_cast<int>((r.y + r.h / 2) * windowScale), bytes(e.look.colour)};
}

const quince::DisplayObject& fieldOf(const quince::Scene& scene, const std::string& name) {
    for (const auto& f : scene.fields()) {
        if (f.name == name)
            return *f.element;
    }
    throw std::runtime_error("no field " + name);
}

class AppWindow : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const auto xvfb = onPath("Xvfb");
        const auto xdotool = onPath("xdotool");
        if (!xvfb || !xdotool)
            GTEST_SKIP() << (xvfb ? "xdotool" : "Xvfb")
                         << " is not installed (scripts/install-deps.sh --test installs it)";
        xdotool_ = *xdotool;
        // A folder of its own, whatever a run that was killed left behind.
        std::string folder = ::testing::TempDir() + "quince-window-" + GetParam() + "-XXXXXX";
        ASSERT_NE(mkdtemp(folder.data()), nullptr) << folder << ": " << std::strerror(errno);
        folder_ = folder;
        screen_ = FrameBuffer(folder_ + "/Xvfb_screen0");

        // The screen is the window's size, so that the window covers it.
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const bool started = xvfb_.start({*xvfb, "-displayfd", "3", "-screen", "0", "450x800x24",
                                          "-fbdir", folder_, "-nolisten", "tcp", "-noreset"},
                                         environment({}, {}), folder_ + "/xvfb.log", pipeFds[1]);
        close(pipeFds[1]);
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (started && number.find('\n') == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            pollfd fd{pipeFds[0], POLLIN, 0};
            if (poll(&fd, 1, 100) > 0) {
                char buffer[16];
                const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
                if (n <= 0)
                    break;
                number.append(buffer, static_cast<std::size_t>(n));
            }
            if (xvfb_.exited())
                break;
        }
        close(pipeFds[0]);
        ASSERT_NE(number.find('\n'), std::string::npos)
            << "Xvfb gave no display number: " << contents(folder_ + "/xvfb.log");
        display_ = ":" + number.substr(0, number.find('\n'));
    }

    void TearDown() override {
        app_.stop();
        xvfb_.stop();
        if (folder_.empty())
            return;
        // Everything the app and the test left: saves, sounds, logs.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Runs xdotool on the test's display; gives its output, or nothing when it
    // failed (and then lastXdotool_ says how).
    std::optional<std::string> xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), xdotool_);
        Child child;
        const std::string out = folder_ + "/xdotool.out";
        lastXdotool_.clear();
        for (const auto& arg : args)
            lastXdotool_ += arg + " ";
        if (!child.start(args, environment({{"DISPLAY", display_}}, {}), out))
            return std::nullopt;
        const bool done =
            waitUntil([&] { return child.exited().has_value(); }, [] { return true; });
        lastXdotool_ += done ? "exited " + std::to_string(*child.exited()) : "did not finish";
        lastXdotool_ += ": " + contents(out);
        if (!done || *child.exited() != 0)
            return std::nullopt;
        return contents(out);
    }

    // The app in the test's display, with the renderer under test, as a
    // player starts it, and with a data folder of the test's own: two tests
    // side by side are two windows, and would see each other's saved games.
    // Its output goes to app.log.
    void launch(const std::vector<std::pair<std::string, std::string>>& more = {},
                const std::vector<std::string>& options = {}) {
        // The suppressions are passed on whatever the environment holds: the
        // leaks they name are the libraries', and would fail every close.
        const char* lsan = std::getenv("LSAN_OPTIONS");
        const std::string lsanOptions = std::string(lsan && *lsan ? lsan : "") +
                                        (lsan && *lsan ? ":" : "") +
                                        "suppressions=" + QUINCE_SOURCE_DIR "/tests/lsan.supp";
        std::vector<std::string> args{QUINCE_APP, "--renderer", GetParam(), "--data", folder_};
        args.insert(args.end(), options.begin(), options.end());
        // Where no key will be: the pointer starts in the middle of the screen.
        xdotool({"mousemove", "1", "799"});
        ASSERT_TRUE(app_.start(
            args,
            environment(withMore({{"DISPLAY", display_}, {"LSAN_OPTIONS", lsanOptions}}, more),
                        {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "SDL_VIDEO_X11_VISUALID"}),
            folder_ + "/app.log"));
    }
    bool alive() { return !app_.exited(); }
    std::string details() const { return "\napp output:\n" + contents(folder_ + "/app.log"); }

    std::function<bool()> shows(const Spot& spot) {
        return [this, spot] {
            seen_ = screen_.pixel(left_ + spot.x, top_ + spot.y);
            return seen_ && near(*seen_, spot.colour);
        };
    }
    // Each wait must prove its step: what the next screen shows at its spot
    // must not be there before.
    bool notYet(const Spot& spot) const {
        const std::optional<Rgb> now = screen_.pixel(left_ + spot.x, top_ + spot.y);
        return now && !near(*now, spot.colour);
    }
    std::string what(const char* step, const Spot& spot) const {
        std::ostringstream out;
        out << step << ": want " << spot.colour << " at " << spot.x << "," << spot.y << ", saw ";
        if (seen_)
            out << *seen_;
        else
            out << "nothing";
        return out.str() + "\nlast xdotool: " + lastXdotool_ + details();
    }

    // The window that shows `first`: with OpenGL, SDL makes the window again
    // when the renderer starts, so the first one found may be gone by now.
    bool windowShowing(const Spot& first) {
        return waitUntil(
            [&] {
                const auto found = xdotool({"search", "--onlyvisible", "--name", "^Quince$"});
                window_ = found ? found->substr(0, found->find('\n')) : "";
                const auto geometry = window_.empty()
                                          ? std::nullopt
                                          : xdotool({"getwindowgeometry", "--shell", window_});
                if (!geometry)
                    return false;
                for (const auto& [key, value] :
                     std::array<std::pair<const char*, int*>, 4>{{{"X=", &left_},
                                                                  {"Y=", &top_},
                                                                  {"WIDTH=", &width_},
                                                                  {"HEIGHT=", &height_}}}) {
                    const std::size_t at = geometry->find(std::string("\n") + key);
                    if (at != std::string::npos)
                        *value = std::atoi(geometry->c_str() + at + 1 + std::strlen(key));
                }
                return shows(first)();
            },
            [this] { return alive(); });
    }

    // From the menu, as the app opens on it, into Tatetí by its card.
    ::testing::AssertionResult intoTateti(const Spot& card, const Spot& menu, const Spot& tateti) {
        if (!windowShowing(menu))
            return ::testing::AssertionFailure() << what("the menu", menu);
        if (!notYet(tateti))
            return ::testing::AssertionFailure() << "pick another spot to tell Tateti by";
        if (!click(card))
            return ::testing::AssertionFailure() << lastXdotool_;
        if (!waitUntil(shows(tateti), [this] { return alive(); }))
            return ::testing::AssertionFailure() << what("into Tateti", tateti);
        return ::testing::AssertionSuccess();
    }

    // The mouse is then put where no key is, in the bottom margin, so that
    // no key the tests look at wears its hover look.
    bool click(const Spot& spot) {
        return xdotool({"mousemove", "--window", window_, std::to_string(spot.x),
                        std::to_string(spot.y), "click", "1", "mousemove", "--window", window_, "1",
                        "799"})
            .has_value();
    }
    bool key(const char* name) { return xdotool({"key", "--window", window_, name}).has_value(); }

    std::string folder_, display_, xdotool_, lastXdotool_;
    Child xvfb_, app_;
    FrameBuffer screen_{""};
    std::string window_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::optional<Rgb> seen_;
};

// Where the menu's Tatetí card is, a spot that shows the menu (left of the
// card's caption, in its own colour) and one that shows Tatetí (its board's
// own colour just inside its top edge, above the cells: the menu has no board
// colour anywhere, however many cards it holds).
struct TatetiSpots {
    Spot card, menuShown, tatetiShown;
};
TatetiSpots tatetiSpots() {
    using namespace quince;
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    TatetiSpots spots{};
    if (!host.load("Intro") || !host.scene()->findButton("Tateti"))
        return spots;
    const Button& card = *host.scene()->findButton("Tateti");
    spots.card = middle(card);
    spots.menuShown = {static_cast<int>((card.bounds().x + 12) * windowScale), spots.card.y,
                       bytes(card.look.colour)};
    if (!host.load("Tateti"))
        return spots;
    if (const DisplayObject* board = quince::testing::elementNamed(*host.scene(), "tablero"))
        spots.tatetiShown = {
            static_cast<int>((board->bounds().x + board->bounds().w / 2) * windowScale),
            static_cast<int>((board->bounds().y + 4) * windowScale), bytes(board->look.colour)};
    return spots;
}

TEST_P(AppWindow, OpensPlaysAMoveAndClosesCleanly) {
    using namespace quince;
    // Where to click and what to see there, from the scenes themselves.
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    const auto [tatetiCard, menuShown, tatetiShown] = tatetiSpots();
    ASSERT_TRUE(host.load("Intro"));
    // Back from a game, the menu has a card at its top that goes on with it.
    const Button& top = addResumeCard(*host.scene(), "");
    const Spot menuAgain{static_cast<int>((top.bounds().x + 12) * windowScale), middle(top).y,
                         bytes(top.look.colour)};
    ASSERT_TRUE(host.load("Tateti"));
    const Button* cell = host.scene()->findButton("circulo5");
    ASSERT_NE(cell, nullptr);
    const Spot cellSpot = middle(*cell);
    const DisplayObject& ring = fieldOf(*host.scene(), "Circulo[4]");
    const Rect r = ring.bounds();
    const Spot ringDrawn{static_cast<int>((r.x + ring.look.stroke / 2) * windowScale),
                         static_cast<int>((r.y + r.h / 2) * windowScale), bytes(ring.look.colour)};

    launch();
    const auto alive = [this] { return this->alive(); };
    ASSERT_TRUE(intoTateti(tatetiCard, menuShown, tatetiShown));
    ASSERT_EQ(width_, 450);
    ASSERT_EQ(height_, 800);
    ASSERT_TRUE(notYet(ringDrawn)) << "pick another spot to tell the circle by";
    ASSERT_TRUE(click(cellSpot)) << lastXdotool_;
    ASSERT_TRUE(waitUntil(shows(ringDrawn), alive)) << what("a circle in the middle", ringDrawn);
    ASSERT_TRUE(notYet(menuAgain)) << "pick another spot to tell the menu by";
    ASSERT_TRUE(key("Escape")) << lastXdotool_ << details();
    ASSERT_TRUE(waitUntil(shows(menuAgain), alive)) << what("back to the menu", menuAgain);
    // Only the key going down: the app wakes for it and is gone before a
    // release could reach its window, which xdotool would call an error.
    ASSERT_TRUE(xdotool({"keydown", "--window", window_, "Escape"}).has_value())
        << lastXdotool_ << details();
    ASSERT_TRUE(waitUntil([&] { return app_.exited().has_value(); }, [] { return true; }))
        << "Escape in the menu did not close the app" << details();
    EXPECT_EQ(*app_.exited(), 0) << details();
}

// What a file of 32-bit float samples holds from byte `from` on that is not
// silence.
std::size_t loudSamples(const std::string& path, std::size_t from) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::size_t loud = 0;
    float sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
        loud += std::abs(sample) > 0.01f ? 1 : 0;
    return loud;
}

std::size_t fileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::size_t>(size);
}

// Through SDL's disk driver, which writes what the app plays to a file: a
// move in Tatetí is heard, and so is the win that ends the round.
TEST_P(AppWindow, AMoveAndAWinAreHeard) {
    using namespace quince;
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    const auto [tatetiCard, menuShown, tatetiShown] = tatetiSpots();
    ASSERT_TRUE(host.load("Tateti"));
    const auto cell = [&](int n) {
        return middle(*host.scene()->findButton("circulo" + std::to_string(n)));
    };
    const std::string audio = folder_ + "/audio.raw";
    launch({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", audio}});
    const auto alive = [this] { return this->alive(); };
    const auto heardSince = [&](std::size_t from) {
        return [&, from] { return loudSamples(audio, from) > 1000; };
    };
    ASSERT_TRUE(intoTateti(tatetiCard, menuShown, tatetiShown));
    // The card's own tap has died away.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    std::size_t before = fileSize(audio);
    ASSERT_TRUE(click(cell(1))) << lastXdotool_;
    ASSERT_TRUE(waitUntil(heardSince(before), alive)) << "the move was not heard" << details();
    for (const int n : {4, 2, 5}) {
        ASSERT_TRUE(click(cell(n))) << lastXdotool_;
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // The sound of the last move has died away before the winning one.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    before = fileSize(audio);
    ASSERT_TRUE(click(cell(3))) << lastXdotool_;
    ASSERT_TRUE(waitUntil(heardSince(before), alive)) << "the win was not heard" << details();
    ASSERT_TRUE(key("Escape")) << lastXdotool_;
}

// The window never waits for a search: with the hint or the computer thinking
// on a hard grid of four in a row, another key is answered at once, the way
// out is taken at once, and the app closes at once.
TEST_P(AppWindow, KeysTheWayOutAndClosingNeverWaitForASearch) {
    using namespace quince;
    if (std::string_view(GetParam()) != "software")
        GTEST_SKIP() << "one renderer is enough: the searches are not the renderer's";
    // Grids off the opening book among the slowest of random play, over half
    // a second each: the hint for green after the first, red's move after the
    // second.
    const std::vector<int> hintGrid{5, 1, 1, 2, 2, 5, 4, 4};
    const std::vector<int> moveGrid{4, 4, 0, 6, 3, 2, 3, 0, 5};
    // Saves the grid as the app saves a game, with red played by the computer
    // or not, and says where the menu's card that resumes it is.
    const auto saveGrid = [&](const std::vector<int>& grid, Level red) {
        // Afresh: opened with a save, the game would go on from it.
        std::filesystem::remove(std::filesystem::path(folder_) /
                                play::Session::saveName("CuLinea"));
        SimulatedPlatform platform;
        Host host(platform, sceneTable());
        host.load("Intro");
        play::FolderStorage storage(folder_);
        play::Session session(host, platform, &storage);
        host.load("CuLinea");
        session.frame();
        for (const int c : grid)
            session.press("apreta" + std::to_string(c));
        session.setPlayer(2, red);
        session.frame();
    };
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load("Intro");
    play::FolderStorage storage(folder_);
    saveGrid(hintGrid, Level::Person);
    play::Session session(host, platform, &storage);
    session.frame();
    const Button* resume = host.scene()->findButton(play::Session::resumeOperation);
    ASSERT_NE(resume, nullptr) << "no game to resume";
    const Spot resumeCard = middle(*resume);
    const Spot menuShown{static_cast<int>((resume->bounds().x + 12) * windowScale), resumeCard.y,
                         bytes(resume->look.colour)};
    ASSERT_EQ(session.press(play::Session::resumeOperation), Host::Press::Done);
    session.frame();
    ASSERT_EQ(host.scene()->name(), "CuLinea");
    const Spot hintKey = middle(*host.scene()->findButton(play::Session::hintOperation));
    const Spot rulesKey = middle(*host.scene()->findButton("Informacion"));
    const DisplayObject& rules = fieldOf(*host.scene(), "informacion");
    const Rect r = rules.bounds();
    const Spot rulesShown{static_cast<int>((r.x + 16) * windowScale),
                          static_cast<int>((r.y + r.h - 16) * windowScale),
                          bytes(rules.look.colour)};
    const DisplayObject* board = quince::testing::elementNamed(*host.scene(), "tablero");
    ASSERT_NE(board, nullptr);
    const Spot boardShown{middle(*board).x, static_cast<int>((board->bounds().y + 6) * windowScale),
                          bytes(board->look.colour)};

    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::time_point since) {
        return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
    };
    const auto alive = [this] { return this->alive(); };

    // The hint thinks while the rules open.
    launch();
    ASSERT_TRUE(windowShowing(menuShown)) << what("the menu", menuShown);
    ASSERT_TRUE(click(resumeCard)) << lastXdotool_;
    ASSERT_TRUE(waitUntil(shows(boardShown), alive)) << what("the game", boardShown);
    ASSERT_TRUE(notYet(rulesShown)) << "pick another spot to tell the rules by";
    // How long the rules take to show with nothing else going on: xdotool's
    // own start, a frame, and reading the screen back.
    auto start = Clock::now();
    ASSERT_TRUE(click(rulesKey)) << lastXdotool_;
    ASSERT_TRUE(waitUntil(shows(rulesShown), alive, 2ms)) << what("the rules", rulesShown);
    const double idleRulesMs = ms(start);
    ASSERT_TRUE(key("Escape")) << lastXdotool_;
    ASSERT_TRUE(waitUntil(shows(boardShown), alive)) << what("the rules closed", boardShown);
    ASSERT_TRUE(click(hintKey)) << lastXdotool_;
    start = Clock::now();
    ASSERT_TRUE(click(rulesKey)) << lastXdotool_;
    ASSERT_TRUE(waitUntil(shows(rulesShown), alive, 2ms)) << what("the rules", rulesShown);
    const double rulesMs = ms(start);
    // A frame waiting for the search would add the search's second or more.
    EXPECT_LT(rulesMs, idleRulesMs + 250) << "the rules waited for the hint" << details();
    std::printf("the rules showed %.0f ms after their click with the hint thinking, %.0f ms "
                "with nothing else going on\n",
                rulesMs, idleRulesMs);
    ASSERT_TRUE(key("Escape")) << lastXdotool_;

    // Closing the app while the computer thinks.
    ASSERT_TRUE(waitUntil(shows(boardShown), alive)) << what("the rules closed", boardShown);
    ASSERT_TRUE(key("Escape")) << lastXdotool_;
    ASSERT_TRUE(waitUntil(shows(menuShown), alive)) << what("back to the menu", menuShown);
    ASSERT_TRUE(xdotool({"keydown", "--window", window_, "Escape"}).has_value()) << lastXdotool_;
    ASSERT_TRUE(waitUntil([&] { return app_.exited().has_value(); }, [] { return true; }));
    // The key is let go, or the display would repeat it to the next app.
    ASSERT_TRUE(xdotool({"keyup", "Escape"}).has_value()) << lastXdotool_;
    saveGrid(moveGrid, Level::Dificil);
    ASSERT_TRUE(storage.read(play::Session::saveName("CuLinea"))) << "the grid was not saved";
    const auto intoTheSearch = [&] {
        launch();
        ASSERT_TRUE(windowShowing(menuShown)) << what("the menu", menuShown);
        ASSERT_TRUE(click(resumeCard)) << lastXdotool_;
        ASSERT_TRUE(waitUntil(shows(boardShown), alive)) << what("the game", boardShown);
        // Past the half second the computer waits, well inside its search.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    };
    intoTheSearch();
    start = Clock::now();
    // As the desktop asks a program to end when its session ends: SDL makes
    // of it the same quit as a closed window.
    app_.signal(SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return app_.exited().has_value(); }, [] { return true; }, 2ms));
    const double closeMs = ms(start);
    EXPECT_LT(closeMs, 400) << "closing waited for the search" << details();
    EXPECT_EQ(*app_.exited(), 0) << details();

    // Leaving it while the computer thinks: closing kept the game.
    intoTheSearch();
    start = Clock::now();
    ASSERT_TRUE(key("Escape")) << lastXdotool_;
    ASSERT_TRUE(waitUntil(shows(menuShown), alive, 2ms)) << what("back to the menu", menuShown);
    const double leaveMs = ms(start);
    EXPECT_LT(leaveMs, 400) << "the way out waited for the search" << details();
    std::printf("the menu showed %.0f ms after Escape, the computer thinking\n", leaveMs);
    std::printf("the app ended %.0f ms after SIGTERM, the computer thinking\n", closeMs);
}

// Keys typed reach the code breaker's field as the keyboard gives them, with
// the app's start that leaves out the table of composed letters.
TEST_P(AppWindow, DigitsTypedOnTheKeyboardReachTheCodeBreaker) {
    using namespace quince;
    if (std::string_view(GetParam()) != "software")
        GTEST_SKIP() << "one renderer is enough: typing is not the renderer's";
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    ASSERT_TRUE(host.load("Numero4"));
    const DisplayObject& field = fieldOf(*host.scene(), "Ingreso");
    const Spot fieldShown{
        static_cast<int>((field.bounds().x + field.bounds().w - 12) * windowScale), middle(field).y,
        bytes(field.look.colour)};
    const auto alive = [this] { return this->alive(); };
    play::FolderStorage storage(folder_);
    // The saved game lists what was typed, a letter to a line, and the presses.
    const auto tried = [&] {
        const auto text = storage.read(play::Session::saveName("Numero4"));
        std::size_t at = 0;
        for (const char* line : {"t - 1", "t - 2", "t - 3", "t - 4", "p - Generar"}) {
            at = text ? text->find(line, at) : std::string::npos;
            if (at == std::string::npos)
                return false;
        }
        return true;
    };

    launch({}, {"--scene", "Numero4"});
    ASSERT_TRUE(windowShowing(fieldShown)) << what("the code breaker", fieldShown);
    ASSERT_TRUE(xdotool({"type", "--window", window_, "--delay", "40", "1234"}).has_value())
        << lastXdotool_;
    ASSERT_TRUE(key("Return")) << lastXdotool_;
    ASSERT_TRUE(waitUntil(tried, alive)) << "the guess typed was not tried" << details();
    ASSERT_TRUE(key("Escape")) << lastXdotool_;
}

INSTANTIATE_TEST_SUITE_P(Renderers, AppWindow, ::testing::Values("software", "gpu"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

} // namespace
