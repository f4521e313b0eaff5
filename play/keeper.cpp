#include "play/keeper.hpp"

#include "games/registry.hpp"
#include "shell/random.hpp"

#include <algorithm>
#include <functional>
#include <random>

namespace quince::play {
namespace {

// A visit's mark, different in every window and every run.
std::uint64_t newVisit() {
    static std::uint64_t drawn = std::random_device{}() * 0x9E3779B97F4A7C15ULL;
    drawn = RandomSource(drawn + 0x9E3779B97F4A7C15ULL).next();
    return drawn;
}

// The visible button of the game's own bound to `operation`: never one of
// the play layer's keys, which a save has no business pressing.
Button* gameButton(const Scene& scene, std::string_view operation) {
    for (DisplayObject* e : scene.gameElements()) {
        if (e->kind() != ElementKind::Button || !e->visible())
            continue;
        auto* button = static_cast<Button*>(e);
        if (button->operation() == operation)
            return button;
    }
    return nullptr;
}

// One entry, through the host as the session gave it; false when the rules
// do not take it.
bool apply(Host& host, Scene& scene, const Entry& e, History* history) {
    switch (e.kind) {
    case Entry::Kind::Load:
        return false;
    case Entry::Kind::Press: {
        const Button* button = gameButton(scene, e.text);
        return button && host.press(*button);
    }
    case Entry::Kind::Type:
        return host.type(e.text);
    case Entry::Kind::Erase:
        return host.backspace();
    case Entry::Kind::Field:
        return host.setFieldText(e.text);
    case Entry::Kind::Frame:
        host.frame();
        return true;
    case Entry::Kind::Hint:
        return true; // the session follows it: see `replay`'s `each`
    case Entry::Kind::Undo:
    case Entry::Kind::Redo:
        for (std::uint32_t k = 0; k < e.count; ++k) {
            const bool done = history && (e.kind == Entry::Kind::Undo ? history->undo(scene)
                                                                      : history->redo(scene));
            if (!done)
                return false;
        }
        return true;
    }
    return false;
}

} // namespace

void loadAsSaved(Host& host, const SavedGame& saved) {
    host.gameClock().play(saved.entries.empty() ? ClockReads{} : saved.entries.front().reads);
    host.loadScene(saved.scene);
}

bool replay(Host& host, const SavedGame& saved, History* history, std::string& why,
            const std::function<void(const Entry&)>& each) {
    TapedClock& clock = host.gameClock();
    const bool loadExact = clock.stopPlaying();
    Scene* scene = host.scene();
    if (!scene || scene->name() != saved.scene) {
        why = "the saved game's scene could not be made";
        return false;
    }
    if (!loadExact) {
        why = "entry 1: the scene read the clock other than the save says";
        return false;
    }
    const std::uint64_t serial = scene->serial();
    const std::uint64_t opened = host.addressesOpened();
    host.muteAddresses(true);
    bool ok = true;
    for (std::size_t i = 1; i < saved.entries.size() && ok; ++i) {
        const Entry& e = saved.entries[i];
        const auto at = "entry " + std::to_string(i + 1) + ": ";
        std::optional<Snapshot> before;
        if (e.step && history)
            before = capture(*scene);
        clock.play(e.reads);
        const bool taken = apply(host, *scene, e, history);
        const bool exact = clock.stopPlaying();
        if (!host.scene() || host.scene()->serial() != serial) {
            why = at + "it left the game";
            ok = false;
        } else if (!taken) {
            why = at + "the game does not take \"" + std::string(1, static_cast<char>(e.kind)) +
                  ' ' + escapeLine(e.text) + "\" here";
            ok = false;
        } else if (!exact) {
            why = at + "the game read the clock other than the save says";
            ok = false;
        } else if (host.addressesOpened() != opened) {
            why = at + "it opened a web address";
            ok = false;
        } else if (before) {
            history->step(std::move(*before));
        }
        if (ok && each)
            each(e);
    }
    host.muteAddresses(false);
    if (ok && scene->gameState() != saved.state) {
        why = "the game played again does not end where the save says";
        ok = false;
    }
    return ok;
}

std::string Keeper::saveName(std::string_view scene) {
    // Scene names are the game table's, letters and digits: safe in a file name.
    return "partida-" + std::string(scene) + ".txt";
}

void Keeper::begin(const Scene& scene, bool game, ClockReads load) {
    recording_ = game;
    worthKeeping_ = false;
    settling_ = true;
    toldLast_ = false;
    taken_.reset();
    if (!game)
        return;
    scene_ = scene.name();
    visit_ = newVisit();
    writer_.begin(scene.name(), visit_);
    writer_.add({Entry::Kind::Load, false, {}, 0, std::move(load)});
    writtenEntries_ = writer_.entries();
    last_ = capture(scene);
}

void Keeper::adopt(const Scene& scene, const SavedGame& saved, bool fromStorage) {
    recording_ = true;
    worthKeeping_ = true;
    // The replay ran the frames the save holds. A save taken from storage is
    // written again only once the game changes: a second window that only
    // opens a game must not take it from the window playing it.
    settling_ = !fromStorage;
    toldLast_ = fromStorage;
    taken_.reset();
    scene_ = scene.name();
    // A mark of its own, so that another window that resumed the same save
    // cannot take this one's writes for its own.
    visit_ = newVisit();
    writer_.begin(scene.name(), visit_);
    for (const Entry& e : saved.entries)
        writer_.add(e);
    writtenEntries_ = fromStorage ? writer_.entries() : 0;
    writtenPlayers_ = saved.players;
    last_ = capture(scene);
}

void Keeper::input(Entry entry, Snapshot after) {
    if (!recording_)
        return;
    writer_.add(entry);
    last_ = std::move(after);
    settling_ = true;
    worthKeeping_ = true;
}

void Keeper::hint() {
    // Asked for in a game that has a save, it is written as an input is: the
    // player is playing here. A game of no input yet is still not worth it.
    if (recording_)
        writer_.add({Entry::Kind::Hint, false, {}, 0, {}});
}

void Keeper::frame(const Scene& scene, ClockReads reads) {
    if (!recording_)
        return;
    Snapshot now = capture(scene);
    const bool changed = now != last_;
    if (changed || settling_)
        writer_.add({Entry::Kind::Frame, false, {}, 0, std::move(reads)});
    settling_ = changed;
    last_ = std::move(now);
}

std::optional<std::string> Keeper::text(const Scene& scene,
                                        const std::array<std::int32_t, 2>& players) const {
    if (!recording_)
        return std::nullopt;
    return writer_.text(players, scene.gameState());
}

std::optional<std::string> Keeper::lastText(const std::array<std::int32_t, 2>& players) const {
    if (!recording_)
        return std::nullopt;
    return writer_.text(players, last_.game);
}

void Keeper::markLastPlayed(std::string_view scene) {
    if (storage_)
        storage_->write(lastPlayedName, std::string(scene) + "\n");
}

Keeper::Write Keeper::write(const Scene& scene, const std::array<std::int32_t, 2>& players) {
    if (!storage_ || !recording_ || !worthKeeping_ ||
        (writer_.entries() == writtenEntries_ && players == writtenPlayers_))
        return Write::Nothing;
    writtenEntries_ = writer_.entries();
    writtenPlayers_ = players;
    // A save the reader would not take is no save: the one before stays.
    if (!writer_.readable() || writer_.size() > Storage::maxText)
        return Write::Failed;
    const std::string text = writer_.text(players, scene.gameState());
    if (text.size() > Storage::maxText)
        return Write::Failed;
    // Whatever is stored under this visit's mark is this session's, whether
    // this write goes in or not.
    drawn_.insert(visit_);
    if (!storage_->writeOver(saveName(scene_), text, ours()))
        return Write::Failed;
    if (!std::exchange(toldLast_, true))
        markLastPlayed(scene_);
    return Write::Done;
}

Storage::MayReplace Keeper::ours() const {
    return [drawn = drawn_, taken = takenTexts_](const std::optional<std::string>& stored) {
        if (!stored)
            return true;
        const std::optional<SaveHead> head = saveHead(*stored);
        return head && (drawn.count(head->visit) > 0 ||
                        taken.count(std::hash<std::string_view>{}(*stored)) > 0);
    };
}

bool Keeper::mayWrite() {
    return !storage_ || !recording_ || ours()(storage_->read(saveName(scene_)));
}

std::optional<SavedGame> Keeper::read(std::string_view text, std::string* why) {
    std::optional<SavedGame> saved = readSave(text, why);
    if (!saved)
        return std::nullopt;
    if (const GameEntry* row = findScene(saved->scene); !row || row->column == MenuColumn::None) {
        if (why)
            *why = "no game is called \"" + saved->scene + "\"";
        return std::nullopt;
    }
    return saved;
}

namespace {

std::size_t hashOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
}

// The stored text is still this very one.
Storage::MayReplace stillThe(std::size_t hash) {
    return [hash](const std::optional<std::string>& stored) {
        return stored && hashOf(*stored) == hash;
    };
}

} // namespace

