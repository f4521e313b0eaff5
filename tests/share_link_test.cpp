// A game as a link: the packing, what a damaged or forged link does, and the
// seam where a script or a front end shares a game and another opens it.

#include "committed_script.hpp"

#include "games/cambio_escena.hpp"
#include "games/registry.hpp"
#include "play/records.hpp"
#include "play/save_file.hpp"
#include "play/session.hpp"
#include "play/share_link.hpp"
#include "play/storage.hpp"
#include "script/script.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace quince::testing {
namespace {

using play::Entry;
using play::SavedGame;

// A runner of its own, on a fresh host at the menu, as a second device is.
struct Device {
    Device() : host(platform, sceneTable()) { host.load("Intro"); }
    SimulatedPlatform platform;
    Host host;
    std::ostringstream out;
    ScriptRunner runner{host, platform, out};
    // What running `line` printed.
    std::string run(const std::string& line) {
        out.str("");
        runner.runLine(line);
        return out.str();
    }
    std::string dump() { return run("dump"); }
    std::string scene() const { return host.scene() ? host.scene()->name() : ""; }
};

std::string fragmentOf(const std::string& shareLine) {
    const std::string head = "{\"share\": \"";
    if (shareLine.rfind(head, 0) != 0 || shareLine.size() < head.size() + 3)
        return "";
    return shareLine.substr(head.size(), shareLine.size() - head.size() - 3);
}

// The game a session would save, less whose save it is (a link opened is a
// visit of its own).
std::optional<SavedGame> gameOnShow(play::Session& session) {
    const auto text = session.saveText();
    auto game = text ? play::readSave(*text) : std::nullopt;
    if (game)
        game->visit = 0;
    return game;
}

// Where a script's game starts: a device that ran it up to its load, as a
// puzzle's link gives it (the same board, the same hidden code).
struct Start : Device {
    explicit Start(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            runner.runLine(line);
            if (line.rfind("load ", 0) == 0)
                break;
        }
    }
};

// Every committed play-through, shared half way and at its end, opens on a
// second device as the same game: the same fields and the same save, or, for
// a puzzle, its start. Where nothing is left to chance (the games with undo),
// the rest of the script then prints there what it prints on the first;
// elsewhere the draws to come are the second device's own.
TEST(ShareLink, EveryPlayThroughSurvivesShareAndOpenByteForByte) {
    for (const GameEntry& game : gameTable()) {
        if (game.column == MenuColumn::None || !game.share)
            continue;
        const std::vector<std::string> lines = committedScriptLines(game.scene);
        ASSERT_FALSE(lines.empty()) << game.scene;
        for (const std::size_t cut : {lines.size() / 2, lines.size()}) {
            Device first;
            for (std::size_t i = 0; i < cut; ++i)
                first.runner.runLine(lines[i]);
            if (first.scene() != game.scene)
                continue;
            const std::string fragment = fragmentOf(first.run("share"));
            ASSERT_FALSE(fragment.empty()) << game.scene << " after " << cut << " lines";
            EXPECT_LE(fragment.size(), play::shortLink) << game.scene;
            Device second;
            EXPECT_EQ(second.run("open " + fragment), "") << game.scene;
            if (game.shareStart) {
                Start start(lines);
                EXPECT_EQ(second.dump(), start.dump()) << game.scene;
                EXPECT_EQ(gameOnShow(second.runner.session()), gameOnShow(start.runner.session()))
                    << game.scene;
                continue;
            }
            EXPECT_EQ(second.dump(), first.dump()) << game.scene << " after " << cut << " lines";
            EXPECT_EQ(gameOnShow(second.runner.session()), gameOnShow(first.runner.session()))
                << game.scene;
            for (std::size_t i = cut; game.undo && i < lines.size(); ++i)
                ASSERT_EQ(second.run(lines[i]), first.run(lines[i]))
                    << game.scene << ", line " << i + 1 << ": " << lines[i];
        }
    }
}

