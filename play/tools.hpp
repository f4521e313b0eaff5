#pragma once

#include "games/engine.hpp"
#include "shell/scene.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quince::play {

// What the play layer adds to a screen of its own: the keys in the top bar (a
// hint, undo and redo, who plays the second side), the sound key in the menu,
// and the note over the screen's title. Each key does what it is given; this
// room only lays them out and says by their looks what they can do.
class Tools {
public:
    // The operations its keys are bound to.
    static constexpr std::string_view hintOperation = "Pista";
    static constexpr std::string_view undoOperation = "Deshacer";
    static constexpr std::string_view redoOperation = "Rehacer";
    static constexpr std::string_view playerOperation = "Jugador2";
    static constexpr std::string_view soundOperation = "Sonido";
    static constexpr std::string_view shareOperation = "Compartir";

    struct Keys {
        std::function<void()> hint, undo, redo; // none: the game has no such key
        std::function<void()> player;           // who plays the second side, to the next choice
        std::function<void()> share;            // the game sent as a link
    };
    // A new screen: the keys it has, in the top bar, and the note, hidden.
    // The keys of the screen before are gone with it.
    void enterScene(Scene& scene, const Keys& keys);
    // The menu's key that turns the sounds on and off.
    void addSoundKey(Scene& menu, std::function<void()> toggle);

    // How the keys look: undo and redo dimmed when there is nothing to take
    // back or put forward; the sound key as it is set; the player key as who
    // plays the second side; and, while a search has taken a while, `?` or
    // the player key saying so.
    void dim(bool canUndo, bool canRedo);
    // The game's own keys that can do nothing now, dimmed the same way; the
    // others it dimmed are lit again as they were.
    void rest(const std::vector<Button*>& idle);
    void showSound(bool on);
    // The game's rules panel, or none in a scene without rules.
    static DisplayObject* rulesPanel(const Scene& scene);
    void showPlayer(Level second, bool twoPhones = false);
    void showThinking(bool on, bool forHint, Level second);

    // The note over the title: `text` until `until`, on one line, in smaller
    // letters when long. A tap on it only puts it away.
    void showNote(std::string_view text, std::int64_t until);
    void hideNote();
    bool onNote(Point p) const;
    // What it says while it shows, and until when.
    std::string note() const;
    std::int64_t noteUntil() const { return noteUntil_; }

private:
    Button* hint_ = nullptr;
    Button* undo_ = nullptr;
    Button* redo_ = nullptr;
    Button* player_ = nullptr;
    Button* sound_ = nullptr;
    DisplayObject* noteBox_ = nullptr;
    TextLabel* noteText_ = nullptr;
    std::int64_t noteUntil_ = 0;
    struct Lit {
        Colour look, caption;
    };
    std::map<Button*, Lit> resting_; // and how each looked before
};

// The names a player meets on the key of who plays.
std::string_view levelName(Level level);

} // namespace quince::play
