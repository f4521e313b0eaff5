#include "play/session.hpp"

#include "games/marcas.hpp"
#include "games/menu.hpp"
#include "games/registry.hpp"
#include "games/top_bar.hpp"
#include "play/save_file.hpp"
#include "play/share_link.hpp"
#include "shell/theme.hpp"
#include "shell/utf8.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace quince::play {
namespace {

bool idle(const Entry& e) {
    return e.kind == Entry::Kind::Frame && e.reads.empty();
}

// An input, or a frame that read the clock: neither a hint nor an idle frame,
// which are what two copies of one game may hold otherwise.
bool asPlayed(const Entry& e) {
    return e.kind != Entry::Kind::Hint && !idle(e);
}

// What was played: the inputs and every reading of the clock, in order, and
// where frames that read nothing ran between them (one may change a game, as
// the frame that scores a line does; once is as good as more). Two records of
// a game with the same play are one game. The play here ends before its last
// such frames: the link of a move is made before the frame that follows it.
std::vector<Entry> playOf(const std::vector<Entry>& entries, bool here) {
    std::vector<Entry> play;
    for (const Entry& e : entries) {
        if (e.kind == Entry::Kind::Hint || (idle(e) && !play.empty() && idle(play.back())))
            continue;
        play.push_back(e);
    }
    if (here && !play.empty() && idle(play.back()))
        play.pop_back();
    return play;
}

// The entries of a link that goes on from the game `here`, with here's hints
// put back, each after as much of the play as it followed here.
std::vector<Entry> withHintsOf(const std::vector<Entry>& here, std::vector<Entry> link) {
    std::vector<std::size_t> after;
    std::size_t seen = 0;
    for (const Entry& e : here) {
        if (asPlayed(e))
            ++seen;
        else if (e.kind == Entry::Kind::Hint)
            after.push_back(seen);
    }
    if (after.empty())
        return link;
    std::vector<Entry> merged;
    merged.reserve(link.size() + after.size());
    std::size_t next = 0;
    seen = 0;
    for (Entry& e : link) {
        const bool played = asPlayed(e);
        merged.push_back(std::move(e));
        if (!played)
            continue;
        for (++seen; next < after.size() && after[next] == seen; ++next)
            merged.push_back({Entry::Kind::Hint, false, {}, 0, {}});
    }
    return merged;
}

} // namespace

Session::Session(Host& host, Clock& clock, Storage* storage)
    : host_(host), clock_(clock), storage_(storage), keeper_(storage) {
    if (storage_) {
        if (const auto settings = storage_->read(settingsName))
            soundOn_ = settings->find("sonido 0") == std::string::npos;
        // Damaged records are set aside, never half read: they start afresh.
        std::string why;
        if (!readRecords(&why) && !why.empty())
            storage_->setAside(Records::fileName, why);
    }
    followScene();
}

bool Session::readRecords(std::string* why) {
    const auto text = storage_ ? storage_->read(Records::fileName) : std::nullopt;
    std::optional<Records> read = text ? Records::read(*text, why) : std::nullopt;
    if (read)
        records_ = std::move(*read);
    return read.has_value();
}

// `change` may be made later, on the storage's own thread: it holds what it
// needs, and no reference to this session.
void Session::changeRecords(const std::function<void(Records&)>& change) {
    change(records_);
    storeRecords(change);
}

void Session::storeRecords(const std::function<void(Records&)>& change) {
    if (!storage_)
        return;
    // Made to what is stored when it goes out: another window's records
    // meanwhile are kept, and so is this one's.
    storage_->update(Records::fileName, [change](const std::optional<std::string>& stored) {
        Records records = stored ? Records::read(*stored).value_or(Records{}) : Records{};
        change(records);
        return std::optional<std::string>(records.text());
    });
}

void Session::countTheEnd(const Outcome& outcome) {
    const Scene* scene = host_.scene();
    const Engine* engine = computer_.engine();
    if (!inGame_ || !scene || !scene->game() || !engine)
        return;
    if (std::exchange(resumedEnd_, false)) {
        // Undo took back an end that was counted before the game was
        // resumed; what it left in the records cannot be told from the rest
        // here, so it stands for the round, and this end counts nothing more.
        hintTaken_ = false;
        return;
    }
    Result result;
    result.scene = scene->name();
    result.hinted = std::exchange(hintTaken_, false);
    if (computer_.canPlay()) {
        // The person's result against who played the other side; side 1's
        // where both are people.
        const bool firstIsComputer = computer_.levelOf(1) != Level::Person;
        if (firstIsComputer && computer_.levelOf(2) != Level::Person)
            return; // no one played
        const int person = firstIsComputer ? 2 : 1;
        // A round nobody wins is only played, whoever played it.
        result.twoPlayers = engine->namesWinner();
        result.against = static_cast<int>(computer_.levelOf(3 - person));
        result.winner = outcome.winner == 0 ? 0 : outcome.winner == person ? 1 : 2;
    } else {
        result.score = engine->score(*scene->game());
    }
    const Records::Figures* before = records_.of(result.scene);
    Counted counted{result.scene,
                    before ? std::optional<Records::Figures>(*before) : std::nullopt,
                    {},
                    result.hinted};
    const bool beaten = records_.add(result);
    counted.after = *records_.of(result.scene);
    lastCounted_ = std::move(counted);
    storeRecords([result](Records& records) { records.add(result); });
    if (beaten && !result.hinted)
        showNote(newRecord, noteMs);
}

void Session::setSound(bool on) {
    soundOn_ = on;
    tools_.showSound(on);
    if (storage_)
        storage_->write(settingsName, on ? "sonido 1\n" : "sonido 0\n");
}

// A round that has just ended: a win, a bomb, or a loss (against the
// computer, or a puzzle that cannot go on).
void Session::cueTheEnd() {
    const Scene* scene = host_.scene();
    const Engine* engine = computer_.engine();
    if (!engine || !scene || !scene->game())
        return;
    const Outcome now = engine->outcome(*scene->game());
    if (wasOver_ && !now.over)
        resumedEnd_ = false; // a new round
    if (now.over && !wasOver_) {
        countTheEnd(now);
        const bool opponent = computer_.canPlay();
        const bool computerWon = computer_.levelOf(now.winner) != Level::Person;
        cues_.push_back(now.exploded                  ? Cue::Bomb
                        : computerWon                 ? Cue::Loss
                        : opponent || now.winner == 1 ? Cue::Win
                                                      : Cue::Loss);
    }
    wasOver_ = now.over;
}