// The one save of earlier versions becomes its game's own, once a run: copied
// under the game's name, and removed only once the copy is there. One this
// version cannot read (of the version before, damaged) goes aside, and is
// said; one whose game has a save of its own already is older than it, and
// goes as a save written over goes.
void Keeper::takeOverShared() {
    if (!storage_ || std::exchange(sharedLooked_, true))
        return;
    const std::optional<std::string> text = storage_->read(sharedSaveName);
    if (!text)
        return;
    std::string why;
    const std::optional<SavedGame> saved = read(*text, &why);
    if (!saved) {
        storage_->setAsideIf(sharedSaveName, why, stillThe(hashOf(*text)));
        return;
    }
    const std::string own = saveName(saved->scene);
    const bool hadLast = storage_->readStart(lastPlayedName, Storage::startBytes).has_value();
    if (!storage_->readStart(own, Storage::startBytes)) {
        const auto none = [](const std::optional<std::string>& stored) { return !stored; };
        storage_->writeOver(own, *text, none);
        storage_->flush();
        if (storage_->read(own) != text)
            return; // not copied (the storage full): kept where it is
    }
    storage_->remove(sharedSaveName);
    if (!hadLast)
        markLastPlayed(saved->scene);
}

Keeper::Offers Keeper::offers() {
    Offers offers;
    if (!storage_)
        return offers;
    takeOverShared();
    for (const GameEntry& row : gameTable()) {
        if (row.column == MenuColumn::None)
            continue;
        const std::optional<std::string> start =
            storage_->readStart(saveName(row.scene), Storage::startBytes);
        const std::optional<SaveHead> head = start ? saveHead(*start) : std::nullopt;
        if (head && head->scene == row.scene)
            offers.saved.emplace_back(row.scene);
    }
    if (const std::optional<std::string> text =
            storage_->readStart(lastPlayedName, Storage::startBytes)) {
        const std::string name = text->substr(0, text->find('\n'));
        if (std::find(offers.saved.begin(), offers.saved.end(), name) != offers.saved.end())
            offers.last = name;
    }
    return offers;
}

