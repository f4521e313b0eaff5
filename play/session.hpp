#pragma once

#include "games/engine.hpp"
#include "play/computer.hpp"
#include "play/focus_ring.hpp"
#include "play/history.hpp"
#include "play/keeper.hpp"
#include "play/keys.hpp"
#include "play/records.hpp"
#include "play/save_file.hpp"
#include "play/search.hpp"
#include "play/storage.hpp"
#include "play/tools.hpp"
#include "shell/host.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quince::play {

// What a front end may play a short sound for.
enum class Cue { Tap, Mark, Win, Bomb, Loss };

// What a front end draws on top of the scene's own elements.
struct Overlay {
    const Button* held = nullptr;     // under a finger that has not lifted yet
    const Button* hovered = nullptr;  // under a mouse, no button down
    const Button* lastMove = nullptr; // the computer's last press, for a moment
    // The keyboard's focus, once a key has moved it: a button, or the text
    // field when typing has the keyboard.
    const DisplayObject* ringed = nullptr;
    const InputField* typing = nullptr;
    bool caretOn = false;
    const Button* hinted = nullptr; // the press a hint advises, for a moment
    bool hintPulse = false;         // its ring's beat
    // The marks of the line that won the round on show, end to end.
    std::vector<const DisplayObject*> winning{};
};

// One player's session at one window or page: every front end hands it raw
// pointer and key events, in design units, and draws what it says. The rules of
// touch and keyboard live here once, so the app and the page cannot differ.
class Session {
public:
    static constexpr std::int64_t caretBlinkMs = 500;
    // After this long without a key or a touch the caret stops blinking and
    // stays lit, so that a field left open costs nothing until the next key.
    static constexpr std::int64_t caretRestMs = 10'000;

    // Without storage nothing is saved and the menu offers nothing to resume.
    Session(Host& host, Clock& clock, Storage* storage = nullptr);

    // A press counts where it ends on the button it began on, as on a phone.
    void pointerDown(Point p);
    void pointerUp(Point p);
    void pointerCancel();
    // A mouse that moves without a button down: the key under it looks so,
    // until it leaves (a point off the screen) or a new screen comes.
    void pointerHover(Point p);
    // A finger's width on the narrowest phone: 44 pixels of 360, in design units.
    static constexpr float fingerWidth = 44.0f * Scene::width / 360.0f;

    // False when the player asked to leave the app (back, from the menu).
    bool key(Key key, Modifiers modifiers = {}, bool repeat = false);
    // Typed or pasted text, for the field that takes the keyboard.
    void text(std::string_view utf8);

    // One frame of the game.
    void frame();
    // When the picture next changes by itself (the caret's blink), or none:
    // then nothing is due until input arrives.
    std::optional<std::int64_t> nextWake();
    // A hidden or minimised window, or a page in a tab not on show: no one
    // sees what blinks or fades, so only the game's own business (the
    // computer's press) is due until it shows again.
    void setHidden(bool hidden) { hidden_ = hidden; }

    Overlay overlay();
    // A player who asked for less motion (the system's setting): nothing
    // blinks, neither the caret nor the hint's ring.
    void setReducedMotion(bool on) { reducedMotion_ = on; }
    bool reducedMotion() const { return reducedMotion_; }
    // True while a visible field takes typing, so that a phone shows its keyboard.
    bool wantsText() const { return host_.typingField() != nullptr; }
    // And what it takes are digits, for which a phone has its number pad.
    bool wantsDigits() const { return host_.typingField() && host_.typingField()->digits; }

    // What a script does, through the same door as a finger, so that undo
    // sees it: press the first visible button bound to an operation, and
    // replace the text of the visible field.
    Host::Press press(std::string_view operation);
    bool setFieldText(std::string_view text);

    // Undo and redo of the steps of this visit, where the game table allows them.
    bool undoAllowed() const { return undoAllowed_; }
    bool undo();
    bool redo();
    // Past the first step lies the game that "Nueva" replaced, where games
    // are kept; past the last, the new one again.
    bool canUndo() const { return history_.canUndo() || (otherGame_ && !otherIsNewer_); }
    bool canRedo() const { return history_.canRedo() || (otherGame_ && otherIsNewer_); }
    const History& history() const { return history_; }