void Session::enterScene(Scene& scene) {
    // Every visit begins afresh, history included.
    history_.clear();
    const GameEntry* row = findScene(scene.name());
    const bool leftAGame = inGame_;
    const std::string left = std::exchange(visited_, scene.name());
    // A game made again from itself is a new one ("Nueva"). Where games are
    // kept and moves may be taken back, the game it replaces stays one undo
    // away until the game is left; its save stays until the new game's first
    // move. A new game replaced before any move leaves that as it was.
    const bool again = leftAGame && left == scene.name() && !pendingResume_ && !reloading_;
    if (again && storage_ && row && row->undo) {
        if (keeper_.worthKeeping()) {
            otherGame_ =
                keeper_.lastText(computer_.players()); // the sides are still the old game's
            otherIsNewer_ = false;
        }
    } else if (!std::exchange(swapping_, false)) {
        otherGame_.reset();
    }
    // Each game is told of its own saves' failures.
    saveFailed_ = false;
    // Leaving a game keeps its save, for its card in the menu.
    keeper_.end();
    inGame_ = row && row->column != MenuColumn::None;
    undoAllowed_ = row && row->undo;
    shareAllowed_ = inGame_ && row->share;
    // The computer: its engine, and who plays each side here, as last chosen.
    // A search for the scene that is gone is stopped and dropped.
    computer_.enterScene(scene, row);
    thinkingShown_ = false;
    lastMove_ = nullptr;
    askedUntil_ = 0;
    lastInputAt_ = clock_.peek();
    activeAt_ = lastInputAt_;
    addTools(scene);
    askBeforeNewGame(scene);
    hintTaken_ = false;
    resumedEnd_ = false;
    if (pendingResume_) {
        if (!resumeInto(scene))
            return; // the scene may be gone: it is made afresh
    } else {
        keeper_.begin(scene, inGame_, host_.gameClock().take());
        // A game opened that has a save goes on from where it was left, as
        // its card in the menu says; a new one asked for, or one opened
        // afresh after its save was refused, does not.
        if (inGame_ && !again && !reloading_)
            resumeNext_ = keeper_.take(scene.name());
    }
    if (scene.name() == menuScene) {
        offerResume(scene);
        tools_.addSoundKey(scene, [this] {
            controlPressed_ = true;
            setSound(!soundOn_);
        });
        tools_.showSound(soundOn_);
    }
    if (scene.name() == marcasScene)
        showRecords(scene);
    wasOver_ = gameOver();
    warnDeadEnd();
}

// The screen of records: a line for each game that has any, and the key
// that clears them all, which asks first.
void Session::showRecords(Scene& scene) {
    readRecords(nullptr); // as the file holds them now: another window may have added to them
    DisplayObject* list = nullptr;
    Button* clear = nullptr;
    for (const auto& child : scene.root().children()) {
        if (child->name() == "lista")
            list = child.get();
        else if (child->kind() == ElementKind::Button &&
                 static_cast<Button&>(*child).operation() == clearRecordsOperation)
            clear = static_cast<Button*>(child.get());
    }
    if (!list || !clear)
        return;
    // Every figure of each game where they all fit; else each game's line of
    // the menu card beside its name, which fits every game there is.
    const auto heightOf = [](const std::string& details) {
        return details.find('\n') == std::string::npos ? 80.0f : 108.0f;
    };
    std::vector<std::pair<const GameEntry*, std::string>> shown;
    float whole = 0;
    for (const GameEntry& row : gameTable()) {
        std::string details = records_.details(row.scene);
        if (details.empty())
            continue;
        whole += heightOf(details);
        shown.emplace_back(&row, std::move(details));
    }
    const bool brief = whole > list->rect.h;
    float y = 0;
    for (const auto& [row, details] : shown) {
        const float h = brief ? 60 : heightOf(details);
        auto& line = list->add<DisplayObject>(
            "marca" + std::string(row->scene), Rect{0, y, list->rect.w, h - 8},
            Look{Shape::RoundedBox, theme::surface, 0, theme::corner});
        const float nameWidth = brief ? line.rect.w * 0.42f : line.rect.w - 32;
        theme::addLabel(line, "nombre", {16, brief ? 0.0f : 4.0f, nameWidth, brief ? h - 8 : 34},
                        row->caption, brief ? 24 : 26, theme::text, Align::Left, true);
        const std::string summary = records_.summary(row->scene);
        if (brief)
            theme::addLabel(line, "cifras",
                            {16 + nameWidth, 0, line.rect.w - 32 - nameWidth, h - 8},
                            summary.empty() ? std::string("con pistas") : summary, 20,
                            theme::textMuted, Align::Right);
        else
            theme::addLabel(line, "cifras", {16, 38, line.rect.w - 32, h - 46}, details, 22,
                            theme::textMuted, Align::Left);
        y += h;
    }
    if (y == 0)
        theme::addLabel(*list, "ninguna", {0, 0, list->rect.w, 120},
                        "Aqu\u00ed saldr\u00e1n tus marcas de cada juego", 28, theme::textMuted);
    clear->bind(std::string(clearRecordsOperation), [this] {
        controlPressed_ = true; // no move of any game
        if (records_.empty())
            return;
        if (clock_.peek() >= askedUntil_) {
            askedUntil_ = clock_.peek() + noteMs;
            showNote(askClearRecords, noteMs);
            return;
        }
        askedUntil_ = 0;
        changeRecords([](Records& records) { records.clear(); });
        lastCounted_.reset();
        host_.load(marcasScene);
    });
}

void Session::askBeforeNewGame(Scene& scene) {
    if (!storage_ || undoAllowed_ || !inGame_)
        return;
    Button* again = nullptr;
    for (DisplayObject* e : scene.gameElements()) {
        if (e->name() == "nuevaPartida" && e->kind() == ElementKind::Button)
            again = static_cast<Button*>(e);
    }
    if (!again)
        return;
    again->bind(again->operation(), [this, go = again->action()] {
        const bool underWay = keeper_.worthKeeping() && !gameOver();
        if (underWay && clock_.peek() >= askedUntil_) {
            controlPressed_ = true; // a question, not a move
            askedUntil_ = clock_.peek() + noteMs;
            showNote(askNewGame, noteMs);
            return;
        }
        go();
    });
}

