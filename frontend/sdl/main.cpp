// quince: the app. Opens the menu, or one game, or draws one frame to a PNG.

#include "frontend/sdl/app.hpp"
#include "frontend/sdl/links.hpp"
#include "frontend/sdl/screenshot.hpp"
#include "games/registry.hpp"
#include "play/storage.hpp"
#include "script/script.hpp"
#include "shell/utf8.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <dlfcn.h>

#if defined(__SANITIZE_ADDRESS__)
#define QUINCE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUINCE_LEAK_CHECKED 1
#endif
#endif
#ifdef QUINCE_LEAK_CHECKED
#include <link.h>
#include <vector>
#endif

// Last: Xlib's macros (Bool, Status, True ...) would clash with what follows them.
#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#define QUINCE_X11_ERRORS 1
#endif

namespace {

using quince::sdl::goodAddress;
using quince::sdl::linkFragment;
using quince::utf8::printable;

constexpr const char* usage =
    R"(usage: quince [--scene NAME] [--font FILE.ttf] [--renderer auto|software|gpu] [--data DIR]
              [--share-address URL] [LINK]
       quince --screenshot FILE.png [--scene NAME] [--script FILE] [--font FILE.ttf]

Quince: fifteen small games behind one menu.

  --scene NAME        open the scene NAME instead of the menu ("Intro")
  --font FILE.ttf     draw text with this font instead of the system's sans face
  --screenshot FILE   draw one frame offscreen (no display needed, always with
                      SDL's software renderer) and write it as a PNG, after
                      running the --script, if any
  --script FILE       quince-script commands to run before the screenshot
  --renderer WHICH    for the window: auto (the default: the GPU's renderer when
                      the machine has a GPU, SDL's software renderer otherwise),
                      software or gpu
  --data DIR          keep the game in progress in DIR instead of the user's
                      data folder (~/.local/share/quince/ on Linux)
  --share-address URL what a game sent with "Compartir" (on the rules panel)
                      is copied after: the address of Quince's web page, so
                      that the link opens there; without it the clipboard gets
                      quince:FRAGMENT, which the app opens too
  LINK                open the game of a link, https://...#FRAGMENT or
                      quince:FRAGMENT, as the friend who sent it left it
  --help              this text

A value may also follow its option after "=" (--scene=Tateti); no value may be
empty. "--" ends the options; the app takes no other argument than a link.
Exit status: 0 when all went well, 1 when the window, the screenshot or a
script line failed, 2 for a mistake on the command line or a script that
cannot be read.

In the app: tap or click to press, type into a text field, Enter submits it,
Esc closes the rules or goes back to the menu (and closes the app from the
menu). Tab, Shift+Tab and the arrows move a ring over the buttons, Enter or
Space presses the ringed one. Ctrl+Z or U undoes a move, Ctrl+Y, Ctrl+Shift+Z
or R redoes it, where the game allows. Every game's last game is kept after
every move; "Seguir" on its card in the menu brings it back.
)";

struct Options {
    std::string scene = "Intro";
    std::string font;
    std::string screenshot;
    std::string script;
    std::string renderer = "auto";
    std::string data;
    std::string shareAddress;
    std::string link; // a game sent as a link, the fragment alone
    bool rendererGiven = false;
};

// Gives 0 to go on, -1 to stop with success, or the exit status.
int parse(int argc, char** argv, Options& options) {
    const auto mistake = [](const std::string& message) {
        std::fprintf(stderr, "quince: %s\n", message.c_str());
        std::fputs(usage, stderr);
        return 2;
    };
    // The one link the app takes, where `arg` is one.
    const auto takeLink = [&](std::string_view arg) {
        const auto fragment = options.link.empty() ? linkFragment(arg) : std::nullopt;
        if (!fragment || fragment->empty())
            return false;
        options.link = *fragment;
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") {
            // What a desktop's launcher hands on after it: a link, never an option.
            if (i + 2 == argc && takeLink(argv[i + 1]))
                break;
            if (i + 1 < argc)
                return mistake("unexpected argument " + printable(argv[i + 1]));
            break;
        }
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage, stdout);
            return -1;
        }
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        std::string* target = name == "--scene"           ? &options.scene
                              : name == "--font"          ? &options.font
                              : name == "--screenshot"    ? &options.screenshot
                              : name == "--script"        ? &options.script
                              : name == "--renderer"      ? &options.renderer
                              : name == "--data"          ? &options.data
                              : name == "--share-address" ? &options.shareAddress
                                                          : nullptr;
        if (!target && !arg.starts_with("-") && takeLink(arg))
            continue;
        if (!target) {
            if (name == "--help")
                return mistake("--help takes no value");
            return mistake((arg.starts_with("-") ? "unknown option " : "unexpected argument ") +
                           printable(name));
        }
        std::string_view value;
        if (equals != std::string_view::npos)
            value = arg.substr(equals + 1);
        else if (i + 1 < argc)
            value = argv[++i];
        else
            return mistake(std::string(name) + " needs a value");
        // An empty value is a slip (an unset shell variable, most often), never a choice.
        if (value.empty())
            return mistake(std::string(name) + " needs a value, and it is empty");
        *target = value;
        options.rendererGiven = options.rendererGiven || target == &options.renderer;
    }
    if (options.renderer != "auto" && options.renderer != "software" && options.renderer != "gpu") {
        std::fprintf(stderr, "quince: --renderer takes auto, software or gpu, not %s\n",
                     printable(options.renderer).c_str());
        return 2;
    }
    if (!options.shareAddress.empty() && !goodAddress(options.shareAddress)) {
        std::fprintf(stderr,
                     "quince: --share-address takes an http or https address without a #, "
                     "blanks or quotes, not %s\n",
                     printable(options.shareAddress).c_str());
        return 2;
    }
    if (!options.script.empty() && options.screenshot.empty()) {
        std::fputs("quince: --script goes with --screenshot\n", stderr);
        return 2;
    }
    // A screenshot plays on a simulated platform and keeps nothing: a folder
    // given would be neither read nor written, which the picture would hide.
    if (!options.data.empty() && !options.screenshot.empty()) {
        std::fputs("quince: --data is for the window; --screenshot reads and keeps no games\n",
                   stderr);
        return 2;
    }
    if (options.rendererGiven && !options.screenshot.empty()) {
        std::fputs("quince: --renderer is for the window; --screenshot always draws with SDL's "
                   "software renderer\n",
                   stderr);
        return 2;
    }
    return 0;
}

