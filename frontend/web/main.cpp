// The web page's side of Quince: the same host and play session as the app,
// fed by the page's pointer, key and text events (page.js), drawn on its canvas,
// saving in local storage; and window.quince, which runs quince-script's
// commands over this same session for tests.

#include "frontend/web/bridge.hpp"
#include "frontend/web/canvas.hpp"
#include "frontend/web/local_storage.hpp"
#include "frontend/web/worker_runner.hpp"
#include "games/registry.hpp"
#include "play/session.hpp"
#include "play/sounds.hpp"
#include "play/viewport.hpp"
#include "script/json.hpp"
#include "script/script.hpp"
#include "shell/host.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quince::web {
namespace {

// The browser's clock, or a simulated one once a test asks for it. Addresses
// are written down as well as opened, for the test interface's dump.
class WebPlatform : public Platform {
public:
    std::int64_t ticks() override {
        return simulated ? simulated->ticks() : static_cast<std::int64_t>(emscripten_get_now());
    }
    std::int64_t peek() override {
        return simulated ? simulated->peek() : static_cast<std::int64_t>(emscripten_get_now());
    }
    void openUrl(std::string_view address) override {
        opened.emplace_back(address);
        // A test's run opens no tabs, as quince-script opens none.
        if (!simulated)
            quince_open_url(opened.back().c_str());
    }

    SimulatedClock* simulated = nullptr;
    std::vector<std::string> opened;
};

std::optional<play::Key> keyOf(std::string_view key) {
    using play::Key;
    if (key == "Tab")
        return Key::Tab;
    if (key == "ArrowLeft")
        return Key::Left;
    if (key == "ArrowRight")
        return Key::Right;
    if (key == "ArrowUp")
        return Key::Up;
    if (key == "ArrowDown")
        return Key::Down;
    if (key == "Enter")
        return Key::Enter;
    if (key == " ")
        return Key::Space;
    if (key == "Escape" || key == "GoBack" || key == "BrowserBack")
        return Key::Back;
    if (key == "Backspace")
        return Key::Backspace;
    if (key == "z" || key == "Z")
        return Key::Z;
    if (key == "y" || key == "Y")
        return Key::Y;
    if (key == "u" || key == "U")
        return Key::U;
    if (key == "r" || key == "R")
        return Key::R;
    return std::nullopt;
}

// The host, deleted only as what it is (Host itself has no virtual destructor).
struct PageHost final : Host {
    using Host::Host;
};

// One page: one host, one session, one canvas.
class Page {
public:
    Page() { begin(false); }

    // Afresh on a simulated clock, as quince-script begins: the menu, no saves.
    void simulateClock() { begin(true); }

    // One frame: the game's when `advance`, then a draw if the picture changed
    // (or `force`). True when something was drawn.
    bool frame(int width, int height, bool advance, bool force) {
        if (advance)
            session_->frame();
        sound();
        const Scene* scene = host_->scene();
        if (!scene)
            return false;
        const play::Overlay overlay = session_->overlay();
        width_ = width;
        height_ = height;
        if (!gate_.due(*scene, width, height, overlay, force))
            return false;
        renderer_.draw(*scene, width, height, overlay);
        return true;
    }

    // Milliseconds until something is due by itself; negative when nothing is.
    double nextWake() {
        const auto wake = session_->nextWake();
        if (!wake)
            return -1;
        return static_cast<double>(std::max<std::int64_t>(0, *wake - platform_.peek()));
    }

    void pointer(int kind, float x, float y) {
        const Point p = play::Viewport::fit(width_, height_).toDesign({x, y});
        if (kind == 0)
            session_->pointerDown(p);
        else if (kind == 1)
            session_->pointerUp(p);
        else if (kind == 3)
            session_->pointerHover(p);
        else if (kind == 4)
            session_->pointerHover({-1, -1}); // the mouse left the canvas
        else
            session_->pointerCancel();
    }
    bool hovering() { return session_->overlay().hovered != nullptr; }