// Each game with a save says so on its card, and the one played last has a
// card of its own at the top. Either opens the game, which goes on from its
// save.
void Session::offerResume(Scene& menu) {
    menuOffers_ = keeper_.offers();
    for (const std::string& scene : menuOffers_.saved) {
        if (const GameEntry* row = findScene(scene))
            markResumable(menu, row->operation);
    }
    // And what each game's records say, as the file holds them now.
    readRecords(nullptr);
    for (const GameEntry& row : gameTable())
        markCard(menu, row.operation, records_.summary(row.scene));
    const GameEntry* row = menuOffers_.last ? findScene(*menuOffers_.last) : nullptr;
    if (!row)
        return;
    addResumeCard(menu, "Seguir: " + std::string(row->caption))
        .bind(std::string(resumeOperation),
              [this, scene = std::string(row->scene)] { host_.load(scene); });
}

// The scene's load reads the clock as the save says, and the rest is played
// once the session sees the scene.
void Session::startResume(SavedGame saved, bool fromStorage) {
    pendingResume_ = std::move(saved);
    pendingFromStorage_ = fromStorage;
    resumeProblem_.clear();
    loadAsSaved(host_, *pendingResume_);
}

bool Session::resumeFrom(std::string_view text, std::string* why) {
    std::optional<SavedGame> saved = Keeper::read(text, why);
    if (!saved)
        return false;
    startResume(std::move(*saved), false);
    followScene();
    if (!resumeProblem_.empty() && why)
        *why = resumeProblem_;
    return resumeProblem_.empty();
}

std::optional<std::string> Session::shareLink(std::string* why) {
    const std::optional<std::string> text = saveText();
    const std::optional<SavedGame> game = text ? readSave(*text) : std::nullopt;
    if (!game || !shareAllowed_) {
        if (why)
            *why = !game ? "there is no game on show to share" : std::string(notShared);
        return std::nullopt;
    }
    SavedGame sent = *game;
    if (const GameEntry* row = findScene(sent.scene); row && row->shareStart) {
        const std::optional<SavedGame> start = startOf(sent);
        if (!start) {
            if (why)
                *why = "the start of this game could not be made again";
            return std::nullopt;
        }
        sent = *start;
    }
    // A long game goes without what was taken back on the way, where the
    // moves left still lead to the same end.
    if (linkOf(sent).size() > shortLink) {
        if (std::optional<SavedGame> shorter = withoutTakenBack(sent))
            sent = std::move(*shorter);
    }
    // Played by turns: on the phone that opens the link, the side that is
    // the other phone here is its own, and the side played here is remote.
    if (computer_.anyRemote()) {
        for (std::int32_t& player : sent.players)
            player = player == remotePlayer ? 0 : player == 0 ? remotePlayer : player;
    }
    return linkOf(sent);
}

void Session::shareGame() {
    const std::optional<std::string> link = shareLink();
    const std::string said = link ? sharer_(*link) : std::string(cannotShare);
    if (!said.empty())
        showNote(said, noteMs);
}

void Session::tell(std::string_view text) {
    showNote(text, noteMs);
}

bool Session::openLink(std::string_view fragment, std::string* why) {
    std::optional<SavedGame> game = gameOfLink(fragment, why);
    if (game) {
        // What a save of it must be, for a scene there is, before anything
        // here changes.
        game = Keeper::read(writeSave(*game), why);
    }
    if (!game)
        return false;
    const GameEntry* row = findScene(game->scene);
    if (!row->share) {
        if (why)
            *why = notShared;
        return false;
    }
    // The game this phone has of that scene is not lost to a link. Its save
    // stays until the link's game changes, as a new game's does; where moves
    // may be taken back it is one undo away meanwhile, or, when the link is
    // an older position of it (sent before the moves made since), one redo.
    // A link that goes on from it needs nothing kept.
    const std::optional<SavedGame> here = [&]() -> std::optional<SavedGame> {
        const std::optional<std::string> text = gameHere(game->scene);
        return text ? Keeper::read(*text, nullptr) : std::nullopt;
    }();
    const std::vector<Entry> played = here ? playOf(here->entries, true) : std::vector<Entry>{};
    const std::vector<Entry> sent = playOf(game->entries, false);
    const auto startsWith = [](const std::vector<Entry>& whole, const std::vector<Entry>& start) {
        return start.size() <= whole.size() &&
               std::equal(start.begin(), start.end(), whole.begin());
    };
    const bool goesOn = here && startsWith(sent, played);
    const bool older = here && sent.size() < played.size() && startsWith(played, sent);
    if (goesOn)
        game->entries = withHintsOf(here->entries, std::move(game->entries));
    const bool replaces = here && !goesOn;
    const bool kept = replaces && row->undo;
    const auto other = std::make_pair(otherGame_, otherIsNewer_);
    if (kept) {
        otherGame_ = writeSave(*here);
        otherIsNewer_ = older;
        swapping_ = true;
    }
    if (replaces)
        keeper_.mayReplace(game->scene);
    // Written at once where nothing is replaced; else at the first change.
    // Whose save it was is the sender's business: a link refused here never
    // sets a stored save aside for it.
    game->visit = 0;
    startResume(std::move(*game), replaces);
    followScene();
    if (resumeProblem_.empty()) {
        if (older && kept)
            showNote(olderLink, noteMs);
        else if (replaces && !kept)
            showNote(earlierKept, noteMs);
        else if (computer_.anyRemote())
            showNote(remotesTurn() ? otherPhonesTurn : yourTurn, noteMs);
        dimControls();
        return true;
    }
    if (why)
        *why = resumeProblem_;
    std::tie(otherGame_, otherIsNewer_) = other;
    swapping_ = false;
    // Not the game it says it is: the fresh game of its scene would look
    // like the friend's, so the menu opens instead, and says why.
    showBadLink();
    return false;
}