// The app's pictures, found from where the executable is, installed
// (PREFIX/bin/quince and PREFIX/share/quince/) or in the build tree, which
// keeps the same layout: so one binary works from any prefix or folder, and
// no path of the machine that built it is in it.
std::string pictureFolder() {
    char* base = SDL_GetBasePath();
    if (!base)
        return "share/quince/";
    std::string folder = std::string(base) + "../share/quince/";
    SDL_free(base);
    return folder;
}

// The display the app was told to use, in words for a message; empty for none.
std::string displayNamed() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    if (wayland && *wayland)
        return "the Wayland display " + printable(wayland) + " (WAYLAND_DISPLAY)" +
               (x11 && *x11 ? " or the X display " + printable(x11) + " (DISPLAY)" : "");
    if (x11 && *x11)
        return "the X display " + printable(x11) + " (DISPLAY)";
    return "";
}

// Where the game in progress is kept: --data, else SDL's folder for the
// user's data of this app, else (no home at all) nowhere that lasts.
std::string dataFolder(const Options& options) {
    if (!options.data.empty())
        return options.data;
    char* path = SDL_GetPrefPath("", "quince");
    if (!path)
        return std::filesystem::temp_directory_path() / "quince";
    std::string folder = path;
    SDL_free(path);
    return folder;
}

int screenshot(const Options& options, quince::sdl::Fonts& fonts) {
    using namespace quince;
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load(options.scene);
    int status = 0;
    // Through a play session, as in the window: the picture shows its keys too.
    std::ostringstream none;
    ScriptRunner scriptless(host, platform, none);
    play::Session& session = scriptless.session();
    // The picture shows the key that sends a game, as the window has it.
    session.setSharer([](const std::string&) { return std::string(); });
    // A link is opened first, as the window opens it; the script goes on from it.
    if (!options.link.empty()) {
        std::string why;
        if (!session.openGivenLink(options.link, &why)) {
            std::fprintf(stderr, "quince: the link is not a game: %s\n", why.c_str());
            status = 1;
        }
    }
    if (!options.script.empty()) {
        std::ifstream file(options.script);
        if (!file) {
            std::fprintf(stderr, "quince: cannot read %s: %s\n", printable(options.script).c_str(),
                         std::strerror(errno));
            return 2;
        }
        ScriptRunner runner(session, &platform.clock, platform.opened, std::cout);
        status = runner.run(file) > 0 ? 1 : status;
        // A stream that failed rather than ended (a folder, an I/O error part
        // way through) has not run the whole script: no picture of that.
        if (runner.readFailed()) {
            std::cout.flush();
            std::fprintf(stderr, "quince: cannot read %s: %s\n", printable(options.script).c_str(),
                         printable(runner.readError()).c_str());
            return 2;
        }
        // Whoever reads the results must not take a cut-off run for a whole one.
        if (runner.writeFailed()) {
            std::fprintf(stderr, "quince: cannot write standard output: %s\n",
                         printable(runner.writeError()).c_str());
            status = 1;
        }
    }
    session.frame();
    const std::string error = sdl::writeScreenshot(*host.scene(), fonts, pictureFolder(),
                                                   options.screenshot, session.overlay());
    if (!error.empty()) {
        std::fprintf(stderr, "quince: %s\n", printable(error).c_str());
        return 1;
    }
    return status;
}

