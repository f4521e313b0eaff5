#include "frontend/sdl/app.hpp"

#include "frontend/sdl/links.hpp"
#include "frontend/sdl/renderer.hpp"
#include "frontend/sdl/sound.hpp"
#include "games/registry.hpp"
#include "play/session.hpp"
#include "shell/host.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace quince::sdl {
namespace {

class SdlPlatform : public Platform {
public:
    std::int64_t ticks() override { return static_cast<std::int64_t>(SDL_GetTicks64()); }
    std::int64_t peek() override { return ticks(); }
    // SDL hands the address to the desktop's opener as one argument, never to a
    // shell; whether a browser really opened cannot be known.
    void openUrl(std::string_view address) override { SDL_OpenURL(std::string(address).c_str()); }
};

// SDL's events, in the play layer's terms. Pointer positions come in window
// points; a high-DPI output has more pixels than that.
class EventFeed {
public:
    explicit EventFeed(play::Session& session) : session_(session) {}

    // False when the player asked to quit.
    bool handle(const SDL_Event& event, const Viewport& view, float pixelsPerPoint);

private:
    Point design(float x, float y, const Viewport& view, float pixelsPerPoint) const {
        return view.toDesign({x * pixelsPerPoint, y * pixelsPerPoint});
    }

    play::Session& session_;
};

std::optional<play::Key> keyOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_TAB:
        return play::Key::Tab;
    case SDLK_LEFT:
        return play::Key::Left;
    case SDLK_RIGHT:
        return play::Key::Right;
    case SDLK_UP:
        return play::Key::Up;
    case SDLK_DOWN:
        return play::Key::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return play::Key::Enter;
    case SDLK_SPACE:
        return play::Key::Space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return play::Key::Back;
    case SDLK_BACKSPACE:
        return play::Key::Backspace;
    case SDLK_z:
        return play::Key::Z;
    case SDLK_y:
        return play::Key::Y;
    case SDLK_u:
        return play::Key::U;
    case SDLK_r:
        return play::Key::R;
    default:
        return std::nullopt;
    }
}