// The game as its scene was made, before any input: its load, made again on
// a host of its own with the clock the load read, and the fields it left.
std::optional<SavedGame> Session::startOf(const SavedGame& game) {
    if (game.entries.empty())
        return std::nullopt;
    SimulatedPlatform platform;
    Host scratch(platform, sceneTable());
    loadAsSaved(scratch, game);
    const bool exact = scratch.gameClock().stopPlaying();
    if (!exact || !scratch.scene() || scratch.scene()->name() != game.scene)
        return std::nullopt;
    SavedGame start = game;
    start.entries.resize(1);
    start.state = scratch.scene()->gameState();
    return start;
}

// The moves that stand, as if none had been taken back: a move undone goes
// with everything after it until the undo, and comes back with a redo. Kept
// only when it plays again, on a host of its own, to the same end.
std::optional<SavedGame> Session::withoutTakenBack(const SavedGame& game) {
    SavedGame net = game;
    net.entries.clear();
    std::vector<std::vector<Entry>> takenBack; // the latest last
    for (const Entry& e : game.entries) {
        if (e.kind == Entry::Kind::Undo) {
            for (std::uint32_t k = 0; k < e.count; ++k) {
                const auto step = std::find_if(net.entries.rbegin(), net.entries.rend(),
                                               [](const Entry& x) { return x.step; });
                if (step == net.entries.rend())
                    return std::nullopt; // back past this visit: the game "Nueva" replaced
                const auto from = std::prev(step.base());
                takenBack.emplace_back(from, net.entries.end());
                net.entries.erase(from, net.entries.end());
            }
        } else if (e.kind == Entry::Kind::Redo) {
            for (std::uint32_t k = 0; k < e.count; ++k) {
                if (takenBack.empty())
                    return std::nullopt;
                net.entries.insert(net.entries.end(), takenBack.back().begin(),
                                   takenBack.back().end());
                takenBack.pop_back();
            }
        } else {
            if (e.step)
                takenBack.clear(); // a new move leaves behind what redo would have put forward
            net.entries.push_back(e);
        }
    }
    if (net.entries.size() == game.entries.size() || net.entries.empty())
        return std::nullopt;
    SimulatedPlatform platform;
    Host scratch(platform, sceneTable());
    loadAsSaved(scratch, net);
    std::string why;
    if (!replay(scratch, net, nullptr, why))
        return std::nullopt;
    return net;
}

std::optional<std::string> Session::gameHere(std::string_view scene) {
    followScene();
    if (inGame_ && host_.scene() && host_.scene()->name() == scene && keeper_.worthKeeping())
        return keeper_.lastText(computer_.players());
    return storage_ ? storage_->read(saveName(scene)) : std::nullopt;
}

bool Session::openGivenLink(std::string_view fragment, std::string* why) {
    if (openLink(fragment, why))
        return true;
    showBadLink(); // where it was refused unread, nothing has said so yet
    return false;
}

void Session::showBadLink() {
    followScene();
    if (!host_.scene() || host_.scene()->name() != menuScene) {
        host_.load(menuScene);
        followScene();
    }
    showNote(badLink, noteMs);
}

bool Session::resumeInto(Scene& scene) {
    SavedGame saved = std::move(*pendingResume_);
    pendingResume_.reset();
    // Played again in full, or not at all: a half-restored game is worse
    // than a fresh one.
    std::string why;
    // A hint shown in the round under way counts it apart after the resume
    // too; one shown in a round that ended on the way counted with that
    // round, as it did when it was played, unless undo took the end back.
    bool hinted = false, over = false, countedHinted = false;
    const auto follow = [&](const Entry& e) {
        hinted = hinted || e.kind == Entry::Kind::Hint;
        const bool now = gameOver();
        if (now && !over && e.kind != Entry::Kind::Undo)
            countedHinted = std::exchange(hinted, false);
        else if (!now && over && e.kind == Entry::Kind::Undo)
            hinted = hinted || countedHinted;
        over = now;
    };
    if (!replay(host_, saved, undoAllowed_ ? &history_ : nullptr, why, follow)) {
        resumeProblem_ = why;
        keeper_.refuse(saved, why);
        history_.clear();
        reloadFresh_ = saved.scene;
        return false;
    }
    hintTaken_ = hinted;
    resumedEnd_ = over;
    keeper_.adopt(scene, saved, pendingFromStorage_);
    computer_.takePlayers(scene, saved.players);
    showPlayers();
    dimControls();
    return true;
}

bool Session::swapGames() {
    std::optional<SavedGame> other = otherGame_ ? Keeper::read(*otherGame_, nullptr) : std::nullopt;
    const std::optional<std::string> current = keeper_.lastText(computer_.players());
    std::optional<SavedGame> back = current ? Keeper::read(*current, nullptr) : std::nullopt;
    if (!other || !back) {
        otherGame_.reset(); // not to be had: undo no longer offers it
        dimControls();
        return false;
    }
    otherGame_ = current;
    otherIsNewer_ = !otherIsNewer_;
    swapping_ = true;
    startResume(std::move(*other), false);
    followScene();
    if (!resumeProblem_.empty()) {
        // The other game did not play again: the one on show comes back as it
        // was, and the other is forgotten.
        otherGame_.reset();
        swapping_ = false;
        startResume(std::move(*back), false);
        followScene();
        dimControls();
        return false;
    }
    saveIfChanged(); // what is on show now is the saved game
    dimControls();
    return true;
}

// A position that can no longer be won says so at once, where its engine
// can tell without a search, and again after each move made in it.
void Session::warnDeadEnd() {
    const Scene* scene = host_.scene();
    const Engine* engine = computer_.engine();
    if (!engine || !scene || !scene->game())
        return;
    if (const std::string dead = engine->deadEnd(*scene->game()); !dead.empty())
        showNote(dead, noteMs);
}

bool Session::gameOver() const {
    const Scene* scene = host_.scene();
    const Engine* engine = computer_.engine();
    return engine && scene && scene->game() && engine->outcome(*scene->game()).over;
}

std::optional<std::string> Session::saveText() {
    followScene();
    const Scene* scene = host_.scene();
    if (!scene || !inGame_)
        return std::nullopt;
    return keeper_.text(*scene, computer_.players());
}

