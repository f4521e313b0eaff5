// Saving the game on show and coming back to it: the file's format, what a
// damaged file does, and the session's part (when it writes, when it deletes,
// the menu's card).

#include "committed_script.hpp"
#include "scene_fixture.hpp"
#include "signed_text.hpp"

#include "play/save_file.hpp"
#include "play/session.hpp"
#include "play/storage.hpp"
#include "script/script.hpp"

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

namespace quince::testing {
namespace {

using play::SavedGame;
using play::Snapshot;

// What the browser's local storage or a folder would do, in memory.
struct MemoryStorage : play::Storage {
    std::optional<std::string> read(std::string_view name) override {
        const auto it = texts.find(std::string(name));
        return it == texts.end() ? std::nullopt : std::optional(it->second);
    }
    bool write(std::string_view name, std::string_view text) override {
        texts[std::string(name)] = text;
        ++writes;
        return true;
    }
    void remove(std::string_view name) override { texts.erase(std::string(name)); }
    void setAside(std::string_view name, std::string_view why) override {
        const auto it = texts.find(std::string(name));
        if (it != texts.end()) {
            texts[std::string(name) + ".bad"] = it->second;
            texts.erase(it);
        }
        setAsideWhy = why;
    }
    std::map<std::string, std::string> texts;
    std::string setAsideWhy;
    int writes = 0;
};

SavedGame sample() {
    using K = play::Entry::Kind;
    SavedGame g;
    g.scene = "Camaleon";
    g.visit = 0xfedcba9876543210ULL;
    g.players = {0, 3};
    g.entries = {
        {K::Load, false, {}, 0, {{1'700'000'000'000, 1}}},
        {K::Frame, false, {}, 0, {}},
        {K::Type, true, "a\\b\nc\rd", 0, {{1'700'000'000'000, 3}, {-5, 1}}},
        {K::Erase, true, {}, 0, {{std::numeric_limits<std::int64_t>::max(), 65'536}}},
        {K::Field, false, "", 0, {{std::numeric_limits<std::int64_t>::min(), 2}}},
        {K::Press, true, "Generar", 0, {}},
        {K::Hint, false, {}, 0, {}},
        {K::Undo, false, {}, 2, {}},
        {K::Redo, false, {}, 1, {}},
    };
    g.state = {1, -2147483647 - 1, 2147483647, 0};
    return g;
}

TEST(SaveFile, WhatIsWrittenIsReadBackExactly) {
    const SavedGame g = sample();
    const std::string text = play::writeSave(g);
    std::string why;
    const auto back = play::readSave(text, &why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, g);
    EXPECT_EQ(text.substr(0, 14), "quince-save 2\n") << "a person can see what the file is";
    // Written as it grows, the text is the same as written at once.
    play::SaveWriter writer;
    writer.begin(g.scene, g.visit);
    for (const play::Entry& e : g.entries)
        writer.add(e);
    EXPECT_EQ(writer.text(g.players, g.state), text);
}

TEST(SaveFile, DamageOfAnyKindIsRefusedWithAReason) {
    const std::string good = play::writeSave(sample());
    const auto edited = [&](std::string_view from, std::string_view to) {
        std::string t = good;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    std::vector<std::pair<std::string, std::string>> damaged{
        {"empty", ""},
        {"another program's file", "hello\n"},
        {"a byte changed", edited("Camaleon", "CamaleXn")},
        {"more after the checksum", good + "x\n"},
    };
    // Only this version's own header: an older or a later one, whose fields
    // may mean something else, is none of ours, checksum or not.
    for (const char* header : {"quince-save 1", "quince-save 3", "quince-save 20", "quince-save 2 ",
                               "quince-save", "Quince-save 2"}) {
        damaged.push_back(
            {std::string("the header ") + header, signedAgain(header + good.substr(13))});
    }
    // More entries than the reader takes, each well formed.
    {
        std::string many = good;
        std::string frames;
        for (std::size_t k = 0; k < play::maxEntries; ++k)
            frames += "f -\n";
        many.insert(many.find("players"), frames);
        damaged.push_back({"more entries than a save holds", signedAgain(many)});
    }
    // Cut short anywhere, as a crash during a write (without the rename) would.
    for (std::size_t n = 1; n < good.size(); n += 7)
        damaged.push_back({"cut at " + std::to_string(n), good.substr(0, n)});
    ASSERT_TRUE(play::readSave(signedAgain(good)))
        << "the cases below are refused for what they say";
    for (const auto& [what, text] : damaged) {
        std::string why;
        EXPECT_FALSE(play::readSave(text, &why)) << what;
        EXPECT_FALSE(why.empty()) << what;
    }
}

class ResumeTest : public SceneTest {
protected:
    std::string dump() const { return dumpState(host, platform); }

    // The app started again: a new host and session on the same storage.
    struct Restart {
        explicit Restart(play::Storage& storage)
            : host(platform, sceneTable()),
              session((host.load("Intro"), host), platform, &storage) {}
        SimulatedPlatform platform;
        Host host;
        play::Session session;
        std::string dump() const { return dumpState(host, platform); }
    };

    MemoryStorage storage;
};

TEST_F(ResumeTest, AGameLeftPartWayComesBackAsItWasHistoryIncluded) {
    load("Intro");
    play::Session session(host, platform, &storage);
    session.press("Solito");
    session.frame();
    const std::string start = dump();
    for (const char* op : {"apreta4", "apreta16", "apreta7", "apreta9"}) {
        session.press(op);
        session.frame();
    }
    const std::string left = dump();
    ASSERT_TRUE(storage.texts.count(play::Session::saveName("Solito")));

    Restart again(storage); // as after a SIGKILL: nothing was closed
    ASSERT_NE(again.host.scene()->findButton(play::Session::resumeOperation), nullptr);
    const Button& card = *again.host.scene()->findButton(play::Session::resumeOperation);
    EXPECT_EQ(card.caption, "Seguir: Solitario 33");
    again.session.press(play::Session::resumeOperation);
    again.session.frame();
    EXPECT_EQ(again.dump(), left);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(again.session.undo()) << "step " << i << " of the history came back";
    EXPECT_EQ(again.dump(), start);
    EXPECT_FALSE(again.session.undo());
}

// Every game keeps its own save: leaving one keeps it, opening another
// touches none, and the menu says which games go on where they were left,
// with the one played last at the top.
TEST_F(ResumeTest, EachGameKeepsItsSaveAndItsCardGoesOnFromIt) {
    std::map<std::string, std::string> left; // by scene, what was on show
    {
        Restart app(storage);
        for (const auto& [scene, move] :
             {std::pair{"Solito", "apreta4"}, {"Luces", "Boton12"}, {"Tateti", "circulo5"}}) {
            app.session.press(scene);
            app.session.frame();
            app.session.press(move);
            app.session.frame();
            left[scene] = app.dump();
            app.session.key(play::Key::Back); // the way out keeps the game
            app.session.frame();
        }
        // Only looked at: its save, of none, is not made.
        app.session.press("CuLinea");
        app.session.frame();
        app.session.key(play::Key::Back);
    }
    for (const char* scene : {"Solito", "Luces", "Tateti"})
        EXPECT_TRUE(storage.texts.count(play::Session::saveName(scene))) << scene;
    EXPECT_FALSE(storage.texts.count(play::Session::saveName("CuLinea")));

    Restart again(storage);
    const Scene& menu = *again.host.scene();
    const Button* top = menu.findButton(play::Session::resumeOperation);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->caption, "Seguir: Tatet\u00ed") << "the top card is not the game played last";
    for (const GameEntry& game : gameTable()) {
        if (game.column == MenuColumn::None)
            continue;
        const Button* card = menu.findButton(game.operation);
        ASSERT_NE(card, nullptr) << game.scene;
        const bool marked =
            std::any_of(card->children().begin(), card->children().end(), [](const auto& c) {
                return c->kind() == ElementKind::Text &&
                       static_cast<const TextLabel&>(*c).text() == "Seguir";
            });
        EXPECT_EQ(marked, left.count(std::string(game.scene)) > 0) << game.scene;
    }
    // A game's own card, like the top one, opens the game where it was left.
    for (const auto& [scene, shown] : left) {
        again.session.press(findScene(scene)->operation);
        again.session.frame();
        EXPECT_EQ(again.dump(), shown) << scene;
        again.session.key(play::Key::Back);
        again.session.frame();
    }
    again.session.press(play::Session::resumeOperation);
    again.session.frame();
    EXPECT_EQ(again.dump(), left["Tateti"]);
}

// A game kept where earlier versions kept the one save of all games becomes
// its game's own, and is offered at the top; one whose game has a save of its
// own already is older than that, and never comes back in its place.
TEST_F(ResumeTest, TheSaveOfEarlierVersionsBecomesItsGamesOwn) {
    std::string luces, tateti;
    {
        Restart app(storage);
        app.session.press("Luces");
        app.session.press("Boton12");
        app.session.frame();
        app.session.key(play::Key::Back);
        app.session.press("Tateti");
        app.session.press("circulo5");
        app.session.frame();
        luces = storage.texts.at(play::Session::saveName("Luces"));
        tateti = storage.texts.at(play::Session::saveName("Tateti"));
    }
    storage.texts.clear();
    storage.texts[std::string(play::Keeper::sharedSaveName)] = luces;
    storage.texts[play::Session::saveName("Tateti")] = tateti;
    {
        Restart app(storage);
        EXPECT_EQ(storage.texts.count(std::string(play::Keeper::sharedSaveName)), 0u);
        EXPECT_EQ(storage.texts[play::Session::saveName("Luces")], luces);
        const Button* top = app.host.scene()->findButton(play::Session::resumeOperation);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->caption, "Seguir: Luces");
    }
    storage.texts[std::string(play::Keeper::sharedSaveName)] = luces;
    storage.texts[play::Session::saveName("Luces")] = tateti; // not Luces at all: set aside
    Restart app(storage);
    app.session.press("Luces");
    app.session.frame();
    EXPECT_TRUE(storage.texts.count(play::Session::saveName("Luces") + ".bad"));
    EXPECT_FALSE(storage.texts.count(std::string(play::Keeper::sharedSaveName)));
    SimulatedPlatform p;
    Host fresh(p, sceneTable());
    fresh.load("Luces");
    fresh.frame();
    EXPECT_EQ(app.host.scene()->gameState(), fresh.scene()->gameState())
        << "the old save came back in place of the one set aside";
}

// "Nueva" starts afresh and leaves the game it replaced one undo away, and
// redo goes back to the new one; in a game without undo it asks first.
TEST_F(ResumeTest, ANewGameKeepsTheOldOneUndoAwayOrAsksFirst) {
    Restart app(storage);
    app.session.press("Solito");
    app.session.frame();
    for (const char* op : {"apreta4", "apreta16"}) {
        app.session.press(op);
        app.session.frame();
    }
    const std::string old = app.dump();
    app.session.press("Solito"); // "Nueva"
    app.session.frame();
    const std::string fresh = app.dump();
    EXPECT_NE(fresh, old);
    app.session.press("Solito"); // again, before any move: the old game is still the one back
    app.session.frame();
    EXPECT_EQ(app.dump(), fresh);
    ASSERT_TRUE(app.session.canUndo());
    EXPECT_FALSE(app.session.canRedo());
    ASSERT_TRUE(app.session.undo());
    app.session.frame();
    EXPECT_EQ(app.dump(), old) << "undo did not bring the old game back";
    const auto stored = [&] {
        const auto saved = play::readSave(storage.texts.at(play::Session::saveName("Solito")));
        return saved ? saved->state : std::vector<std::int32_t>{};
    };
    EXPECT_EQ(stored(), app.host.scene()->gameState()) << "the save is not the game on show";
    ASSERT_TRUE(app.session.undo()) << "the old game's own steps went";
    ASSERT_TRUE(app.session.redo());
    ASSERT_TRUE(app.session.redo());
    app.session.frame();
    EXPECT_EQ(app.dump(), fresh) << "redo did not go back to the new game";
    EXPECT_EQ(stored(), app.host.scene()->gameState());
    // A move in the new game keeps the old one within reach; leaving forgets it.
    app.session.press("apreta4");
    app.session.frame();
    app.session.undo();
    EXPECT_TRUE(app.session.canUndo());
    app.session.key(play::Key::Back);
    app.session.press("Solito");
    app.session.frame();
    EXPECT_FALSE(app.session.canUndo());

    // Código secreto has no undo: the first "Nueva" asks, the second goes.
    app.session.key(play::Key::Back);
    app.session.press("Numero4");
    app.session.frame();
    app.session.setFieldText("1234");
    app.session.press("Generar");
    app.session.frame();
    const std::string guessed = app.dump();
    app.session.press("Numero4");
    app.session.frame();
    EXPECT_EQ(app.dump(), guessed) << "a game under way was dropped without a word";
    const DisplayObject* note = elementNamed(*app.host.scene(), "notaPistaTexto");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->visible());
    EXPECT_EQ(static_cast<const TextLabel*>(note)->text(), play::Session::askNewGame);
    app.session.press("Numero4");
    app.session.frame();
    EXPECT_NE(app.dump(), guessed);
    // And nothing is asked of a game not begun.
    app.session.press("Numero4");
    app.session.frame();
    EXPECT_FALSE(elementNamed(*app.host.scene(), "notaPistaTexto")->visible());
}

// A save that reads well and is signed right, but says what the rules never
// did: each is refused with a reason, set aside when the menu offered it, and
// the game opens afresh, never half played.
TEST_F(ResumeTest, AForgedSaveIsRefusedSetAsideAndTheGameOpensAfresh) {
    // A few guesses in Código secreto, and a mill game.
    const auto played = [&](const char* scene, std::vector<std::pair<bool, std::string>> inputs) {
        storage.texts.clear();
        Restart app(storage);
        app.session.press(scene);
        app.session.frame();
        for (const auto& [typed, what] : inputs) {
            if (typed)
                app.session.setFieldText(what);
            else
                app.session.press(what);
            app.session.frame();
        }
        return storage.texts.at(play::Session::saveName(findOperation(scene)->scene));
    };
    const std::string code =
        played("Numero4", {{true, "1234"}, {false, "Generar"}, {true, "5678"}, {false, "Generar"}});
    const std::string mill = played("MolinoVolador", {{false, "A1"}, {false, "A2"}});
    const auto edit = [](std::string text, std::string_view from, std::string_view to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return signedAgain(text.replace(at, from.size(), to));
    };
    const auto stateLine = [](const std::string& text) {
        const auto at = text.find("\nstate ") + 1;
        return text.substr(at, text.find('\n', at) - at);
    };
    const auto withField = [&](const std::string& text, std::size_t index, std::int64_t value) {
        const auto saved = play::readSave(text);
        EXPECT_TRUE(saved);
        std::vector<std::int32_t> state = saved->state;
        state.at(index) = static_cast<std::int32_t>(value);
        std::string line = "state";
        for (const std::int32_t v : state)
            line += ' ' + std::to_string(v);
        return edit(text, stateLine(text), line);
    };
    const std::vector<std::pair<std::string, std::string>> cases{
        {"a try counter past the rows", withField(code, 20, 9)},
        {"a field at its least", withField(mill, 3, std::numeric_limits<std::int32_t>::min())},
        {"a field too few", edit(code, stateLine(code), "state 1 2")},
        {"a press of no such button", edit(mill, " A2\n", " Z9\n")},
        {"a press of the play layer's key", edit(mill, " A2\n", " Deshacer\n")},
        {"a press that leaves the game", edit(mill, " A2\n", " Intro\n")},
        {"more undo than steps", edit(mill, "players", "u - 5\nplayers")},
        {"a redo with nothing undone", edit(mill, "players", "r - 1\nplayers")},
        {"a guess with its clock readings left out", edit(code, "\nl ", "\nl -\nf ")},
        {"another scene's presses", edit(mill, "scene Molino", "scene Tateti")},
        {"a save of the version before",
         "quince-save 1\nscene Camaleon\nplayers 0 0\ngame 9 0\nelements 0\npast 0\nfuture "
         "0\nchecksum 0000000000000000\n"},
        {"an unknown scene", play::writeSave(SavedGame{"NoSuchGame", 1, {}, {{}}, {}})},
        {"the menu itself", play::writeSave(SavedGame{"Intro", 1, {}, {{}}, {}})},
    };
    for (const auto& [what, text] : cases) {
        // Through the game's card: set aside, with the reason. A save of no
        // game, or of the version before, is found where earlier versions
        // kept the one save of all games.
        storage.texts.clear();
        storage.setAsideWhy.clear();
        const std::optional<play::SaveHead> head = play::saveHead(text);
        const GameEntry* game = head ? findScene(head->scene) : nullptr;
        const std::string name = game && game->column != MenuColumn::None
                                     ? play::Session::saveName(head->scene)
                                     : std::string(play::Keeper::sharedSaveName);
        storage.texts[name] = text;
        {
            Restart app(storage);
            if (game && game->column != MenuColumn::None) {
                app.session.press(game->operation);
                app.session.frame();
            }
            EXPECT_TRUE(storage.texts.count(name + ".bad")) << what;
            EXPECT_FALSE(storage.texts.count(name)) << what;
            EXPECT_FALSE(storage.setAsideWhy.empty()) << what;
            // What opened, if anything, is a fresh game, not a mix of the two.
            if (const Scene* scene = app.host.scene(); scene->name() != "Intro") {
                SimulatedPlatform p;
                Host fresh(p, sceneTable());
                fresh.load(scene->name());
                fresh.frame();
                EXPECT_EQ(app.dump(), dumpState(fresh, p)) << what;
                EXPECT_EQ(scene->gameState(), fresh.scene()->gameState()) << what;
            }
        }
        // Through quince-script's restore: refused with a reason.
        Restart again(storage);
        std::string why;
        EXPECT_FALSE(again.session.resumeFrom(text, &why)) << what;
        EXPECT_FALSE(why.empty()) << what;
    }
}

TEST_F(ResumeTest, EverySceneRoundTripsMidGameAndAtItsEnd) {
    for (const GameEntry& game : gameTable()) {
        if (game.column == MenuColumn::None)
            continue;
        const std::vector<std::string> lines = committedScriptLines(game.scene);
        ASSERT_FALSE(lines.empty()) << game.scene;
        for (const std::size_t cut : {lines.size() / 2, lines.size()}) {
            SimulatedPlatform p;
            Host h(p, sceneTable());
            h.load("Intro");
            std::ostringstream sink;
            ScriptRunner runner(h, p, sink);
            for (std::size_t i = 0; i < cut; ++i)
                runner.runLine(lines[i]);
            play::Session& s = runner.session();
            s.frame();
            if (!h.scene() || h.scene()->name() != game.scene)
                continue;
            const auto text = s.saveText();
            ASSERT_TRUE(text) << game.scene;
            Restart again(storage);
            std::string why;
            ASSERT_TRUE(again.session.resumeFrom(*text, &why)) << game.scene << ": " << why;
            EXPECT_EQ(again.dump(), dumpState(h, p)) << game.scene << " after " << cut << " lines";
        }
    }
}

// What the session writes, the reader takes: a paste far longer than the
// code breaker's field is kept as what the field kept, and comes back.
TEST_F(ResumeTest, APasteLongerThanTheFieldIsSavedAsTheFieldKeptIt) {
    Restart app(storage);
    app.session.press("Numero4");
    app.session.frame();
    app.session.text(std::string(80, '7'));
    app.session.frame();
    app.session.press("Generar");
    app.session.frame();
    const std::string saved = storage.texts.at(play::Session::saveName("Numero4"));
    std::string why;
    ASSERT_TRUE(play::readSave(saved, &why)) << why;
    Restart again(storage);
    ASSERT_TRUE(again.session.resumeFrom(saved, &why)) << why;
    EXPECT_EQ(again.dump(), app.dump());
}

// Each field of each game's saved state set in turn to values the rules may
// never reach: every one is refused, and none reaches the game.
TEST_F(ResumeTest, EveryFieldSetToAnOddValueIsRefused) {
    for (const GameEntry& game : gameTable()) {
        if (game.column == MenuColumn::None)
            continue;
        const std::vector<std::string> lines = committedScriptLines(game.scene);
        SimulatedPlatform p;
        Host h(p, sceneTable());
        h.load("Intro");
        std::ostringstream sink;
        ScriptRunner runner(h, p, sink);
        for (std::size_t i = 0; i < lines.size() / 2; ++i)
            runner.runLine(lines[i]);
        const std::optional<std::string> text = runner.session().saveText();
        ASSERT_TRUE(text) << game.scene << ": half its script left no game on show";
        const auto saved = play::readSave(*text);
        ASSERT_TRUE(saved) << game.scene;
        std::size_t refused = 0, tried = 0;
        for (std::size_t k = 0; k < saved->state.size(); ++k) {
            for (const std::int64_t odd :
                 {std::int64_t{-1}, std::int64_t{2}, std::int64_t{5},
                  std::int64_t{saved->state[k]} + 1,
                  std::int64_t{std::numeric_limits<std::int32_t>::min()},
                  std::int64_t{std::numeric_limits<std::int32_t>::max()}}) {
                if (odd == saved->state[k] || odd > std::numeric_limits<std::int32_t>::max())
                    continue;
                SavedGame forged = *saved;
                forged.state[k] = static_cast<std::int32_t>(odd);
                SimulatedPlatform p2;
                Host h2(p2, sceneTable());
                h2.load("Intro");
                play::Session again(h2, p2);
                std::string why;
                ++tried;
                if (!again.resumeFrom(play::writeSave(forged), &why))
                    ++refused;
            }
        }
        EXPECT_EQ(refused, tried) << game.scene;
    }
}

// A long session keeps the last 10,000 steps, the oldest forgotten first; its
// save holds the whole visit, within what the reader takes, and comes back
// with the same steps to undo.
TEST_F(ResumeTest, TheHistoryIsCappedAndItsSaveFitsTheReader) {
    // Without storage, so as not to write 10,000 saves on the way.
    load("Intro");
    play::Session session(host, platform);
    session.press("Tateti");
    session.frame();
    // Round after round of Tatetí: every mark a step, every new round one too.
    std::size_t steps = 0;
    for (int round = 0; steps < play::History::maxSteps + 50; ++round) {
        for (const char* cell : {"circulo1", "circulo4", "circulo2", "circulo5", "circulo3"}) {
            session.press(cell);
            session.frame();
            ++steps;
        }
        session.frame();
        session.press("Siguiente");
        session.frame();
        ++steps;
    }
    EXPECT_EQ(session.history().past().size(), play::History::maxSteps);
    const std::optional<std::string> saved = session.saveText();
    ASSERT_TRUE(saved);
    EXPECT_LE(saved->size(), play::Storage::maxText);
    ASSERT_TRUE(play::readSave(*saved)) << "a save the reader would not take";
    const std::size_t kept = session.history().past().size();
    SimulatedPlatform p;
    Host h(p, sceneTable());
    h.load("Intro");
    play::Session again(h, p);
    std::string why;
    ASSERT_TRUE(again.resumeFrom(*saved, &why)) << why;
    EXPECT_EQ(dumpState(h, p), dump());
    std::size_t undone = 0;
    while (again.undo())
        ++undone;
    EXPECT_EQ(undone, kept);
}

// A full disk or storage: the player is told once, and again only after a
// save went in meanwhile; what was saved before is left as it was.
TEST_F(ResumeTest, ASaveThatCannotBeWrittenIsSaidOnceAndKeepsTheOldOne) {
    struct Full : MemoryStorage {
        bool full = false;
        bool write(std::string_view name, std::string_view text) override {
            return !full && MemoryStorage::write(name, text);
        }
    } full;
    Restart app(full);
    app.session.press("Solito");
    app.session.frame();
    const DisplayObject* note = elementNamed(*app.host.scene(), "notaPistaTexto");
    ASSERT_NE(note, nullptr);
    const auto says = [&] {
        return note->visible() &&
               static_cast<const TextLabel*>(note)->text() == play::Session::cannotSave;
    };
    app.session.press("apreta4");
    app.session.frame();
    const std::string before = full.texts.at(play::Session::saveName("Solito"));
    EXPECT_FALSE(says());
    full.full = true;
    app.session.press("apreta16");
    app.session.frame();
    EXPECT_TRUE(says()) << "the failed save went unsaid";
    EXPECT_EQ(full.texts.at(play::Session::saveName("Solito")), before);
    app.platform.clock.wait(play::Session::noteMs);
    app.session.frame();
    EXPECT_FALSE(says());
    app.session.undo();
    app.session.frame();
    EXPECT_FALSE(says()) << "said again with nothing new to say";
    full.full = false;
    app.session.redo();
    app.session.frame();
    full.full = true;
    app.session.undo();
    app.session.frame();
    EXPECT_TRUE(says()) << "a save that failed again, after one went in, went unsaid";
}

// Two app windows on one data folder, each with its own writer thread as the
// app has. Of two windows on one game, the one whose game the save holds
// keeps writing it; the other says it cannot save and takes nothing, even
// when it resumed the same save. Leaving keeps each game, and a script's
// restore that is refused sets nothing aside.
TEST_F(ResumeTest, TwoWindowsOnOneGameNeverTakeEachOthersSave) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("quince-windows-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const auto stored = [&](std::string_view scene) {
        play::FolderStorage look(dir);
        const auto text = look.read(play::Session::saveName(scene));
        const auto saved = text ? play::readSave(*text) : std::nullopt;
        return saved ? saved->state : std::vector<std::int32_t>{};
    };
    const auto says = [](Restart& w) {
        const DisplayObject* note = elementNamed(*w.host.scene(), "notaPistaTexto");
        return note && note->visible() &&
               static_cast<const TextLabel*>(note)->text() == play::Session::cannotSave;
    };
    {
        play::FolderStorage folderA(dir), folderB(dir);
        play::BackgroundStorage diskA(folderA), diskB(folderB);
        Restart a(diskA), b(diskB);
        // A press in a window, its frame, and the writes it made gone out.
        const auto move = [&](Restart& w, const char* op) {
            w.session.press(op);
            w.session.frame();
            (&w == &a ? diskA : diskB).flush();
        };
        // Both open Tatetí with no save yet: the first to write keeps it.
        a.session.press("Tateti");
        b.session.press("Tateti");
        move(a, "circulo5");
        const std::vector<std::int32_t> gameOfA = a.host.scene()->gameState();
        EXPECT_EQ(stored("Tateti"), gameOfA);
        for (const char* cell : {"circulo1", "circulo2"})
            move(b, cell);
        EXPECT_EQ(stored("Tateti"), gameOfA) << "the second window wrote over the first's game";
        EXPECT_TRUE(says(b)) << "the second window did not say it cannot save";
        EXPECT_FALSE(says(a));
        move(a, "circulo9");
        EXPECT_EQ(stored("Tateti"), a.host.scene()->gameState())
            << "the first window lost its save";
        b.session.key(play::Key::Back);
        a.session.key(play::Key::Back);
        diskA.flush();
        diskB.flush();
        EXPECT_FALSE(stored("Tateti").empty()) << "leaving lost the game";

        // Both resume it: the first to move takes it on, the other is told.
        move(b, "Tateti");
        move(a, "Tateti");
        EXPECT_EQ(a.dump(), b.dump());
        move(b, "circulo1");
        move(a, "circulo2");
        move(a, "circulo3");
        EXPECT_EQ(stored("Tateti"), b.host.scene()->gameState());
        EXPECT_TRUE(says(a));
        // A takes it up again as B left it, and is told again when B moves first.
        a.session.key(play::Key::Back);
        move(a, "Tateti");
        EXPECT_FALSE(says(a));
        move(b, "circulo3");
        move(a, "circulo4");
        move(a, "circulo7");
        EXPECT_EQ(stored("Tateti"), b.host.scene()->gameState());
        EXPECT_TRUE(says(a)) << "a second refusal went unsaid";

        std::string why;
        EXPECT_FALSE(b.session.resumeFrom("quince-save 2\nnothing\n", &why));
        EXPECT_FALSE(b.session.resumeFrom(
            play::writeSave({"Luces", 7, {}, {{play::Entry::Kind::Load, false, {}, 0, {}}}, {1}}),
            &why));
        diskB.flush();
        for (const auto& e : std::filesystem::directory_iterator(dir))
            EXPECT_FALSE(e.path().string().ends_with(".bad"))
                << "a refused restore set " << e.path() << " aside";
    }
    std::filesystem::remove_all(dir);
}

// What a page hears from another tab: the menu shows the games saved now,
// and keeps its ring while nothing it tells of changed; a game another
// window took says at once that it is no longer saved here.
TEST_F(ResumeTest, AnotherWindowsSaveIsHeardAtOnce) {
    Restart a(storage), b(storage);
    const std::string tateti = play::Session::saveName("Tateti");
    b.session.key(play::Key::Tab);
    b.session.key(play::Key::Tab);
    const DisplayObject* ring = b.session.overlay().ringed;
    ASSERT_NE(ring, nullptr);
    b.session.storageChanged(tateti);
    EXPECT_EQ(b.session.overlay().ringed, ring) << "the menu was made again for nothing";
    a.session.press("Tateti");
    a.session.press("circulo5");
    a.session.frame();
    EXPECT_EQ(b.host.scene()->findButton(play::Session::resumeOperation), nullptr);
    b.session.storageChanged(tateti);
    const Button* top = b.host.scene()->findButton(play::Session::resumeOperation);
    ASSERT_NE(top, nullptr) << "the menu did not show the game saved meanwhile";
    EXPECT_EQ(top->caption, "Seguir: Tatet\u00ed");

    b.session.press("Tateti");
    b.session.frame();
    b.session.press("circulo1");
    b.session.frame();
    EXPECT_EQ(a.session.note(), "");
    a.session.storageChanged(play::Session::saveName("Luces"));
    EXPECT_EQ(a.session.note(), "") << "another game's save is none of this one's business";
    a.session.storageChanged(tateti);
    EXPECT_EQ(a.session.note(), play::Session::cannotSave);
    b.session.storageChanged(tateti);
    EXPECT_EQ(b.session.note(), "") << "the window that holds the save was told it lost it";
}

TEST_F(ResumeTest, TheSoundKeyInTheMenuIsRememberedBetweenRuns) {
    {
        Restart first(storage);
        first.session.frame();
        EXPECT_TRUE(first.session.soundOn()) << "sound is on until the player turns it off";
        ASSERT_EQ(first.session.press(play::Session::soundOperation), Host::Press::Done);
        EXPECT_FALSE(first.session.soundOn());
    }
    Restart again(storage);
    EXPECT_FALSE(again.session.soundOn());
}

TEST_F(ResumeTest, APressCuesATapAndAMoveCuesAMark) {
    Restart app(storage);
    app.session.frame();
    app.session.takeCues();
    app.session.press("Solito");
    app.session.frame();
    EXPECT_EQ(app.session.takeCues(), std::vector<play::Cue>{play::Cue::Tap});
    app.session.press("apreta4"); // marks a peg: the game changed
    EXPECT_EQ(app.session.takeCues(), std::vector<play::Cue>{play::Cue::Mark});
}

TEST(AtomicWrite, AWriteCutOffKeepsTheOldFileAndLeavesNoTemporary) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("quince-save-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "partida.txt";
    ASSERT_EQ(play::writeFileAtomically(path, "old save\n"), "");

    // The disk fills up half way through the next one.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const std::string error = play::writeFileAtomically(path, std::string(10000, 'x'));
    setrlimit(RLIMIT_FSIZE, &before);

    EXPECT_NE(error, "");
    std::ifstream in(path);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "old save\n");
    std::size_t entries = 0; // no temporary file left beside it
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1u);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace quince::testing