    // 1 when the key is one of ours, 0 when it is not (the browser keeps it).
    int key(std::string_view name, bool shift, bool ctrl, bool repeat) {
        const auto key = keyOf(name);
        // Letters count only as the shortcuts they are: Ctrl+Z, Ctrl+Y, U, R.
        if (!key || (ctrl && *key != play::Key::Z && *key != play::Key::Y))
            return 0;
        // A page cannot close its tab: back from the menu does nothing more.
        session_->key(*key, {shift, ctrl}, repeat);
        return 1;
    }

    void text(std::string_view utf8) { session_->text(utf8); }
    // 0: no typing; 1: text; 2: digits, for which a phone shows its number pad.
    int wantsText() const { return !session_->wantsText() ? 0 : session_->wantsDigits() ? 2 : 1; }

    const std::string& command(std::string_view line) {
        out_.str({});
        runner_->runLine(line);
        result_ = out_.str();
        return result_;
    }

    std::string sceneName() const { return host_->scene() ? host_->scene()->name() : ""; }

    void searchDone(int id, std::string_view answer) {
        if (worker_)
            worker_->answered(id, answer);
    }
    void searchFailed(int id) {
        if (worker_)
            worker_->failed(id);
    }
    bool searching() const { return session_->searching(); }

    // What the play layer draws over the scene, by the operations it points at.
    std::string overlay() {
        const play::Overlay o = session_->overlay();
        const auto op = [](const DisplayObject* e) {
            return e && e->kind() == ElementKind::Button
                       ? json::quote(static_cast<const Button*>(e)->operation())
                       : std::string("null");
        };
        std::string winning;
        for (const DisplayObject* mark : o.winning)
            winning += (winning.empty() ? "" : ", ") + json::quote(mark->name());
        return "{\"hinted\": " + op(o.hinted) + ", \"lastMove\": " + op(o.lastMove) +
               ", \"ringed\": " + op(o.ringed) + ", \"winning\": [" + winning + "]" +
               ", \"thinking\": " + (session_->thinking() ? "true" : "false") +
               ", \"still\": " + (session_->reducedMotion() ? "true" : "false") + "}";
    }
    bool thinking() const { return session_->thinking(); }

    // Another tab changed a key of local storage (none: it cleared them all).
    void storageChanged(std::string_view key) {
        constexpr std::string_view ours = "quince/";
        if (!key.empty() && !key.starts_with(ours))
            return;
        session_->storageChanged(key.empty() ? key : key.substr(ours.size()));
    }
    std::string note() const { return session_->note(); }
    int backSteps() const { return session_->backSteps(); }
    void tell(const std::string& text) { session_->tell(text); }
    bool openLink(const std::string& fragment) {
        std::string why;
        if (session_->openGivenLink(fragment, &why))
            return true;
        quince_warn(("the link is not a game: " + why).c_str());
        return false;
    }
    void setReducedMotion(bool on) {
        reducedMotion_ = on;
        session_->setReducedMotion(on);
    }
    void setHidden(bool hidden) {
        hidden_ = hidden;
        session_->setHidden(hidden);
    }

    // Every visible button, where it is on the canvas in CSS pixels.
    std::string layout(double pixelRatio) {
        session_->overlay(); // the session's own keys, on a scene a command just loaded
        std::string out = "[";
        const Scene* scene = host_->scene();
        if (!scene)
            return "[]";
        const play::Viewport view = play::Viewport::fit(width_, height_);
        const float ratio = static_cast<float>(pixelRatio > 0 ? pixelRatio : 1);
        bool first = true;
        forEachElement(scene->root(), [&](const DisplayObject& e) {
            if (e.kind() != ElementKind::Button || !e.visible())
                return;
            const auto& button = static_cast<const Button&>(e);
            const Rect r = view.toPixels(e.bounds());
            out += first ? "" : ", ";
            first = false;
            out += "{\"op\": " + json::quote(button.operation()) +
                   ", \"name\": " + json::quote(button.name()) +
                   ", \"caption\": " + json::quote(button.caption) +
                   ", \"x\": " + json::number(r.x / ratio) +
                   ", \"y\": " + json::number(r.y / ratio) +
                   ", \"w\": " + json::number(r.w / ratio) +
                   ", \"h\": " + json::number(r.h / ratio) + "}";
        });
        return out + "]";
    }