// Called after every input and frame: the save is written when it has
// something new, so a crash at any moment loses at most that frame.
void Session::saveIfChanged() {
    const Scene* scene = host_.scene();
    if (!scene || !inGame_)
        return;
    // The player is told once when the game can no longer be kept (a full
    // disk or storage, a visit too long for a save), and again only after a
    // save went in meanwhile.
    const Keeper::Write wrote = keeper_.write(*scene, computer_.players());
    if (wrote == Keeper::Write::Nothing)
        return;
    const bool saved = wrote == Keeper::Write::Done;
    if (!saved && !saveFailed_)
        showNote(cannotSave, noteMs);
    saveFailed_ = !saved;
}

void Session::storageChanged(std::string_view name) {
    followScene();
    const Scene* scene = host_.scene();
    if (!storage_ || !scene)
        return;
    // Made again only when what it tells of changed: every move another tab
    // makes is a change of storage, and the menu would lose its ring to it.
    if (scene->name() == menuScene) {
        if (keeper_.offers() != menuOffers_) {
            host_.load(menuScene);
            followScene();
        }
        return;
    }
    if (!inGame_ || (!name.empty() && name != saveName(scene->name())))
        return;
    if (!saveFailed_ && !keeper_.mayWrite()) {
        showNote(cannotSave, noteMs);
        saveFailed_ = true;
    }
}

std::vector<const DisplayObject*> Session::keyboardOrder() {
    followScene();
    return host_.scene() ? FocusRing::reachable(*host_.scene())
                         : std::vector<const DisplayObject*>{};
}

int Session::backSteps() const {
    const Scene* scene = host_.scene();
    if (!scene || scene->name() == menuScene)
        return 0;
    return rulesShown() ? 2 : 1;
}

std::string Session::note() const {
    return tools_.note();
}

// The keys that are the play layer's, not the game's: a hint where the game
// has an engine that gives them, undo and redo where the game table allows
// them, who plays where the computer can, and the note over the title.
void Session::addTools(Scene& scene) {
    hinted_ = nullptr;
    hintUntil_.reset();
    noteHeld_ = false;
    // What they do is no move of the game's: each says so.
    const auto control = [this](auto action) {
        return [this, action] {
            controlPressed_ = true;
            action();
        };
    };
    Tools::Keys keys;
    if (computer_.givesHints())
        keys.hint = control([this] { showHint(); });
    if (undoAllowed_) {
        keys.undo = control([this] { undo(); });
        keys.redo = control([this] { redo(); });
    }
    if (computer_.canPlay())
        keys.player = control([this] { nextPlayer(); });
    if (shareAllowed_ && sharer_)
        keys.share = control([this] { shareGame(); });
    tools_.enterScene(scene, keys);
    dimControls();
    showPlayers();
}

// Points at the advised button without pressing it, writes the advised text
// into the field where the game takes text, and says what the engine adds.
void Session::showHint() {
    // `?` again while the hint is still being sought takes it back.
    if (computer_.busyWith(SearchRequest::Kind::Hint)) {
        computer_.stop();
        showThinking();
        return;
    }
    startSearch(SearchRequest::Kind::Hint, Level::Dificil);
}

void Session::applyHint(const Advice& advice) {
    // Asked once the round is over, it helps with no round.
    if (!gameOver()) {
        hintTaken_ = true;
        keeper_.hint();
    }
    Scene* scene = host_.scene();
    if (!advice.text.empty())
        changeField(advice.text);
    hinted_ = advice.press && scene ? scene->findButton(*advice.press) : nullptr;
    const std::int64_t now = clock_.peek();
    hintUntil_ = now + hintMs;
    showNote(advice.note, hintMs);
}

void Session::showNote(std::string_view text, std::int64_t ms) {
    tools_.showNote(text, clock_.peek() + ms);
}

bool Session::rulesShown() const {
    const Scene* scene = host_.scene();
    if (!scene)
        return false;
    const Button* toggle = scene->findButton(rulesOperation);
    if (!toggle || !toggle->visible())
        return false;
    const DisplayObject* panel = Tools::rulesPanel(*scene);
    return panel && panel->visible();
}

// Not a step of undo, as a hint is none; but the game changed, and its save
// must say so.
void Session::changeField(std::string_view text) {
    Scene* scene = host_.scene();
    if (!scene)
        return;
    host_.gameClock().take();
    const Snapshot before = capture(*scene);
    if (!host_.setFieldText(text))
        return;
    if (Snapshot after = capture(*scene); after != before)
        keeper_.input({Entry::Kind::Field, false, std::string(text), 0, host_.gameClock().take()},
                      std::move(after));
    saveIfChanged();
}

void Session::showPlayers() {
    tools_.showPlayer(computer_.levelOf(2), computer_.anyRemote());
}

void Session::dimControls() {
    tools_.dim(canUndo(), canRedo());
    // Once the round is over, the game's keys that can do nothing more until
    // a new one look it; they still take a press as ever.
    std::vector<Button*> idle;
    Scene* scene = host_.scene();
    const Engine* engine = computer_.engine();
    if (engine && scene && scene->game() && engine->outcome(*scene->game()).over) {
        for (DisplayObject* e : scene->gameElements()) {
            if (e->kind() != ElementKind::Button)
                continue;
            auto* b = static_cast<Button*>(e);
            if (!b->operation().empty() && engine->restsWhenOver(*scene->game(), b->operation()))
                idle.push_back(b);
        }
    }
    tools_.rest(idle);
}