bool EventFeed::handle(const SDL_Event& event, const Viewport& view, float pixelsPerPoint) {
    switch (event.type) {
    case SDL_QUIT:
        return false;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            session_.pointerDown(design(static_cast<float>(event.button.x),
                                        static_cast<float>(event.button.y), view, pixelsPerPoint));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            session_.pointerUp(design(static_cast<float>(event.button.x),
                                      static_cast<float>(event.button.y), view, pixelsPerPoint));
        break;
    case SDL_MOUSEMOTION:
        // A mouse, not a finger that SDL also reports as one.
        if (event.motion.which != SDL_TOUCH_MOUSEID && event.motion.state == 0)
            session_.pointerHover(design(static_cast<float>(event.motion.x),
                                         static_cast<float>(event.motion.y), view, pixelsPerPoint));
        break;
    case SDL_WINDOWEVENT:
        // A finger that left with the window's focus never lifts on a button.
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            session_.pointerCancel();
        if (event.window.event == SDL_WINDOWEVENT_LEAVE)
            session_.pointerHover({-1, -1});
        break;
    case SDL_TEXTINPUT:
        session_.text(event.text.text);
        break;
    case SDL_KEYDOWN: {
        const SDL_Keysym sym = event.key.keysym;
        const play::Modifiers modifiers{(sym.mod & KMOD_SHIFT) != 0, (sym.mod & KMOD_CTRL) != 0};
        if (sym.sym == SDLK_v && modifiers.ctrl) {
            if (char* text = SDL_GetClipboardText()) {
                session_.text(text);
                SDL_free(text);
            }
        } else if (const auto key = keyOf(sym.sym)) {
            return session_.key(*key, modifiers, event.key.repeat != 0);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

// A GPU shows up as a DRM render node; without one, OpenGL would be emulated.
bool machineHasGpu() {
    for (int node = 128; node < 136; ++node) {
        if (access(("/dev/dri/renderD" + std::to_string(node)).c_str(), R_OK | W_OK) == 0)
            return true;
    }
    return false;
}

// True when the GL behind an accelerated renderer rasterises on the CPU.
bool drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    if (std::strncmp(info.name, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext())
        return (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    using GetString = const unsigned char* (*)(unsigned);
    const auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned glRenderer = 0x1F01;
    const char* name =
        glGetString ? reinterpret_cast<const char*>(glGetString(glRenderer)) : nullptr;
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                    std::strstr(name, "Software Rasterizer") || std::strstr(name, "SWR"));
}

SDL_Renderer* makeRenderer(SDL_Window* window, RendererChoice choice) {
    if (choice == RendererChoice::Automatic && !machineHasGpu())
        choice = RendererChoice::Software;
    if (choice != RendererChoice::Software) {
        if (SDL_Renderer* gpu = SDL_CreateRenderer(
                window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
            if (choice == RendererChoice::Gpu || !drawsInSoftware(gpu))
                return gpu;
            SDL_DestroyRenderer(gpu);
        }
    }
    // Without this hint SDL would show the software renderer's frames through
    // an OpenGL texture, which brings in the emulated GL all the same.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

} // namespace

int runApp(const std::string& firstScene, Fonts& fonts, const std::string& assetDir,
           RendererChoice choice, play::Storage* storage, const Links& links) {
    SDL_Window* window =
        SDL_CreateWindow("Quince", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "quince: cannot open a window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    // The launcher's icon, for the task bar and the window list too.
    if (SDL_Surface* icon = SDL_LoadBMP((assetDir + "icon.bmp").c_str())) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    SDL_Renderer* renderer = makeRenderer(window, choice);
    if (!renderer) {
        std::fprintf(stderr, "quince: cannot draw in the window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        return 1;
    }
    if (std::getenv("QUINCE_VERBOSE")) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        std::fprintf(stderr, "quince: drawing with SDL's %s renderer\n", info.name);
    }

    {
        SdlPlatform platform;
        Host host(platform, sceneTable());
        host.load(firstScene);
        SceneRenderer sceneRenderer(renderer, fonts, assetDir);
        sceneRenderer.keepStill(true);
        play::Session session(host, platform, storage);
        // The computer and the hints think beside the frames, so that no
        // frame, key or way out waits for them.
        session.setSearchRunner(std::make_unique<play::ThreadRunner>());
        // A game sent on goes to the clipboard, for the player to paste where
        // their friend will read it.
        session.setSharer([&links](const std::string& fragment) -> std::string {
            const std::string link = copiedLink(links.address, fragment);
            return SDL_SetClipboardText(link.c_str()) == 0 ? "Enlace copiado"
                                                           : "No se pudo copiar el enlace";
        });
        if (!links.open.empty()) {
            std::string why;
            if (!session.openGivenLink(links.open, &why))
                std::fprintf(stderr, "quince: the link is not a game: %s\n", why.c_str());
        }
        EventFeed feed(session);
        Sound sound;
        // Made once, and freed with the window; SDL falls back to its own
        // arrow where the system has no such cursor.
        const std::unique_ptr<SDL_Cursor, decltype(&SDL_FreeCursor)> handCursor(
            SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND), SDL_FreeCursor);
        SDL_Cursor* const hand = handCursor ? handCursor.get() : SDL_GetDefaultCursor();
        SDL_Cursor* const arrow = SDL_GetDefaultCursor();
        SDL_Cursor* cursor = arrow;
        bool typing = false;
        // Only a scene with a text field brings up the on-screen keyboard.
        const auto followTyping = [&] {
            if (session.wantsText() == typing)
                return;
            typing = !typing;
            typing ? SDL_StartTextInput() : SDL_StopTextInput();
        };
        SDL_StopTextInput();
        bool running = true;
        constexpr std::uint32_t frameMs = 16;
        play::FrameGate gate;
        bool afresh = false;
        // After any input, frames go on until one changes nothing (a win shows
        // a frame after its press, and its score a frame later); then the loop
        // sleeps in the event wait until an event comes or something is due
        // (the caret's blink, the computer's press, a mark that fades).
        constexpr int settleFrames = 2;
        int settling = settleFrames;
        std::uint64_t lastShown = 0;
        while (running) {
            const std::uint32_t frameStart = SDL_GetTicks();
            int outputW = 0, outputH = 0, windowW = 0, windowH = 0;
            SDL_GetRendererOutputSize(renderer, &outputW, &outputH);
            SDL_GetWindowSize(window, &windowW, &windowH);
            // Mouse positions come in window points; a high-DPI output has more pixels.
            const float pixelsPerPoint =
                windowW > 0 ? static_cast<float>(outputW) / static_cast<float>(windowW) : 1.0f;
            const Viewport view = Viewport::fit(outputW, outputH);
            const auto handle = [&](const SDL_Event& event) {
                if (event.type == SDL_WINDOWEVENT)
                    afresh = true; // exposed, resized or restored
                if (event.type == SDL_RENDER_TARGETS_RESET ||
                    event.type == SDL_RENDER_DEVICE_RESET) {
                    sceneRenderer.forgetTextures();
                    afresh = true;
                }
                running = feed.handle(event, view, pixelsPerPoint) && running;
                followTyping();
                settling = settleFrames;
            };

            SDL_Event event;
            if (settling == 0) {
                std::optional<std::int64_t> wake = session.nextWake();
                if (const auto rest = sound.restAt())
                    wake = std::min<std::int64_t>(wake.value_or(*rest), *rest);
                const int timeout =
                    wake ? static_cast<int>(std::clamp<std::int64_t>(*wake - platform.peek(), 0,
                                                                     60'000))
                         : -1; // nothing due: until an event comes
                if (SDL_WaitEventTimeout(&event, timeout))
                    handle(event);
            }
            while (running && SDL_PollEvent(&event))
                handle(event);
            session.frame();
            followTyping();
            for (const play::Cue cue : session.takeCues()) {
                if (session.soundOn())
                    sound.play(cue);
            }
            if (const auto rest = sound.restAt(); rest && SDL_GetTicks() >= *rest)
                sound.rest();
            // Minimised or hidden, the window is not drawn, and the loop sleeps
            // until it shows again or the computer's press is due.
            const bool hidden =
                (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
            session.setHidden(hidden);
            // A frame that would look like the last one is not drawn again: a
            // game at rest costs nothing.
            const Scene* scene = host.scene();
            const play::Overlay overlay = session.overlay();
            // The hand over what a click presses, as on any page.
            if (SDL_Cursor* const want = overlay.hovered ? hand : arrow; want != cursor) {
                SDL_SetCursor(want);
                cursor = want;
            }
            if (hidden) {
                settling = 0;
                afresh = true;
            } else if (scene && gate.due(*scene, outputW, outputH, overlay, afresh)) {
                afresh = false;
                sceneRenderer.draw(*scene, outputW, outputH, overlay);
                SDL_RenderPresent(renderer);
                // A blink changes nothing that a frame after it could: only a
                // frame that showed something new is followed by more.
                play::Overlay steady = overlay;
                steady.caretOn = steady.hintPulse = false;
                const std::uint64_t shown = play::frameSignature(*scene, outputW, outputH, steady);
                if (std::exchange(lastShown, shown) != shown)
                    settling = settleFrames;
            } else if (settling > 0) {
                --settling;
            }
            // While frames go on they are paced by the clock: vsync cannot be
            // trusted to wait (SDL's software renderer says it has it and does
            // not). Events that arrive meanwhile end the wait at once.
            const std::uint32_t spent = SDL_GetTicks() - frameStart;
            if (settling > 0 && spent < frameMs)
                SDL_WaitEventTimeout(nullptr, static_cast<int>(frameMs - spent));
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return 0;
}

} // namespace quince::sdl