    // The scene as assistive technology reads it: what the keyboard reaches,
    // in its order, each with a name and where it is in CSS pixels, and the
    // lines to announce (the note, else the game's texts that say how it
    // stands: whose turn, who won).
    std::string readable(double pixelRatio) {
        const play::Viewport view = play::Viewport::fit(width_, height_);
        const float ratio = static_cast<float>(pixelRatio > 0 ? pixelRatio : 1);
        std::string out = "{\"items\": [";
        bool first = true;
        for (const DisplayObject* e : session_->keyboardOrder()) {
            const bool field = e->kind() == ElementKind::Input;
            const std::string name =
                field ? "Tu intento" : spokenName(static_cast<const Button&>(*e), sceneName());
            const std::string on =
                field || !static_cast<const Button*>(e)->caption.empty() ? "" : whatIsOn(*e);
            const Rect r = view.toPixels(e->bounds());
            out += first ? "" : ", ";
            first = false;
            out += "{\"op\": " +
                   json::quote(field ? std::string() : static_cast<const Button*>(e)->operation()) +
                   ", \"name\": " + json::quote(on.empty() ? name : name + ": " + on) +
                   ", \"field\": " + (field ? "true" : "false") +
                   ", \"x\": " + json::number(r.x / ratio) +
                   ", \"y\": " + json::number(r.y / ratio) +
                   ", \"w\": " + json::number(r.w / ratio) +
                   ", \"h\": " + json::number(r.h / ratio) + "}";
        }
        std::string live = session_->note();
        if (live.empty() && host_->scene()) {
            // The words of every field on show (a turn line, a banner with
            // its message), once each.
            std::vector<const TextLabel*> said;
            for (const Field& f : host_->scene()->fields()) {
                if (!f.element->visible())
                    continue;
                forEachElement(*f.element, [&](const DisplayObject& e) {
                    if (e.kind() != ElementKind::Text || !e.visible())
                        return;
                    const auto* label = static_cast<const TextLabel*>(&e);
                    const std::string& text = label->text();
                    // A count alone says nothing without what it counts.
                    if (text.find_first_not_of("0123456789 ") == std::string::npos ||
                        std::find(said.begin(), said.end(), label) != said.end())
                        return;
                    said.push_back(label);
                    live += (live.empty() ? "" : ". ") + text;
                });
            }
        }
        return out + "], \"live\": " + json::quote(live) + "}";
    }
    bool activate(std::string_view operation) {
        return session_->press(operation) == Host::Press::Done;
    }

private:
    // What a board's cell shows, by the names of the game's fields drawn on
    // it ("circulo", "cruz"): a player who cannot see the board hears what
    // is on each cell.
    std::string whatIsOn(const DisplayObject& cell) const {
        const Rect c = cell.bounds();
        std::vector<std::string> seen;
        for (const Field& f : host_->scene()->fields()) {
            const DisplayObject& e = *f.element;
            const bool drawn = e.look.shape != Shape::None || e.kind() == ElementKind::Image;
            if (&e == &cell || e.kind() == ElementKind::Button || e.kind() == ElementKind::Input ||
                !e.visible() || !drawn)
                continue;
            const Rect r = e.bounds();
            const float x = r.x + r.w / 2, y = r.y + r.h / 2;
            if (x < c.x || x >= c.x + c.w || y < c.y || y >= c.y + c.h ||
                r.w * r.h > c.w * c.h * 1.5f)
                continue;
            std::string word = f.name.substr(0, f.name.find('['));
            std::transform(word.begin(), word.end(), word.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            if (std::find(seen.begin(), seen.end(), word) == seen.end())
                seen.push_back(word);
        }
        std::string out;
        for (const std::string& word : seen)
            out += (out.empty() ? "" : ", ") + word;
        return out;
    }

    // A button's name for a screen reader: its caption, in words where the
    // caption is a sign, or what it stands for on a board.
    static std::string spokenName(const Button& b, std::string_view scene) {
        std::string caption = b.caption;
        std::replace(caption.begin(), caption.end(), '\n', ' ');
        static const std::pair<std::string_view, std::string_view> signs[] = {
            {"\u2039", "Volver al men\u00fa"},
            {"\u2039 Men\u00fa", "Volver al men\u00fa"},
            {"?", "Pista"},
            {"\u2026", "Pista: pensando"},
            {"\u21b6", "Deshacer"},
            {"\u21b7", "Rehacer"},
            {"\u266a s\u00ed", "Sonido: s\u00ed"},
            {"\u266a no", "Sonido: no"}};
        for (const auto& [sign, words] : signs) {
            if (caption == sign)
                return std::string(words);
        }
        if (!caption.empty())
            return caption;
        // Uncaptioned keys are the boards' cells, numbered by their operation.
        const std::string& op = b.operation();
        const auto digits = op.find_first_of("0123456789");
        const std::string number = digits == std::string::npos ? "" : op.substr(digits);
        const std::string stem = op.substr(0, digits);
        if (stem == "circulo" || stem == "cruz")
            return "Casilla " + number;
        if (stem == "apreta" && !number.empty() && scene == "CuLinea")
            return "Columna " + std::to_string(std::stoi(number) + 1);
        if (stem == "apreta" && !number.empty())
            return "Hueco " + number;
        if (stem == "Boton")
            return "Luz " + number;
        const auto next = [&] { return std::to_string(std::stoi(number) + 1); };
        if (stem == "A" && !number.empty())
            return (scene == "Reversi" ? "Casilla " : "Punto ") + next();
        if (stem == "AHor" && !number.empty())
            return "L\u00ednea horizontal " + next();
        if (stem == "AVer" && !number.empty())
            return "L\u00ednea vertical " + next();
        if (stem == "Apreto")
            return "N\u00famero " + number;
        return "Bot\u00f3n " + op;
    }

    // The cues since the last frame, the latest of them heard, as the app
    // plays them; none on a test's simulated clock, or with the sound off.
    void sound() {
        const std::vector<play::Cue> cues = session_->takeCues();
        if (cues.empty() || platform_.simulated || !session_->soundOn())
            return;
        const int rate = quince_audio_rate();
        if (rate <= 0)
            return;
        const std::vector<float> samples = play::cueSamples(cues.back(), rate);
        quince_play_sound(samples.data(), static_cast<int>(samples.size()), rate);
    }

    void begin(bool simulated) {
        runner_.reset();
        session_.reset();
        host_.reset();
        clock_ = std::make_unique<SimulatedClock>();
        platform_.simulated = simulated ? clock_.get() : nullptr;
        platform_.opened.clear();
        host_ = std::make_unique<PageHost>(platform_, sceneTable());
        host_->load(menuScene);
        session_ =
            std::make_unique<play::Session>(*host_, platform_, simulated ? nullptr : &storage_);
        runner_ =
            std::make_unique<ScriptRunner>(*session_, platform_.simulated, platform_.opened, out_);
        // The page is built without a file system: its games are kept in
        // the browser's storage.
        runner_->refuseFiles("the page keeps no files: its games are kept in the browser");
        // A player's searches go to the worker; a test's, on its simulated
        // clock, run where they are asked, as quince-script runs them, so that
        // they give the same game.
        worker_ = nullptr;
        if (!simulated) {
            auto worker = std::make_unique<WorkerRunner>();
            worker_ = worker.get();
            session_->setSearchRunner(std::move(worker));
        }
        // The browser says later how it went, and the page's note with it.
        session_->setSharer([](const std::string& fragment) -> std::string {
            quince_share_link(fragment.c_str());
            return "";
        });
        session_->setReducedMotion(reducedMotion_);
        session_->setHidden(hidden_);
        gate_ = {};
    }

    WebPlatform platform_;
    LocalStorage storage_;
    std::unique_ptr<SimulatedClock> clock_;
    std::unique_ptr<PageHost> host_;
    std::unique_ptr<play::Session> session_;
    std::ostringstream out_;
    std::unique_ptr<ScriptRunner> runner_;
    WorkerRunner* worker_ = nullptr; // the session's, while the clock is real
    std::string result_;
    CanvasRenderer renderer_;
    play::FrameGate gate_;
    bool reducedMotion_ = false;
    bool hidden_ = false;
    int width_ = Scene::width, height_ = Scene::height;
};

Page& page() {
    static Page instance;
    return instance;
}

std::string& scratch() {
    static std::string text;
    return text;
}

} // namespace
} // namespace quince::web