template <class F> auto Session::recorded(Entry::Kind kind, std::string_view text, F&& input) {
    followScene();
    Scene* scene = host_.scene();
    const std::uint64_t serial = scene ? scene->serial() : 0;
    std::optional<Snapshot> before;
    if (inGame_ && scene)
        before = capture(*scene);
    controlPressed_ = false;
    const std::uint64_t opened = host_.addressesOpened();
    const std::vector<std::int32_t> gameBefore =
        scene ? scene->gameState() : std::vector<std::int32_t>{};
    const bool rulesBefore = rulesShown();
    host_.gameClock().take(); // what was read since the last entry changed nothing
    const std::string entryText(text);
    auto result = input();
    const bool control = std::exchange(controlPressed_, false);
    followScene(); // a press that led to another scene began its history afresh
    scene = host_.scene();
    const bool sameScene = scene && scene->serial() == serial;
    // Opening or closing the rules changes what is shown, and the game's own
    // flag, but no move: it is no step, so that undo takes back a move and a
    // move taken back can still be put forward after a look at the rules.
    const bool rulesToggled = sameScene && rulesShown() != rulesBefore;
    bool stepped = false; // a move, which cues a mark
    // The play layer's own keys record what they do themselves.
    if (before && !control && sameScene) {
        if (Snapshot after = capture(*scene); after != *before) {
            const bool step = undoAllowed_ && !rulesToggled;
            if (step)
                history_.step(std::move(*before));
            // A move in the game undo brought back leaves the new one behind,
            // as any move leaves what redo would have put forward.
            if (step && otherIsNewer_)
                otherGame_.reset();
            Entry entry{kind, step, entryText, 0, host_.gameClock().take()};
            // A paste longer than the field takes is kept as what the field
            // kept, which a save can hold.
            if ((kind == Entry::Kind::Type || kind == Entry::Kind::Field) &&
                entryText.size() > maxTextOfEntry && host_.typingField()) {
                entry.kind = Entry::Kind::Field;
                entry.text = host_.typingField()->text();
            }
            keeper_.input(std::move(entry), std::move(after));
            stepped = step;
            // A press on the game that is no move (the next round, a start
            // afresh) leaves behind the end that was counted before a resume.
            const Engine* engine = computer_.engine();
            if (kind == Entry::Kind::Press && !rulesToggled && engine && !engine->isMove(entryText))
                resumedEnd_ = false;
        }
    }
    if constexpr (std::is_same_v<decltype(result), Host::Press> ||
                  std::is_same_v<decltype(result), bool>) {
        const bool reached = [&] {
            if constexpr (std::is_same_v<decltype(result), Host::Press>)
                return result == Host::Press::Done;
            else
                return result;
        }();
        if (reached && !quietPress_)
            cues_.push_back(stepped ? Cue::Mark : Cue::Tap);
    }
    lastInputAt_ = clock_.peek();
    // A search for the position before is of no use now; one for a position
    // that only looks different (the rules open or shut, a digit typed) goes on.
    if (!sameScene || (scene->gameState() != gameBefore && !rulesToggled))
        moved();
    if (sameScene && scene->gameState() != gameBefore)
        warnDeadEnd();
    // Whether a browser really opens cannot be known; say at least that it was asked.
    if (host_.addressesOpened() != opened)
        showNote("Abriendo el navegador\u2026", noteMs);
    if (!control && hintUntil_)
        hintUntil_ = lastInputAt_; // a move ends the hint at the next frame, at any time
    saveIfChanged();
    // Played by turns from two phones: a move that gives the turn to the
    // other phone, or ends the round, sends it the game.
    if (stepped && !computerPressing_ && sharer_ && computer_.anyRemote() &&
        (remotesTurn() || gameOver()))
        shareGame();
    dimControls();
    return result;
}

Host::Press Session::press(std::string_view operation) {
    followScene();
    const Button* button = host_.scene() ? host_.scene()->findButton(operation) : nullptr;
    if (button && button->visible() && !mayPress(*button))
        return Host::Press::Done; // as on the screen: it does nothing
    return recorded(Entry::Kind::Press, operation, [&] { return host_.press(operation); });
}

bool Session::personMayPress(const Button& button) const {
    const bool othersTurn = computersTurn() || remotesTurn();
    return computerPressing_ || !othersTurn || !computer_.engine()->isMove(button.operation());
}

bool Session::mayPress(const Button& button) {
    if (personMayPress(button))
        return true;
    if (remotesTurn())
        showNote(otherPhonesTurn, noteMs);
    return false;
}

bool Session::remotesTurn() const {
    const Scene* scene = host_.scene();
    return scene && scene->game() && computer_.remoteToMove(*scene->game());
}

// Persona, then each level the engine has, then, where the game can be sent,
// the other side on another phone, then Persona again. A game played by
// turns goes back to one phone.
void Session::nextPlayer() {
    if (computer_.anyRemote()) {
        computer_.setRemote(1, false);
        setPlayer(2, Level::Person);
        return;
    }
    const Level next = computer_.nextChoice(computer_.levelOf(2));
    if (next != Level::Person || !shareAllowed_ || !sharer_) {
        setPlayer(2, next);
        return;
    }
    setPlayer(2, Level::Person);
    computer_.setRemote(2, true);
    showPlayers();
    saveIfChanged();
    // Chosen on the other side's turn: the game goes to them at once.
    if (remotesTurn())
        shareGame();
}

bool Session::computersTurn() const {
    const Scene* scene = host_.scene();
    return scene && scene->game() && computer_.toMove(*scene->game());
}

bool Session::computerDue() {
    return computersTurn() && clock_.peek() - lastInputAt_ >= computerWaitMs;
}

Level Session::player(int side) const {
    return computer_.levelOf(side);
}

bool Session::setPlayer(int side, Level level) {
    followScene();
    const Scene* scene = host_.scene();
    if (!scene || !computer_.setSide(*scene, side, level))
        return false;
    // The computer's time to think starts now, not at the last move.
    lastInputAt_ = clock_.peek();
    moved();
    showPlayers();
    saveIfChanged();
    return true;
}

// Against the computer one undo takes back its reply with the person's move,
// and one redo puts both forward: a person always lands on their turn. The
// save keeps how many steps went, so that playing it again needs no players.
bool Session::takeBack(bool forward) {
    followScene();
    Scene* scene = host_.scene();
    const auto once = [&] { return forward ? history_.redo(*scene) : history_.undo(*scene); };
    std::uint32_t steps = 0;
    if (undoAllowed_ && scene && !(forward ? history_.canRedo() : history_.canUndo()) &&
        otherGame_ && otherIsNewer_ == forward)
        return swapGames();
    if (undoAllowed_ && scene && once()) {
        ++steps;
        while (computersTurn() && once())
            ++steps;
        // The move that ended the round, taken back, takes its result back;
        // put forward again, the round's end counts it again.
        if (!forward && wasOver_ && !gameOver() && lastCounted_ &&
            lastCounted_->scene == scene->name()) {
            changeRecords([counted = *lastCounted_](Records& records) {
                records.takeBack(counted.scene, counted.before ? &*counted.before : nullptr,
                                 counted.after);
            });
            hintTaken_ = hintTaken_ || lastCounted_->hinted;
            lastCounted_.reset();
            resumedEnd_ = false; // taken back here: the redo counts it again
        }
        // An end that undo lands on was counted when it was played; one that
        // redo puts forward counts again, as the undo took it back.
        if (const bool over = gameOver(); !over || !forward)
            wasOver_ = over;
        host_.gameClock().take();
        keeper_.input({forward ? Entry::Kind::Redo : Entry::Kind::Undo, false, {}, steps, {}},
                      capture(*scene));
        // The computer's last press, marked for a moment, is no longer the last.
        lastMove_ = nullptr;
        warnDeadEnd();
    }
    lastInputAt_ = clock_.peek();
    moved();
    saveIfChanged();
    dimControls();
    return steps > 0;
}