    Host& host() { return host_; }

    // The game on show as a save file would hold it; none in the menu.
    std::optional<std::string> saveText();
    // Opens the game of a save file as it was, undo history and all, as the
    // menu's card does, by playing it again; false with the reason when the
    // text is damaged or the rules do not take what it says, and then the
    // game opens afresh.
    bool resumeFrom(std::string_view text, std::string* why);
    // The game on show as a link's fragment, the same game its save is; none
    // with the reason in the menu, or in a game that is not shared.
    std::optional<std::string> shareLink(std::string* why = nullptr);
    // How a front end hands a link on (the app copies it, the page opens the
    // phone's share sheet), for the rules panel's key `shareOperation`; it
    // gives what the note then says. Without one the key is not offered.
    using Sharer = std::function<std::string(const std::string& fragment)>;
    void setSharer(Sharer sharer) { sharer_ = std::move(sharer); }
    static constexpr std::string_view shareOperation = Tools::shareOperation;
    // Opens the game of a link as `resumeFrom` opens a save's. False with the
    // reason when the link is none: nothing changes then. A link the rules
    // refuse on its replay opens the menu, which says so (`badLink`).
    bool openLink(std::string_view fragment, std::string* why);
    static constexpr std::string_view badLink = "Este enlace no es una partida v\u00e1lida";
    // What a front end does with a link handed to it: opens its game, or
    // shows the menu saying the link is none (false, with the reason).
    bool openGivenLink(std::string_view fragment, std::string* why);
    void showBadLink();
    static constexpr std::string_view notShared =
        "this game is not shared: its link would tell what one side hides";
    // Played by turns from two phones, what the note says of whose turn it is.
    static constexpr std::string_view yourTurn = "Te toca a ti";
    static constexpr std::string_view otherPhonesTurn = "Le toca al otro tel\u00e9fono";
    // The side to move is played on the other phone.
    bool remotesTurn() const;
    // A link opened over another game of its scene, where moves are not
    // taken back: that game's save stays until this one changes.
    static constexpr std::string_view earlierKept =
        "Tu partida de antes sigue guardada hasta que juegues";
    static constexpr std::string_view cannotShare = "No se pudo compartir la partida";
    // A note from the front end (how sending a link went, once it knows).
    void tell(std::string_view text);
    // A link of a position this phone's game has gone on from since.
    static constexpr std::string_view olderLink =
        "Enlace de una jugada anterior: \u21b7 vuelve a la \u00faltima";

    // Another window (a tab of the same page) changed what storage holds
    // under `name` (empty: anything). The menu shows the games saved now, and
    // a game whose save another window took says at once that it can no
    // longer be saved here, rather than at its next move.
    void storageChanged(std::string_view name);
    // What a keyboard reaches, in the order its ring goes: the visible
    // buttons and the text field, rows from the top, left to right.
    std::vector<const DisplayObject*> keyboardOrder();
    // How many steps back lead out of the app: none from the menu, one from
    // a game, two while its rules are open (back closes them first). A page
    // keeps as many history entries, for the back gesture.
    int backSteps() const;
    // The player's records of every game, as kept between runs.
    const Records& records() const { return records_; }
    static constexpr std::string_view newRecord = "\u00a1Nueva marca!";
    static constexpr std::string_view askClearRecords =
        "\u00bfBorrar todas las marcas? Toca otra vez";
    // What the note over the screen's title says while it shows ("" when hidden).
    std::string note() const;