#ifdef QUINCE_X11_ERRORS
XErrorHandler xlibHandler = nullptr;

int toleratingEventsToClosedWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return xlibHandler ? xlibHandler(display, error) : 0;
}
#endif

// SDL wakes its own event wait by sending an event to the window through a
// second connection to the X server. A key that closes the window sends one
// just before the window goes; a busy server may see the window destroyed
// first, and Xlib's default handler then ends the app with status 1 over an
// error that changes nothing: an event for a window that is gone has nobody
// to reach. Every other X error still goes to that handler. The handler is set
// before SDL starts, because SDL keeps the one it finds and puts it back
// before it closes its connections, which is when that error arrives.
void tolerateEventsToClosedWindows() {
#ifdef QUINCE_X11_ERRORS
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return;
    // The same Xlib that SDL loads at run time.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY);
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    const auto setHandler =
        xlib ? reinterpret_cast<SetHandler>(dlsym(xlib, "XSetErrorHandler")) : nullptr;
    if (setHandler)
        xlibHandler = setHandler(toleratingEventsToClosedWindows);
#endif
}

// The leak check runs after SDL_Quit, by when SDL has unloaded the OpenGL
// driver again: the driver's globals are gone, and whatever they still pointed
// at looks leaked. Libraries loaded by then stay loaded, so that the check
// sees the memory as the program left it.
void keepLibrariesLoaded() {
#ifdef QUINCE_LEAK_CHECKED
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(data)->emplace_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const auto& name : names)
        dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int status = parse(argc, argv, options))
        return status < 0 ? 0 : status;

    const auto scenes = quince::sceneTable();
    if (std::none_of(scenes.begin(), scenes.end(),
                     [&](const quince::SceneEntry& e) { return e.name == options.scene; })) {
        std::fprintf(stderr, "quince: there is no scene named \"%s\"\n",
                     printable(options.scene).c_str());
        return 2;
    }

    const bool offscreen = !options.screenshot.empty();
    if (!offscreen)
        tolerateEventsToClosedWindows();
    // Opening the keyboard parses the locale's whole table of compose sequences
    // (thousands of lines, a fifth of the time to the first frame), for
    // accented letters typed by composing, and the one field Quince has takes a
    // code of digits. A table the player named is theirs; ours is unset again
    // at once, so that nothing started from here inherits it.
    const bool composeSkipped =
        !offscreen && !std::getenv("XCOMPOSEFILE") && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
    const bool started = offscreen || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (composeSkipped)
        unsetenv("XCOMPOSEFILE");
    if (!started) {
        const std::string display = displayNamed();
        std::fprintf(stderr, "quince: cannot start SDL%s%s: %s\n", display.empty() ? "" : " on ",
                     display.c_str(), SDL_GetError());
        return 1;
    }
    // Without a display SDL quietly picks a driver that shows nothing, and the
    // app would play on where nobody can see it.
    if (const char* driver = offscreen ? nullptr : SDL_GetCurrentVideoDriver();
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !std::getenv("SDL_VIDEODRIVER")) {
        const std::string display = displayNamed();
        if (display.empty())
            std::fputs("quince: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
                       "unset); --screenshot FILE.png draws without one\n",
                       stderr);
        else
            std::fprintf(stderr,
                         "quince: cannot open %s to show a window on; --screenshot FILE.png "
                         "draws without one\n",
                         display.c_str());
        SDL_Quit();
        return 1;
    }
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "quince: cannot start SDL_ttf: %s\n", TTF_GetError());
        return 1;
    }
    int status = 0;
    {
        quince::sdl::Fonts fonts(options.font);
        if (offscreen) {
            status = screenshot(options, fonts);
        } else {
            // Files written and synced beside the frames, never in one.
            quince::play::FolderStorage files(dataFolder(options));
            quince::play::BackgroundStorage storage(files);
            status = quince::sdl::runApp(
                options.scene, fonts, pictureFolder(),
                options.renderer == "software" ? quince::sdl::RendererChoice::Software
                : options.renderer == "gpu"    ? quince::sdl::RendererChoice::Gpu
                                               : quince::sdl::RendererChoice::Automatic,
                &storage, {options.link, options.shareAddress});
        }
    }
    keepLibrariesLoaded();
    TTF_Quit();
    SDL_Quit();
    return status;
}