std::optional<SavedGame> Keeper::take(std::string_view scene) {
    if (!storage_)
        return std::nullopt;
    takeOverShared();
    const std::string name = saveName(scene);
    const std::optional<std::string> text = storage_->read(name);
    if (!text)
        return std::nullopt;
    std::string why;
    std::optional<SavedGame> saved = read(*text, &why);
    if (saved && saved->scene != scene) {
        why = "it is a save of " + saved->scene + ", not of " + std::string(scene);
        saved.reset();
    }
    // Taken either way: a damaged text that could not be set aside (the
    // storage full) is this session's to write over once there is room.
    const std::size_t hash = hashOf(*text);
    takenTexts_.insert(hash);
    if (!saved) {
        storage_->setAsideIf(name, why, stillThe(hash));
        return std::nullopt;
    }
    taken_ = saved->visit;
    takenHash_ = hash;
    markLastPlayed(scene);
    return saved;
}

void Keeper::mayReplace(std::string_view scene) {
    if (!storage_)
        return;
    if (const std::optional<std::string> text = storage_->read(saveName(scene)))
        takenTexts_.insert(hashOf(*text));
}

void Keeper::refuse(const SavedGame& saved, std::string_view why) {
    recording_ = false;
    // Only the stored save that was tried goes aside: not this session's game
    // when a save from elsewhere (a script's file) is refused, nor one another
    // window wrote meanwhile.
    if (!storage_ || std::exchange(taken_, std::nullopt) != saved.visit)
        return;
    storage_->setAsideIf(saveName(saved.scene), why, stillThe(takenHash_));
}

} // namespace quince::play