std::optional<Advice> Session::hint() {
    followScene();
    const Scene* scene = host_.scene();
    // Where the table offers no hint, none is given by any road to it.
    if (!computer_.givesHints() || !scene || !scene->game())
        return std::nullopt;
    return computer_.engine()->advise(*scene->game(), static_cast<std::uint64_t>(clock_.peek()));
}

void Session::think() {
    if (!computersTurn()) {
        if (computer_.busyWith(SearchRequest::Kind::Move))
            computer_.stop();
        return;
    }
    // One search at a time: a hint asked for meanwhile comes first.
    if (computer_.busy() || clock_.peek() - lastInputAt_ < computerWaitMs)
        return;
    startSearch(SearchRequest::Kind::Move, computer_.levelToMove(*host_.scene()->game()));
}

void Session::moved() {
    computer_.stop();
    showThinking();
}

void Session::setSearchRunner(std::unique_ptr<SearchRunner> runner) {
    computer_.setRunner(std::move(runner));
    showThinking();
}

void Session::startSearch(SearchRequest::Kind kind, Level level) {
    const Scene* scene = host_.scene();
    if (!scene)
        return;
    std::string position;
    if (computer_.needsPosition())
        position = keeper_.text(*scene, computer_.players()).value_or("");
    computer_.start(*scene, kind, level, std::move(position));
    collectAnswer(); // at once where the runner is the caller itself
}

void Session::collectAnswer() {
    if (!computer_.busy())
        return;
    const std::optional<Advice> answer = computer_.take();
    showThinking();
    if (!answer)
        return;
    if (computer_.kind() == SearchRequest::Kind::Hint) {
        applyHint(*answer);
        return;
    }
    if (!answer->press || !computersTurn())
        return;
    Scene* scene = host_.scene();
    const std::string press = *answer->press;
    // What the other side may not see of it (where a bomb goes) is neither
    // marked nor heard.
    const bool secret = computer_.engine()->hidesMove(*scene->game());
    computerPressing_ = true;
    quietPress_ = secret;
    const Host::Press pressed =
        recorded(Entry::Kind::Press, press, [&] { return host_.press(press); });
    computerPressing_ = false;
    quietPress_ = false;
    // Marked only where it went in: not a press the board refused.
    if (pressed == Host::Press::Done && host_.scene() == scene && !secret) {
        lastMove_ = scene->findButton(press);
        lastMoveUntil_ = clock_.peek() + markMs;
    }
}

// A search that is taking a while says so: on `?` for a hint, on the key of
// who plays for the computer's move. Every key still works meanwhile.
void Session::showThinking() {
    const bool on = computer_.thinking();
    if (on == thinkingShown_)
        return;
    thinkingShown_ = on;
    tools_.showThinking(on, computer_.kind() == SearchRequest::Kind::Hint, computer_.levelOf(2));
    if (!on)
        showPlayers();
}

bool Session::setFieldText(std::string_view text) {
    return recorded(Entry::Kind::Field, text, [&] { return host_.setFieldText(text); });
}

bool Session::undo() {
    return takeBack(false);
}

bool Session::redo() {
    return takeBack(true);
}

void Session::followScene() {
    const Scene* scene = host_.scene();
    while ((scene ? scene->serial() : 0) != sceneSerial_) {
        // Whatever was held or ringed belonged to the old scene's tree.
        sceneSerial_ = scene ? scene->serial() : 0;
        held_ = nullptr;
        hovered_ = nullptr;
        ring_.forgetScene();
        if (scene)
            enterScene(*const_cast<Scene*>(scene));
        // A game whose save was refused opens afresh instead; the game left
        // for it was not ended, and its save stays.
        reloading_ = reloadFresh_.has_value();
        if (reloadFresh_)
            host_.load(*std::exchange(reloadFresh_, std::nullopt));
        else if (resumeNext_)
            startResume(std::move(*std::exchange(resumeNext_, std::nullopt)), true);
        scene = host_.scene();
    }
    if (scene)
        ring_.follow(*scene, host_.typingField());
}

void Session::pointerDown(Point p) {
    followScene();
    activeAt_ = clock_.peek();
    ring_.putAway();
    // A note is on top of whatever is under it: a tap on it is for the note.
    noteHeld_ = tools_.onNote(p);
    held_ = !noteHeld_ ? targetAt(p) : nullptr;
}

void Session::pointerUp(Point p) {
    followScene();
    activeAt_ = clock_.peek();
    if (std::exchange(noteHeld_, false)) {
        if (tools_.onNote(p))
            tools_.hideNote();
        return;
    }
    const Button* button = held_;
    held_ = nullptr;
    // Only the visible button on top counts, so one hidden while the finger
    // was down is not pressed.
    if (button && host_.scene() && targetAt(p) == button && mayPress(*button))
        recorded(Entry::Kind::Press, button->operation(), [&] { return host_.press(*button); });
    followScene();
}

void Session::pointerCancel() {
    held_ = nullptr;
    noteHeld_ = false;
}

void Session::pointerHover(Point p) {
    followScene();
    const Scene* scene = host_.scene();
    hovered_ = scene && !tools_.onNote(p) ? scene->buttonAt(p) : nullptr;
}