using quince::web::page;
using quince::web::scratch;

extern "C" {

EMSCRIPTEN_KEEPALIVE int quince_frame(int width, int height, int advance, int force) {
    return page().frame(width, height, advance != 0, force != 0) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE double quince_next_wake() {
    return page().nextWake();
}
EMSCRIPTEN_KEEPALIVE void quince_pointer(int kind, float x, float y) {
    page().pointer(kind, x, y);
}
EMSCRIPTEN_KEEPALIVE int quince_key(const char* key, int shift, int ctrl, int repeat) {
    return page().key(key, shift != 0, ctrl != 0, repeat != 0);
}
EMSCRIPTEN_KEEPALIVE void quince_type(const char* text) {
    page().text(text);
}
EMSCRIPTEN_KEEPALIVE int quince_wants_text() {
    return page().wantsText();
}
EMSCRIPTEN_KEEPALIVE const char* quince_command(const char* line) {
    return page().command(line).c_str();
}
EMSCRIPTEN_KEEPALIVE void quince_simulate_clock() {
    page().simulateClock();
}
EMSCRIPTEN_KEEPALIVE const char* quince_scene() {
    scratch() = page().sceneName();
    return scratch().c_str();
}
// The game table's rows with a menu card: scene, operation and caption.
EMSCRIPTEN_KEEPALIVE const char* quince_games() {
    std::string out = "[";
    for (const quince::GameEntry& row : quince::gameTable()) {
        if (row.column == quince::MenuColumn::None)
            continue;
        out += (out.size() > 1 ? ", " : "");
        out += "{\"scene\": " + quince::json::quote(row.scene) +
               ", \"op\": " + quince::json::quote(row.operation) +
               ", \"caption\": " + quince::json::quote(row.caption) + "}";
    }
    scratch() = out + "]";
    return scratch().c_str();
}
EMSCRIPTEN_KEEPALIVE const char* quince_layout(double pixelRatio) {
    scratch() = page().layout(pixelRatio);
    return scratch().c_str();
}

// The searches' worker and the page: the worker answers a request (the same
// module, its page never started), and the page hands the answer on.
EMSCRIPTEN_KEEPALIVE const char* quince_answer(const char* request) {
    std::string why;
    const auto advice = quince::play::answerRequest(request, &why);
    scratch() = advice ? quince::play::writeAdvice(*advice) : "";
    if (!advice)
        quince_warn(("quince: a search could not be made: " + why).c_str());
    return scratch().c_str();
}
EMSCRIPTEN_KEEPALIVE void quince_search_done(int id, const char* answer) {
    page().searchDone(id, answer);
}
EMSCRIPTEN_KEEPALIVE void quince_search_failed(int id) {
    page().searchFailed(id);
}
EMSCRIPTEN_KEEPALIVE const char* quince_overlay() {
    scratch() = page().overlay();
    return scratch().c_str();
}
EMSCRIPTEN_KEEPALIVE void quince_storage_changed(const char* key) {
    page().storageChanged(key);
}
EMSCRIPTEN_KEEPALIVE const char* quince_readable(double pixelRatio) {
    scratch() = page().readable(pixelRatio);
    return scratch().c_str();
}
EMSCRIPTEN_KEEPALIVE int quince_activate(const char* operation) {
    return page().activate(operation) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void quince_set_hidden(int hidden) {
    page().setHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void quince_reduce_motion(int on) {
    page().setReducedMotion(on != 0);
}
// The game of a link the page was opened with; one that is none shows the
// menu, saying so. 1 when it opened.
EMSCRIPTEN_KEEPALIVE int quince_open_link(const char* fragment) {
    return page().openLink(fragment) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void quince_tell(const char* text) {
    page().tell(text);
}
EMSCRIPTEN_KEEPALIVE int quince_back_steps() {
    return page().backSteps();
}
EMSCRIPTEN_KEEPALIVE const char* quince_note() {
    scratch() = page().note();
    return scratch().c_str();
}
// 1 while a search is in flight; 2 once it has run long enough to say so.
EMSCRIPTEN_KEEPALIVE int quince_hovering() {
    return page().hovering() ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE int quince_searching() {
    return page().thinking() ? 2 : page().searching() ? 1 : 0;
}
}