    // The computer as a player: side 1 (who moves first when the scene opens)
    // or 2, at a level; Level::Person gives the side back to a person. False,
    // with nothing changed, in a scene the computer cannot play or for a level
    // its engine does not have. The choice holds for the rest of the run.
    bool setPlayer(int side, Level level);
    Level player(int side) const;
    // The side whose press is due is the computer's.
    bool computersTurn() const;
    // And its time to think is up: the next frame asks the engine for a press.
    bool computerDue();
    // The computer can play a side in this scene.
    bool canPlay() const { return computer_.canPlay(); }
    // Where the computer's searches and the hints of `?` run: by default in
    // the frame or press that asks for them, which keeps scripts and tests to
    // one thread; a front end gives a runner beside its frames (a thread, a
    // worker), so that no frame and no key waits for a search.
    void setSearchRunner(std::unique_ptr<SearchRunner> runner);
    // A search is in flight (its answer not taken yet).
    bool searching() const { return computer_.busy(); }
    // It has been running for thinkingMs or more, and the screen says so.
    bool thinking() const { return thinkingShown_; }
    // What the game's engine advises the side to move, here and now; none
    // without an engine.
    std::optional<Advice> hint();

    // The sounds due since the last call, and whether the player wants them
    // (a key in the menu, kept between runs).
    std::vector<Cue> takeCues() { return std::exchange(cues_, {}); }
    bool soundOn() const { return soundOn_; }
    void setSound(bool on);

    // The computer waits this long after the last input before its press, and
    // its press stays marked this long, so that a person sees what it did.
    static constexpr std::int64_t computerWaitMs = 500;
    static constexpr std::int64_t markMs = 1000;
    // A search that takes longer than this says so on screen.
    static constexpr std::int64_t thinkingMs = Computer::thinkingMs;
    // A hint's ring pulses this long, at this beat.
    static constexpr std::int64_t hintMs = 3000;
    static constexpr std::int64_t hintPulseMs = 250;
    // A note from the app stays this long.
    static constexpr std::int64_t noteMs = 2000;

    static std::string saveName(std::string_view scene) { return Keeper::saveName(scene); }
    static constexpr std::string_view cannotSave = "No se pudo guardar la partida";
    // What "Nueva" says first in a game without undo, where the game it
    // replaces could not be brought back.
    static constexpr std::string_view askNewGame =
        "\u00bfOtra partida? Toca \u00abNueva\u00bb otra vez";
    static constexpr std::string_view settingsName = "ajustes.txt";
    static constexpr std::string_view soundOperation = Tools::soundOperation;
    static constexpr std::string_view resumeOperation = "Seguir";

    // The names of the buttons the session adds to a scene that allows undo.
    static constexpr std::string_view undoOperation = Tools::undoOperation;
    static constexpr std::string_view redoOperation = Tools::redoOperation;
    static constexpr std::string_view hintOperation = Tools::hintOperation;
    // The games' own toggle between the board and their rules.
    static constexpr std::string_view rulesOperation = "Informacion";
    // The top-bar control that says and changes who plays side 2.
    static constexpr std::string_view playerOperation = Tools::playerOperation;

private:
    // Forgets whatever belonged to a scene that is gone.
    void followScene();
    void enterScene(Scene& scene);
    void addTools(Scene& scene);
    // The game's field set by the play layer (a hint's code), as a script's
    // field command would.
    void changeField(std::string_view text);
    void showHint();
    void shareGame();
    void showNote(std::string_view text, std::int64_t ms);
    bool caretBlinks(std::int64_t now) const;
    bool rulesShown() const;
    void offerResume(Scene& menu);
    void startResume(SavedGame saved, bool fromStorage);
    // Trades the game on show for the one "Nueva" replaced, or back.
    bool swapGames();
    // "Nueva" in a game without undo asks first, while a game is under way.
    void askBeforeNewGame(Scene& scene);
    bool resumeInto(Scene& scene);
    void saveIfChanged();
    const Button* targetAt(Point p) const;
    // The round on show has ended, as its engine judges.
    bool gameOver() const;
    void warnDeadEnd();
    // Runs an input and keeps the state before it as a step when it changed
    // the game, and the input as an entry of its save.
    template <class F> auto recorded(Entry::Kind kind, std::string_view text, F&& input);
    void dimControls();
    void showPlayers();
    // Asks the engine for the computer's press when it is due, and presses it.
    void think();
    // The position moved on: a search still running for the old one is
    // stopped, and whatever it would have said is dropped.
    void moved();
    void startSearch(SearchRequest::Kind kind, Level level);
    // The answer of the search in flight, once it is there and still wanted.
    void collectAnswer();
    void applyHint(const Advice& advice);
    void showThinking();
    // A person's press on the board while the computer is to move does nothing.
    bool personMayPress(const Button& button) const;
    // And, where it may not because the other phone is to move, says so.
    bool mayPress(const Button& button);
    void nextPlayer();
    static std::optional<SavedGame> startOf(const SavedGame& game);
    static std::optional<SavedGame> withoutTakenBack(const SavedGame& game);
    // This phone's game of a scene, as its save holds it, or none.
    std::optional<std::string> gameHere(std::string_view scene);
    bool takeBack(bool forward);
    void cueTheEnd();
    // A round or game that has just ended, counted into the records.
    void countTheEnd(const Outcome& outcome);
    void showRecords(Scene& scene);
    // Brings the records' file up to what `change` makes of it, and this
    // session's view with it.
    void changeRecords(const std::function<void(Records&)>& change);
    // The same change made to the file alone.
    void storeRecords(const std::function<void(Records&)>& change);
    // This session's view taken from the file; false (the reason in `why`
    // where it is damaged) when it holds none.
    bool readRecords(std::string* why);