// The key under a tap; or, on a board whose keys are smaller than a finger
// (44 pixels on a phone 360 across), the nearest key of that board within
// reach of the tap, so that a tap between two lines or two holes is not lost.
// Only where the tap is on the board itself: a banner beside it keeps its
// taps.
const Button* Session::targetAt(Point p) const {
    const Scene* scene = host_.scene();
    if (!scene)
        return nullptr;
    if (const Button* under = scene->buttonAt(p))
        return under;
    const Button* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    forEachElement(scene->root(), [&](const DisplayObject& e) {
        if (e.kind() != ElementKind::Button || !e.visible() || !e.parent() ||
            static_cast<const Button&>(e).operation().empty())
            return;
        const Rect r = e.bounds();
        const float smaller = std::min(r.w, r.h);
        if (smaller >= fingerWidth || !e.parent()->bounds().contains(p))
            return;
        const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.w)});
        const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.h)});
        const float away = std::hypot(dx, dy);
        if (away <= (fingerWidth - smaller) / 2 && away < best) {
            best = away;
            nearest = static_cast<const Button*>(&e);
        }
    });
    return nearest;
}

bool Session::key(Key key, Modifiers modifiers, bool repeat) {
    followScene();
    activeAt_ = clock_.peek();
    swallowSpace_ = false;
    switch (key) {
    case Key::Back:
        if (repeat)
            return true;
        // The rules first, as a phone's back key closes what covers the screen.
        if (rulesShown()) {
            press(rulesOperation);
            break;
        }
        if (host_.scene() && host_.scene()->name() == menuScene)
            return false;
        host_.load(menuScene);
        break;
    case Key::Tab:
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
        if (host_.scene())
            ring_.move(*host_.scene(), key, key == Key::Tab && modifiers.shift);
        break;
    case Key::Space:
    case Key::Enter:
        if (repeat)
            break;
        if (const DisplayObject* ringed = ring_.ringed();
            ringed && ringed->kind() == ElementKind::Button) {
            // The text event that follows a space would type it as well.
            swallowSpace_ = key == Key::Space;
            const auto& button = static_cast<const Button&>(*ringed);
            if (mayPress(button))
                recorded(Entry::Kind::Press, button.operation(),
                         [&] { return host_.press(button); });
        } else if (key == Key::Enter) {
            if (const InputField* field = host_.typingField();
                field && !field->submitOperation.empty())
                press(field->submitOperation);
        }
        break;
    case Key::Backspace:
        recorded(Entry::Kind::Erase, {}, [&] { return host_.backspace(); });
        break;
    case Key::Z:
        // Ctrl+Z, and Ctrl+Shift+Z as many programs take it, to redo.
        if (modifiers.ctrl)
            modifiers.shift ? redo() : undo();
        break;
    case Key::Y:
        if (modifiers.ctrl)
            redo();
        break;
    case Key::U:
    case Key::R:
        // Plain letters belong to the text field where there is one.
        if (!modifiers.ctrl && !wantsText())
            key == Key::U ? undo() : redo();
        break;
    }
    followScene();
    return true;
}

void Session::text(std::string_view utf8) {
    activeAt_ = clock_.peek();
    if (std::exchange(swallowSpace_, false) && utf8 == " ")
        return;
    recorded(Entry::Kind::Type, utf8, [&] { return host_.type(utf8); });
}

void Session::frame() {
    followScene();
    host_.gameClock().take();
    host_.frame();
    if (const Scene* scene = host_.scene(); scene && scene->serial() == sceneSerial_)
        keeper_.frame(*scene, host_.gameClock().take());
    followScene();
    saveIfChanged();
    cueTheEnd();
    dimControls();
    collectAnswer();
    think();
    showThinking();
    const std::int64_t now = clock_.peek();
    if (lastMove_ && now >= lastMoveUntil_)
        lastMove_ = nullptr;
    if (hintUntil_ && now >= *hintUntil_) {
        hinted_ = nullptr;
        hintUntil_.reset();
    }
    if (tools_.noteUntil() && now >= tools_.noteUntil())
        tools_.hideNote();
}

std::optional<std::int64_t> Session::nextWake() {
    std::optional<std::int64_t> wake;
    const auto due = [&](std::int64_t at) { wake = wake ? std::min(*wake, at) : at; };
    const std::int64_t now = clock_.peek();
    if (computer_.busy())
        due(now + 10); // a search in flight: look again soon for its answer
    else if (computersTurn())
        due(lastInputAt_ + computerWaitMs);
    // What is only seen waits, out of sight, for the next frame after it
    // shows: that frame puts away what has run out meanwhile.
    if (hidden_)
        return wake;
    // Nothing blinks for a player who asked for less motion: the caret
    // stays, the hint's ring stays lit until the hint is over. Nor, after a
    // while without a key, for anyone: the caret is lit, once more, then left.
    if (wantsText() && caretBlinks(now))
        due(std::min(now - now % caretBlinkMs + caretBlinkMs, activeAt_ + caretRestMs));
    if (lastMove_)
        due(lastMoveUntil_);
    if (hintUntil_) // the ring pulses until the hint is over
        due(reducedMotion_ ? *hintUntil_
                           : std::min(*hintUntil_, now - now % hintPulseMs + hintPulseMs));
    if (tools_.noteUntil())
        due(tools_.noteUntil());
    return wake;
}

bool Session::caretBlinks(std::int64_t now) const {
    return !reducedMotion_ && now - activeAt_ < caretRestMs;
}

Overlay Session::overlay() {
    followScene();
    const InputField* typing = host_.typingField();
    const std::int64_t now = clock_.peek();
    Overlay o;
    o.held = held_;
    o.hovered = hovered_ && hovered_->visible() && !held_ ? hovered_ : nullptr;
    o.lastMove = lastMove_ && lastMove_->visible() ? lastMove_ : nullptr;
    o.ringed = ring_.ringed();
    o.typing = typing;
    o.caretOn = typing && (!caretBlinks(now) || (now / caretBlinkMs) % 2 == 0);
    o.hinted = hinted_ && hinted_->visible() ? hinted_ : nullptr;
    if (const Scene* scene = host_.scene(); scene && scene->game() && computer_.engine()) {
        for (const DisplayObject* mark : computer_.engine()->winningMarks(*scene->game())) {
            if (mark->visible())
                o.winning.push_back(mark);
        }
    }
    o.hintPulse = reducedMotion_ || (now / hintPulseMs) % 2 == 0;
    return o;
}

} // namespace quince::play