// What is packed comes back exactly, at the edges of what a save may hold;
// past them a link is no game, however well it is packed.
TEST(ShareLink, WhatIsPackedIsUnpackedExactly) {
    SavedGame game;
    game.scene = "Numero4";
    game.visit = 0xfedcba9876543210u;
    game.players = {play::remotePlayer, 3};
    game.entries = {
        {Entry::Kind::Load, false, "", 0, {{0, 1}, {1'000'000'000'000'000, 65'536}, {-5, 1}}},
        {Entry::Kind::Type, true, "\xc3\xb1#%\\\n", 0, {{-5, 2}}},
        {Entry::Kind::Press, true, "Generar", 0, {}},
        {Entry::Kind::Erase, false, "", 0, {}},
        {Entry::Kind::Field, true, "", 0, {}},
        {Entry::Kind::Frame, false, "", 0, {{7, 3}}},
        {Entry::Kind::Undo, false, "", 1'000'000, {}},
        {Entry::Kind::Redo, false, "", 1, {}},
        {Entry::Kind::Press, true, "Generar", 0, {{7, 1}}},
    };
    game.state = {0, -1, INT32_MIN, INT32_MAX, 127, 128};
    const std::string link = play::linkOf(game);
    for (const char c : link)
        ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << link;
    std::string why;
    EXPECT_EQ(play::gameOfLink(link, &why), game) << why;
    EXPECT_EQ(play::gameOfLink("#" + link, &why), game) << why;
    // A hint shown on the way stays on the phone that showed it.
    SavedGame hinted = game;
    hinted.entries.insert(hinted.entries.begin() + 2, {Entry::Kind::Hint, false, "", 0, {}});
    EXPECT_EQ(play::linkOf(hinted), link);
    // Nothing of what it says is read off it: not a press, not a code typed.
    EXPECT_EQ(link.find("R2VuZXJhcg"), std::string::npos); // "Generar" in plain base64
    const std::vector<std::pair<const char*, void (*)(SavedGame&)>> pastTheCaps{
        {"no entries", [](SavedGame& g) { g.entries.clear(); }},
        {"no load first", [](SavedGame& g) { g.entries.erase(g.entries.begin()); }},
        {"a player there is not", [](SavedGame& g) { g.players[0] = -2; }},
        {"a run longer than the clock gives",
         [](SavedGame& g) { g.entries[1].reads[0].count = 65'537; }},
        {"an undo past its cap", [](SavedGame& g) { g.entries[6].count = 1'000'001; }},
    };
    for (const auto& [what, change] : pastTheCaps) {
        SavedGame g = game;
        change(g);
        why.clear();
        EXPECT_FALSE(play::gameOfLink(play::linkOf(g), &why)) << what;
        EXPECT_FALSE(why.empty()) << what;
    }
}

// A link that is no game is refused with its reason, and nothing changes;
// one that is a well-formed game the rules do not reach opens the menu, which
// says so.
TEST(ShareLink, MalformedAndForgedLinksAreRefused) {
    Device first;
    for (const std::string& line : committedScriptLines("Tateti"))
        first.runner.runLine(line);
    const std::string good = fragmentOf(first.run("share"));
    ASSERT_FALSE(good.empty());
    const SavedGame game = *play::gameOfLink(good);

    std::vector<std::pair<std::string, std::string>> unreadable{
        {"empty", ""},
        {"a lone #", "#"},
        {"a letter outside base64url", good.substr(0, 20) + "+" + good.substr(21)},
        {"a blank", good.substr(0, 20) + " " + good.substr(21)},
        {"padding", good + "=="},
        {"one letter too many", good + "A"},
        {"longer than any game's", std::string(play::maxLink + 4, 'A')},
        {"all zero", std::string(200, 'A')},
    };
    // Cut short anywhere, or any one letter changed.
    for (std::size_t n = 1; n < good.size(); n += 5)
        unreadable.push_back({"cut at " + std::to_string(n), good.substr(0, n)});
    for (std::size_t at = 0; at < good.size(); at += 3) {
        std::string changed = good;
        changed[at] = changed[at] == 'B' ? 'C' : 'B';
        unreadable.push_back({"a letter changed at " + std::to_string(at), changed});
    }
    Device second;
    second.run("load Luces");
    const std::string before = second.dump();
    for (const auto& [what, fragment] : unreadable) {
        std::string why;
        EXPECT_FALSE(play::gameOfLink(fragment, &why)) << what;
        EXPECT_FALSE(why.empty()) << what;
        if (fragment.empty() || fragment.size() > 4000)
            continue; // no script line holds them
        EXPECT_NE(second.run("open " + fragment).find("{\"error\": \"line"), std::string::npos)
            << what;
        EXPECT_EQ(second.dump(), before) << what;
    }

    // Well formed and packed as a real link is, but no save of a game there
    // is (refused with nothing changed), or not a game the rules reach
    // (refused on its replay, which opens the menu saying so).
    std::vector<std::pair<std::string, SavedGame>> forged;
    {
        SavedGame g = game;
        g.state[0] += 1;
        forged.push_back({"an end that is not where its presses lead", g});
    }
    {
        SavedGame g = game;
        g.entries.back() = {Entry::Kind::Press, true, "circulo12", 0, {}};
        forged.push_back({"a press of no button", g});
    }
    {
        SavedGame g = game;
        g.scene = "Ajedrez";
        forged.push_back({"a scene there is not", g});
    }
    {
        SavedGame g = game;
        g.players = {0, 9};
        forged.push_back({"a level there is not", g});
    }
    for (const auto& [what, g] : forged) {
        Device other;
        other.run("load Luces");
        const std::string before = other.dump();
        const bool isASave = play::readSave(play::writeSave(g)) && findScene(g.scene);
        std::string why;
        EXPECT_FALSE(other.runner.session().openLink(play::linkOf(g), &why)) << what;
        EXPECT_FALSE(why.empty()) << what;
        if (!isASave) {
            EXPECT_EQ(other.dump(), before) << what;
            EXPECT_FALSE(other.runner.session().canRedo() || other.runner.session().canUndo())
                << what;
            continue;
        }
        EXPECT_EQ(other.scene(), "Intro") << what;
        EXPECT_EQ(other.runner.session().note(), play::Session::badLink) << what;
        EXPECT_FALSE(other.runner.session().canRedo()) << what;
    }
}

// La bomba is not sent: its link would hold the bombs the other side hid.
// Nor is a link of it opened, however it was made.
TEST(ShareLink, TheGameWithHiddenBombsIsNeitherSentNorOpened) {
    Device first;
    for (const std::string& line : committedScriptLines("Reversi"))
        first.runner.runLine(line);
    ASSERT_EQ(first.scene(), "Reversi");
    EXPECT_NE(first.run("share").find("{\"error\""), std::string::npos);
    const auto text = first.runner.session().saveText();
    ASSERT_TRUE(text);
    Device second;
    std::string why;
    EXPECT_FALSE(second.runner.session().openLink(play::linkOf(*play::readSave(*text)), &why));
    EXPECT_NE(why.find("not shared"), std::string::npos) << why;
    EXPECT_EQ(second.scene(), "Intro");
}

// Presses at random of a game's own keys, not its ways out, its rules or a
// hint, with a frame after each.
template <class Phone>
void playAtRandom(Phone& device, std::string_view scene, int presses, std::uint32_t seed = 12345) {
    if (device.scene() != scene)
        device.run("load " + std::string(scene));
    for (int step = 0; step < presses && device.scene() == scene; ++step) {
        std::vector<std::string> operations;
        forEachElement(device.host.scene()->root(), [&](const DisplayObject& e) {
            if (e.kind() != ElementKind::Button || !e.visible())
                return;
            const std::string& op = static_cast<const Button&>(e).operation();
            if (!op.empty() && !CambioEscena::knows(op) && op != play::Session::rulesOperation &&
                op != play::Session::hintOperation)
                operations.push_back(op);
        });
        if (operations.empty())
            break;
        seed = seed * 1664525u + 1013904223u;
        device.run("press " + operations[(seed >> 8) % operations.size()]);
        device.run("frame");
    }
}

// Every game fits a chat app's link whole, however it went: 150 random
// presses of each, a long game of any of them, played to its end and beyond.
TEST(ShareLink, ARandomGameOfEverySceneFitsAShortLink) {
    for (const GameEntry& game : gameTable()) {
        if (game.column == MenuColumn::None || !game.share)
            continue;
        Device device;
        playAtRandom(device, game.scene, 150);
        if (device.scene() != game.scene)
            continue;
        const std::string fragment = fragmentOf(device.run("share"));
        ASSERT_FALSE(fragment.empty()) << game.scene;
        EXPECT_LE(fragment.size(), play::shortLink) << game.scene;
        std::printf("%-10s %4zu characters after 150 random presses\n",
                    std::string(game.scene).c_str(), fragment.size());
        Device other;
        EXPECT_EQ(other.run("open " + fragment), "") << game.scene;
        EXPECT_EQ(other.dump(), game.shareStart ? Start({"load " + std::string(game.scene)}).dump()
                                                : device.dump())
            << game.scene;
    }
}

// The rules panel's key hands the front end the link of the game on show, in
// every game that is sent, and the note says what the front end said; where
// the game is not sent, or no front end can send, there is no key.
TEST(ShareLink, TheRulesPanelsKeyHandsTheFrontEndTheGamesLink) {
    for (const GameEntry& game : gameTable()) {
        if (game.column == MenuColumn::None)
            continue;
        const std::vector<std::string> lines = committedScriptLines(game.scene);
        const auto halfWay = [&](Device& device) {
            for (std::size_t i = 0; i < lines.size() / 2; ++i)
                device.runner.runLine(lines[i]);
            device.run("press Informacion");
        };
        Device first;
        std::vector<std::string> handed;
        first.runner.session().setSharer([&](const std::string& fragment) {
            handed.push_back(fragment);
            return std::string("Enlace copiado");
        });
        halfWay(first);
        if (first.scene() != game.scene)
            continue;
        const std::string pressed = first.run("press Compartir");
        if (!game.share) {
            EXPECT_NE(pressed.find("error"), std::string::npos) << game.scene;
            continue;
        }
        ASSERT_EQ(pressed, "") << game.scene;
        ASSERT_EQ(handed.size(), 1u) << game.scene;
        EXPECT_EQ(first.runner.session().note(), "Enlace copiado");
        // The game as it stands, its rules open, or a puzzle's start;
        // sending it was no move.
        EXPECT_FALSE(first.runner.session().canRedo()) << game.scene;
        Device second;
        EXPECT_EQ(second.run("open " + handed.front()), "") << game.scene;
        EXPECT_TRUE(second.dump() == (game.shareStart ? Start(lines).dump() : first.dump()))
            << game.scene;
        Device without;
        halfWay(without);
        EXPECT_NE(without.run("press Compartir").find("error"), std::string::npos) << game.scene;
    }
}

// A device whose front end sends every link it is handed to a list.
struct Phone : Device {
    Phone() {
        runner.session().setSharer([this](const std::string& fragment) {
            sent.push_back(fragment);
            return std::string("Enlace copiado");
        });
    }
    std::string playerKey() const {
        const Button* key = host.scene()->findButton(play::Session::playerOperation);
        return key ? key->caption : "";
    }
    std::string note() { return runner.session().note(); }
    std::vector<std::string> sent;
};

// Two people apart play a round of Tatetí by turns: each move goes to the
// other phone as a link, neither phone can play the other's move, and the
// round ends as it does on one phone.
TEST(ShareLink, TwoPhonesPlayARoundOfTatetiByTurns) {
    Phone a;
    a.run("load Tateti");
    for (int i = 0; i < 6 && a.playerKey() != "Dos tel\u00e9fonos"; ++i)
        a.run("press Jugador2");
    ASSERT_EQ(a.playerKey(), "Dos tel\u00e9fonos") << "the key of who plays offers no other phone";
    Phone b;
    // Circles (the first side) on phone A, crosses on phone B.
    const std::vector<std::pair<Phone*, int>> moves{{&a, 5}, {&b, 1}, {&a, 3}, {&b, 2}, {&a, 7}};
    Phone* last = nullptr;
    for (const auto& [phone, cell] : moves) {
        if (last) {
            ASSERT_FALSE(last->sent.empty()) << "no link after the move on cell";
            ASSERT_EQ(phone->run("open " + last->sent.back()), "");
            EXPECT_EQ(phone->note(), play::Session::yourTurn);
            EXPECT_EQ(phone->playerKey(), "Dos tel\u00e9fonos");
        }
        if (phone == &a && cell == 3) {
            // A hint on phone A: the link leaves it out, and A keeps it.
            a.run("press Pista");
            a.run("frame");
        }
        const std::size_t sentBefore = phone->sent.size();
        phone->run("press circulo" + std::to_string(cell));
        phone->run("frame");
        EXPECT_EQ(phone->sent.size(), sentBefore + 1) << "the move on " << cell << " was not sent";
        EXPECT_EQ(phone->note(), "Enlace copiado");
        EXPECT_LE(phone->sent.back().size(), 300u);
        last = phone;
        if (cell == moves.back().second)
            break; // the round is won: a tap on the board starts the next
        // The other side's move, tried here, does nothing, and says why.
        const std::string before = phone->dump();
        phone->run("press circulo" + std::to_string(cell == 9 ? 8 : 9));
        EXPECT_EQ(phone->dump(), before) << "a phone played the other phone's move";
        EXPECT_EQ(phone->note(), play::Session::otherPhonesTurn);
    }
    // The same round on one phone ends the same.
    Device one;
    one.run("load Tateti");
    for (const auto& [phone, cell] : moves)
        one.run("press circulo" + std::to_string(cell));
    one.run("frame 2");
    a.run("frame 2");
    EXPECT_EQ(a.dump(), one.dump());
    // B's links went on from A's game, hint and all: A's round counts apart.
    const play::Records::Figures* counted = a.runner.session().records().of("Tateti");
    ASSERT_NE(counted, nullptr);
    for (const auto& [name, value] : *counted)
        EXPECT_EQ(name.rfind("hinted.", 0), 0u) << name << " counted without the hint";
    // Nor did they keep an older copy of it an undo away: the history ends
    // at the round's start.
    std::size_t undone = 0;
    while (undone <= 2 * moves.size() && a.run("undo").empty())
        ++undone;
    EXPECT_LE(undone, moves.size()) << "undo went on into another copy of the game";
    b.run("open " + a.sent.back());
    b.run("frame 2");
    EXPECT_EQ(b.dump(), one.dump()) << "the last move did not reach the other phone";
    // The key of who plays takes the game back to one phone.
    b.run("press Jugador2");
    EXPECT_EQ(b.playerKey(), "Persona");
    const std::string before = b.dump();
    b.run("press Siguiente");
    b.run("frame");
    b.run("press circulo5");
    b.run("press circulo1");
    EXPECT_NE(b.dump(), before);
}

std::string fragmentShared(Device& device) {
    return fragmentOf(device.run("share"));
}

// A link never costs the game a phone has of its scene: an older position of
// it opens as such with the game one redo away, another game leaves it one
// undo away, and a link that goes on from it simply goes on.
TEST(ShareLink, ALinkKeepsTheGameThisPhoneHad) {
    {
        Device a;
        for (const char* line : {"load Tateti", "press circulo5", "frame"})
            a.run(line);
        const std::string sentEarly = fragmentShared(a);
        for (const char* line : {"press circulo1", "frame", "press circulo3", "frame"})
            a.run(line);
        const std::string later = a.dump();
        a.run("open " + sentEarly);
        EXPECT_EQ(a.runner.session().note(), play::Session::olderLink);
        EXPECT_NE(a.dump(), later);
        EXPECT_EQ(a.run("redo"), "");
        EXPECT_EQ(a.dump(), later) << "the game gone on from the link did not come back";
    }
    {
        Device a, b;
        for (const char* line : {"load Tateti", "press circulo5", "press circulo1", "frame"})
            a.run(line);
        const std::string mine = a.dump();
        for (const char* line : {"load Tateti", "press circulo9", "frame"})
            b.run(line);
        a.run("open " + fragmentShared(b));
        EXPECT_EQ(a.dump(), b.dump());
        bool back = false;
        for (int i = 0; i < 4 && !back; ++i) {
            a.run("undo");
            back = a.dump() == mine;
        }
        EXPECT_TRUE(back) << "the game this phone had is lost";
    }
    {
        Device a, b;
        for (const char* line : {"load Tateti", "press circulo5", "frame"})
            a.run(line);
        b.run("open " + fragmentShared(a));
        for (const char* line : {"press circulo1", "frame"})
            b.run(line);
        a.run("open " + fragmentShared(b));
        EXPECT_EQ(a.dump(), b.dump());
        EXPECT_FALSE(a.runner.session().canRedo());
        EXPECT_EQ(a.run("undo"), "");
        EXPECT_EQ(a.run("undo"), "");
        EXPECT_NE(a.run("undo"), "") << "past the link's own history lies nothing to lose";
    }
    {
        // The same presses, one game scored at a frame between two of them and
        // the other not: two games, however alike their presses.
        Device a, b;
        const std::vector<std::string> row{"load Tateti",    "press circulo1", "press circulo4",
                                           "press circulo2", "press circulo5", "press circulo3"};
        for (const std::string& line : row)
            a.run(line);
        for (const char* line : {"press circulo6", "frame"})
            a.run(line);
        for (const std::string& line : row)
            b.run(line);
        for (const char* line : {"frame", "press circulo6", "frame"})
            b.run(line);
        const std::string mine = a.dump();
        ASSERT_NE(mine, b.dump()) << "the frame between changed nothing";
        a.run("open " + fragmentShared(b));
        bool back = false;
        for (int i = 0; i < 8 && !back; ++i) {
            a.run("undo");
            back = a.dump() == mine;
        }
        EXPECT_TRUE(back) << "a link of another game was taken for this one's";
    }
}

// A long game goes without what was taken back on the way, and still opens
// where it stands; a long game with nothing taken back goes whole.
TEST(ShareLink, ALongGameGoesWithoutWhatWasTakenBack) {
    Device a;
    a.run("load Tateti");
    for (int i = 0; i < 300; ++i) {
        a.run("press circulo" + std::to_string(1 + i % 9));
        a.run("frame");
        a.run("undo");
    }
    for (const char* line : {"press circulo5", "frame", "press circulo1", "frame"})
        a.run(line);
    const std::string fragment = fragmentShared(a);
    EXPECT_LE(fragment.size(), play::shortLink);
    Device b;
    EXPECT_EQ(b.run("open " + fragment), "");
    EXPECT_EQ(b.dump(), a.dump());
    EXPECT_EQ(b.run("undo"), "");
    EXPECT_EQ(b.run("undo"), "");
    EXPECT_TRUE(b.run("undo").find("error") != std::string::npos);

    Device c;
    playAtRandom(c, "MayorMenor", 400);
    const std::string whole = fragmentShared(c);
    EXPECT_GT(whole.size(), play::shortLink) << "pick a longer game";
    Device d;
    EXPECT_EQ(d.run("open " + whole), "");
    EXPECT_EQ(d.dump(), c.dump());
}

// A phone that keeps its games in a folder, as the app does.
struct KeepingPhone {
    explicit KeepingPhone(const std::filesystem::path& folder)
        : host(platform, sceneTable()), storage(folder),
          session((host.load("Intro"), host), platform, &storage),
          runner(session, &platform.clock, platform.opened, out) {}
    std::string run(const std::string& line) {
        out.str("");
        runner.runLine(line);
        return out.str();
    }
    std::string scene() const { return host.scene() ? host.scene()->name() : ""; }
    std::optional<std::string> stored(std::string_view scene) {
        return storage.read(play::Session::saveName(scene));
    }
    SimulatedPlatform platform;
    Host host;
    play::FolderStorage storage;
    play::Session session;
    std::ostringstream out;
    ScriptRunner runner;
};

// Opened over a game this phone keeps, a link's game takes its save only
// once it is played: left before that, the menu goes on with the old game.
// Where moves are taken back, the old game is one undo away meanwhile.
TEST(ShareLink, ALinkTakesTheSaveOfAKeptGameOnlyOnceItIsPlayed) {
    const auto folder = std::filesystem::temp_directory_path() / "quince-share-link-test";
    for (const std::string scene : {"MasMenos", "Tateti"}) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Device friendPhone;
        playAtRandom(friendPhone, scene, 3, 777);
        const std::string link = fragmentShared(friendPhone);
        {
            KeepingPhone mine(folder);
            playAtRandom(mine, scene, 5);
            mine.run("frame");
            const std::optional<std::string> kept = mine.stored(scene);
            ASSERT_TRUE(kept) << scene;
            EXPECT_EQ(mine.run("open " + link), "") << scene;
            EXPECT_EQ(mine.run("frame 3"), "");
            EXPECT_EQ(mine.stored(scene), kept) << scene << ": the link took the save unplayed";
            if (scene == "Tateti") {
                EXPECT_TRUE(mine.session.canUndo());
            } else {
                EXPECT_EQ(mine.session.note(), play::Session::earlierKept);
            }
            mine.run("load Intro");
            EXPECT_EQ(mine.stored(scene), kept) << scene;
        }
        {
            KeepingPhone again(folder);
            const std::optional<std::string> kept = again.stored(scene);
            EXPECT_EQ(again.run("open " + link), "");
            playAtRandom(again, scene, 1);
            again.run("frame");
            EXPECT_NE(again.stored(scene), kept)
                << scene << ": the link's game, played, was not kept";
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quince::testing