    Host& host_;
    Clock& clock_;
    std::uint64_t sceneSerial_ = 0;
    Storage* storage_;
    History history_;
    bool inGame_ = false;
    bool undoAllowed_ = false;
    bool saveFailed_ = false; // the last write did not go in, and the player was told
    Keeper keeper_;
    std::optional<SavedGame> pendingResume_; // to be played again in the scene being loaded
    bool pendingFromStorage_ = false;        // and it is the one in storage
    std::optional<SavedGame> resumeNext_;    // the save of a game just opened, to go on with
    std::string visited_;                    // the scene entered last
    // The game "Nueva" replaced (or, once undo brought it back, the new one),
    // as a save, until the game is left.
    std::optional<std::string> otherGame_;
    bool otherIsNewer_ = false;
    bool swapping_ = false;
    std::int64_t askedUntil_ = 0; // "Nueva" pressed once, and asked about
    Keeper::Offers menuOffers_;   // what the menu on show tells of
    std::string resumeProblem_;
    std::optional<std::string> reloadFresh_; // a scene whose resume failed, to be made anew
    bool reloading_ = false;                 // and it is being made
    bool controlPressed_ = false;            // the input was undo or redo, not a move
    Computer computer_{clock_};
    bool computerPressing_ = false;
    bool quietPress_ = false; // the computer's press is one the other side may not see
    std::int64_t lastInputAt_ = 0;
    std::int64_t activeAt_ = 0; // the last key or touch, of any kind
    bool hidden_ = false;
    bool thinkingShown_ = false;
    const Button* lastMove_ = nullptr;
    std::int64_t lastMoveUntil_ = 0;
    const Button* hinted_ = nullptr;
    std::optional<std::int64_t> hintUntil_; // while a hint shows
    Tools tools_;
    bool noteHeld_ = false; // the finger that is down came down on the note
    std::vector<Cue> cues_;
    bool soundOn_ = true;
    Records records_;
    // The last result counted, and the figures of its game before and after
    // it, for an undo of the move that ended it; that brings back its hint too.
    struct Counted {
        std::string scene;
        std::optional<Records::Figures> before;
        Records::Figures after;
        bool hinted = false;
    };
    std::optional<Counted> lastCounted_;
    bool hintTaken_ = false;    // since the round began
    bool resumedEnd_ = false;   // the round on show ended, and was counted, before a resume
    bool shareAllowed_ = false; // the game table lets this game be sent as a link
    Sharer sharer_;
    bool wasOver_ = false; // the round had ended at the last look
    const Button* held_ = nullptr;
    const Button* hovered_ = nullptr;
    FocusRing ring_;
    bool swallowSpace_ = false;
    bool reducedMotion_ = false;
};

} // namespace quince::play
