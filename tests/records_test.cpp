// The player's records: what each game's end leaves in them, undo across an
// end, hints counted apart, the file (damaged, forged, two windows at once).

#include "committed_script.hpp"
#include "signed_text.hpp"

#include "games/registry.hpp"
#include "play/records.hpp"
#include "play/session.hpp"
#include "play/storage.hpp"
#include "script/script.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quince::testing {
namespace {

using play::Records;

// A session on a simulated platform, kept in `storage` where there is one,
// driven by script lines.
struct Player {
    explicit Player(play::Storage* storage = nullptr)
        : host(platform, sceneTable()), session((host.load("Intro"), host), platform, storage),
          runner(session, &platform.clock, platform.opened, out) {}
    std::string run(const std::string& line) {
        out.str("");
        runner.runLine(line);
        return out.str();
    }
    void runAll(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            run(line);
    }
    // The figure, or -1 where the game keeps none of that name.
    std::int64_t figure(const std::string& scene, const std::string& name) const {
        const Records::Figures* figures = session.records().of(scene);
        if (!figures)
            return -1;
        const auto it = figures->find(name);
        return it == figures->end() ? -1 : it->second;
    }
    std::int64_t rounds(const std::string& scene, int level) const {
        std::int64_t n = 0;
        for (const char* result : {"won.", "lost.", "drawn."})
            n += std::max<std::int64_t>(0, figure(scene, result + std::to_string(level)));
        return n;
    }
    SimulatedPlatform platform;
    Host host;
    play::Session session;
    std::ostringstream out;
    ScriptRunner runner;
};

std::string textOf(const DisplayObject& root, const std::string& name) {
    std::string found;
    forEachElement(root, [&](const DisplayObject& e) {
        if (e.name() == name && e.kind() == ElementKind::Text)
            found = static_cast<const TextLabel&>(e).text();
    });
    return found;
}

// A round of Tatetí the circles win, side 1, on the diagonal 3-5-7.
const std::vector<std::string> circlesWin{"load Tateti",    "press circulo5", "press circulo1",
                                          "press circulo3", "press circulo2", "press circulo7",
                                          "frame"};

// Every committed play-through ends, and leaves in the records what its end
// was: side 1's round against a person, or the puzzle's own figure.
TEST(Records, EveryGamesEndLeavesItsRecord) {
    const std::map<std::string, std::map<std::string, std::int64_t>> expected{
        {"Tateti", {{"won.0", 1}}},
        {"Tateti5", {{"lost.0", 1}}},
        {"CuLinea", {{"won.0", 1}}},
        {"MolinoOri", {{"won.0", 1}}},
        {"Molino", {{"won.0", 1}}},
        {"Reversi", {{"won.0", 1}, {"lost.0", 1}}},
        {"Papa", {{"lost.0", 1}}},
        {"Veintiuno", {{"played", 1}, {"drawn.0", -1}}}, // it names no winner
        {"Solito", {{"played", 1}, {"won", 1}, {"best", 1}, {"centre", 1}}},
        {"UnoSolo", {{"played", 1}, {"won", 1}, {"best", 1}, {"centre", 1}}},
        {"Luces", {{"played", 1}, {"won", 1}, {"best", 11}}},
        {"Numero4", {{"played", 1}, {"won", 1}, {"best", 6}}},
        {"MayorMenor", {{"played", 1}, {"best", 7}}},
        {"MasMenos", {{"played", 1}, {"best", 9}}},
        {"Preso", {{"played", 1}, {"won", 1}, {"best", 15}}},
    };
    for (const GameEntry& game : gameTable()) {
        if (game.column == MenuColumn::None)
            continue;
        Player player;
        player.runAll(committedScriptLines(game.scene));
        player.run("frame");
        const auto wanted = expected.find(std::string(game.scene));
        ASSERT_NE(wanted, expected.end()) << game.scene;
        for (const auto& [name, value] : wanted->second)
            EXPECT_EQ(player.figure(std::string(game.scene), name), value)
                << game.scene << " " << name << "\n"
                << player.run("records");
        // No game counts another's.
        for (const GameEntry& other : gameTable()) {
            if (other.scene != game.scene) {
                EXPECT_EQ(player.session.records().of(other.scene), nullptr)
                    << game.scene << " counted " << other.scene;
            }
        }
    }
}

// Against the computer, the person's rounds count against its level (the
// hint's moves against Difícil draw); the computer against itself counts
// nothing.
TEST(Records, RoundsAgainstTheComputerCountByItsLevel) {
    Player player;
    player.runAll({"load Tateti", "computer 2 3", "frame"});
    for (int i = 0; i < 20 && player.rounds("Tateti", 3) == 0; ++i) {
        const std::string h = player.run("hint");
        const auto at = h.find("\"hint\": \"");
        if (at != std::string::npos)
            player.run("press " + h.substr(at + 9, h.find('"', at + 9) - at - 9));
        player.runAll({"frame", "wait 1000", "frame", "frame"});
    }
    EXPECT_EQ(player.figure("Tateti", "drawn.3"), 1) << player.run("records");
    EXPECT_EQ(player.rounds("Tateti", 0), 0)
        << "a round against Difícil counted as against a person";
    Player machines;
    machines.runAll({"load Tateti", "computer 1 3", "computer 2 3"});
    for (int i = 0; i < 40; ++i)
        machines.runAll({"wait 1000", "frame"});
    EXPECT_EQ(machines.session.records().of("Tateti"), nullptr) << machines.run("records");
}

// Undo of the move that ended a round takes its result back; put forward
// again, it counts once.
TEST(Records, UndoAcrossAnEndTakesTheResultBack) {
    Player player;
    player.runAll(circlesWin);
    EXPECT_EQ(player.figure("Tateti", "won.0"), 1);
    EXPECT_EQ(player.run("undo"), "");
    player.run("frame");
    EXPECT_EQ(player.session.records().of("Tateti"), nullptr) << player.run("records");
    EXPECT_EQ(player.run("redo"), "");
    player.run("frame");
    EXPECT_EQ(player.figure("Tateti", "won.0"), 1) << player.run("records");
    // Undo that goes back past the next round's start to this end, and redo
    // out of it, count it no more.
    player.runAll({"press Siguiente", "frame", "press circulo5", "frame"});
    player.runAll({"undo", "frame", "undo", "frame", "redo", "frame", "redo", "frame"});
    EXPECT_EQ(player.figure("Tateti", "won.0"), 1) << player.run("records");
}

// A hint shown goes with the round it was shown in: through an undo of the
// round's end and its redo, and through a save resumed part way. The round
// after it, resumed, counts as any other.
TEST(Records, AHintStaysWithItsRoundThroughUndoAndAResume) {
    const std::vector<std::string> hintFirst{"load Tateti", "press Pista", "frame"};
    const std::vector<std::string> moves(circlesWin.begin() + 1, circlesWin.end());
    Player player;
    player.runAll(hintFirst);
    player.runAll(moves);
    ASSERT_EQ(player.figure("Tateti", "hinted.won.0"), 1) << player.run("records");
    player.runAll({"undo", "frame", "redo", "frame"});
    EXPECT_EQ(player.figure("Tateti", "hinted.won.0"), 1) << player.run("records");
    EXPECT_EQ(player.figure("Tateti", "won.0"), -1)
        << "the redo counted the round without its hint";

    // Saved after the hint and a move, and resumed by another window.
    const auto resumed = [&](const std::vector<std::string>& before,
                             const std::vector<std::string>& after) {
        Player first;
        first.runAll(before);
        const auto text = first.session.saveText();
        auto again = std::make_unique<Player>();
        std::string why;
        EXPECT_TRUE(text && again->session.resumeFrom(*text, &why)) << why;
        again->runAll(after);
        return again;
    };
    std::vector<std::string> before = hintFirst;
    before.insert(before.end(), moves.begin(), moves.begin() + 1);
    const auto second = resumed(before, {moves.begin() + 1, moves.end()});
    EXPECT_EQ(second->figure("Tateti", "hinted.won.0"), 1) << second->run("records");
    EXPECT_EQ(second->figure("Tateti", "won.0"), -1) << "the hint was forgotten by the resume";

    // The hinted round ended before the save: the next round is its own.
    before = hintFirst;
    before.insert(before.end(), moves.begin(), moves.end());
    before.insert(before.end(), {"press Siguiente", "frame", "press circulo5", "frame"});
    const auto third = resumed(before, {moves.begin() + 1, moves.end()});
    EXPECT_EQ(third->rounds("Tateti", 0), 1) << third->run("records");

    // Resumed at its end: the round counted where it was played, and an undo
    // and a redo of its end here count it no more. The next round counts.
    before = hintFirst;
    before.insert(before.end(), moves.begin(), moves.end());
    const auto ended = resumed(before, {"undo", "frame", "redo", "frame"});
    EXPECT_EQ(ended->session.records().of("Tateti"), nullptr) << ended->run("records");
    ended->runAll({"press Siguiente", "frame"});
    ended->runAll(moves);
    EXPECT_EQ(ended->rounds("Tateti", 0), 1) << ended->run("records");
    // So does a round begun afresh after the end was taken back.
    const auto restarted = resumed(before, {"undo", "frame", "press Siguiente", "frame"});
    restarted->runAll(moves);
    EXPECT_EQ(restarted->rounds("Tateti", 0), 1) << restarted->run("records");
}

// In a game kept in a folder: a hint asked for in a resumed game, and the
// game left at once, is kept for the next resume; a round ended, left and
// taken up again, is taken back by undo and counted again by redo.
TEST(Records, AResumedGameKeepsItsHintAndItsEnd) {
    const auto folder = std::filesystem::temp_directory_path() / "quince-records-resumed";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    play::FolderStorage storage(folder);
    const std::vector<std::string> moves(circlesWin.begin() + 1, circlesWin.end());
    Player(&storage).runAll({"load Tateti", moves[0], "frame", "load Intro", "frame"});
    Player(&storage).runAll(
        {"load Tateti", "frame", "press Pista", "frame", "load Intro", "frame"});
    Player last(&storage);
    last.runAll({"load Tateti", "frame"});
    last.runAll({moves.begin() + 1, moves.end()});
    EXPECT_EQ(last.figure("Tateti", "hinted.won.0"), 1) << last.run("records");

    std::filesystem::create_directories(folder / "other");
    play::FolderStorage other(folder / "other");
    Player player(&other);
    player.runAll(circlesWin);
    player.runAll({"load Intro", "frame", "load Tateti", "frame", "undo", "frame"});
    EXPECT_EQ(player.session.records().of("Tateti"), nullptr) << player.run("records");
    player.runAll({"redo", "frame"});
    EXPECT_EQ(player.figure("Tateti", "won.0"), 1) << player.run("records");
    std::filesystem::remove_all(folder);
}

// Dados y rejas counts its throws on the screen, where a resumed game counts
// on from where it was, and the win's count is the record.
TEST(Records, TheThrowsOfDadosYRejasGoOnThroughAResume) {
    Player player;
    const auto throws = [](Player& p) { return textOf(p.host.scene()->root(), "tiradas"); };
    player.runAll({"load Preso", "press Apreto5", "press Apreto6", "frame"});
    EXPECT_EQ(throws(player), "Tirada 1") << "going over the throw is no new throw";
    player.runAll({"wait 5", "press Apreto9", "frame"});
    EXPECT_EQ(throws(player), "Tirada 2");
    const auto text = player.session.saveText();
    Player again;
    std::string why;
    ASSERT_TRUE(text && again.session.resumeFrom(*text, &why)) << why;
    EXPECT_EQ(throws(again), "Tirada 2");

    Player won;
    won.runAll(committedScriptLines("Preso"));
    EXPECT_EQ(throws(won), "En 15 tiradas");
    EXPECT_EQ(won.figure("Preso", "best"), 15);
}

// A puzzle solved with a hint is counted apart, beats no record of its own
// and says nothing of one; a better result without says "¡Nueva marca!".
TEST(Records, HintsAreCountedApartAndANewBestIsSaid) {
    Player player;
    const std::vector<std::string> lines = committedScriptLines("Solito");
    player.runAll(lines);
    player.run("frame");
    ASSERT_EQ(player.figure("Solito", "best"), 1);
    player.runAll({"press Solito", "frame", "press Pista", "frame"});
    // The rest of the game as the hints go (asked of the session: a script
    // could not pay for so many searches).
    for (int i = 0; i < 120 && player.figure("Solito", "hinted.played") < 0; ++i) {
        const std::optional<Advice> advice = player.session.hint();
        if (!advice || !advice->press)
            break;
        player.runAll({"press " + *advice->press, "frame"});
    }
    EXPECT_EQ(player.figure("Solito", "hinted.played"), 1) << player.run("records");
    EXPECT_EQ(player.figure("Solito", "played"), 1) << "a hinted game counted with the others";
    EXPECT_NE(player.session.note(), play::Session::newRecord);

    Records records;
    play::Result result;
    result.scene = "Luces";
    result.score.won = true;
    result.score.figure = 20;
    EXPECT_FALSE(records.add(result)) << "a first result beats nothing";
    result.score.figure = 25;
    EXPECT_FALSE(records.add(result));
    result.score.figure = 12;
    EXPECT_TRUE(records.add(result));
    EXPECT_EQ(records.of("Luces")->at("best"), 12);
    EXPECT_EQ(records.of("Luces")->at("played"), 3);
    EXPECT_EQ(records.of("Luces")->at("streak.best"), 3);
    play::Result run;
    run.scene = "MayorMenor";
    run.score.figure = 4;
    run.score.lowerIsBetter = false;
    records.add(run);
    run.score.figure = 9;
    EXPECT_TRUE(records.add(run)) << "a longer run is the better one";
    EXPECT_EQ(records.of("MayorMenor")->at("best"), 9);
}

// What the file holds comes back; a damaged or forged one is refused with
// its reason, and a session sets it aside and starts afresh.
TEST(Records, DamagedAndForgedFilesAreRefusedAndSetAside) {
    Records records;
    play::Result round;
    round.scene = "Tateti";
    round.twoPlayers = true;
    round.against = 3;
    round.winner = 1;
    records.add(round);
    play::Result solved;
    solved.scene = "Luces";
    solved.hinted = solved.score.won = true;
    solved.score.figure = 14;
    records.add(solved);
    const std::string good = records.text();
    ASSERT_EQ(Records::read(good), records);
    const std::string header = "quince-marcas 1\n";
    const std::vector<std::pair<std::string, std::string>> bad{
        {"empty", ""},
        {"another version", signedAgain("quince-marcas 2\nTateti won.0 1\n")},
        {"a changed number",
         good.substr(0, good.find("won.3 ") + 6) + "9" + good.substr(good.find("won.3 ") + 7)},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a game there is not", signedAgain(header + "Ajedrez won.0 1\n")},
        {"the menu", signedAgain(header + "Intro won.0 1\n")},
        {"a figure no game keeps", signedAgain(header + "Tateti wins 1\n")},
        {"a number past bounds", signedAgain(header + "Tateti won.0 99999999999\n")},
        {"not a number", signedAgain(header + "Tateti won.0 1e3\n")},
        {"a figure twice", signedAgain(header + "Tateti won.0 1\nTateti won.0 2\n")},
        {"a line of two words", signedAgain(header + "Tateti won.0\n")},
        {"more lines than any player's",
         [&] {
             std::string body = header;
             for (int i = 0; i < 2001; ++i)
                 body += "Tateti won.0 1\n";
             return signedAgain(body);
         }()},
    };
    ASSERT_TRUE(Records::read(signedAgain(header + "Tateti won.0 1\n")))
        << "the cases below are refused for what they say";
    for (const auto& [what, text] : bad) {
        std::string why;
        EXPECT_FALSE(Records::read(text, &why)) << what;
        EXPECT_FALSE(why.empty()) << what;
    }

    const auto folder = std::filesystem::temp_directory_path() / "quince-records-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    play::FolderStorage storage(folder);
    ASSERT_TRUE(storage.write(Records::fileName, bad[2].second));
    Player player(&storage);
    EXPECT_TRUE(player.session.records().empty());
    EXPECT_TRUE(std::filesystem::exists(folder / (std::string(Records::fileName) + ".bad")));
    player.runAll(circlesWin);
    Player later(&storage);
    EXPECT_EQ(later.figure("Tateti", "won.0"), 1);
    std::filesystem::remove_all(folder);
}

// Two windows on one folder each end a round: both are counted, however
// their writes fall, the app's through its writer thread as well.
TEST(Records, TwoWindowsEachKeepTheirResults) {
    const auto folder = std::filesystem::temp_directory_path() / "quince-records-two";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        play::FolderStorage files(folder);
        play::BackgroundStorage a(files), b(files);
        Player first(&a), second(&b);
        first.runAll(circlesWin);
        second.runAll(circlesWin);
        first.runAll({"press Siguiente", "frame"});
        first.runAll(circlesWin);
        a.flush();
        b.flush();
    }
    play::FolderStorage files(folder);
    Player later(&files);
    EXPECT_EQ(later.rounds("Tateti", 0), 3) << later.run("records");
    EXPECT_GE(later.figure("Tateti", "won.0"), 2) << later.run("records");
    std::filesystem::remove_all(folder);

    // An undo in one window takes back its own round alone, whatever the
    // other counted since; of a puzzle, its counts, and a best stays.
    std::filesystem::create_directories(folder);
    {
        play::FolderStorage a(folder), b(folder);
        Player first(&a), second(&b);
        first.runAll(circlesWin);
        // The second goes on from the first's save, to a round of its own.
        second.runAll({"load Tateti", "frame", "press Siguiente", "frame"});
        second.runAll({circlesWin.begin() + 1, circlesWin.end()});
        ASSERT_EQ(Player(&a).rounds("Tateti", 0), 2);
        first.runAll({"undo", "frame"});
        Player after(&a);
        EXPECT_EQ(after.rounds("Tateti", 0), 1) << after.run("records");
    }
    std::filesystem::remove_all(folder);
    Records records;
    play::Result solved;
    solved.scene = "Luces";
    solved.score.won = true;
    solved.score.figure = 12;
    records.add(solved);
    const Records::Figures before = *records.of("Luces");
    solved.score.figure = 9;
    records.add(solved);
    const Records::Figures after = *records.of("Luces");
    solved.score.figure = 20;
    records.add(solved); // another window's, since
    records.takeBack("Luces", &before, after);
    EXPECT_EQ(records.figure("Luces", "played"), 2);
    EXPECT_EQ(records.figure("Luces", "sum"), 32);
    EXPECT_EQ(records.figure("Luces", "best"), 9) << "a best went with the counts";
}

// Each game's card in the menu says what its records hold, in a line low on
// the card, after "Seguir" where the game goes on.
TEST(Records, TheMenusCardsSayEachGamesRecord) {
    const auto resultOf = [](std::string scene, int against, int winner) {
        play::Result r;
        r.scene = std::move(scene);
        r.twoPlayers = true;
        r.against = against;
        r.winner = winner;
        return r;
    };
    const auto solved = [](std::string scene, std::int64_t figure, bool centre = false,
                           bool lowerIsBetter = true) {
        play::Result r;
        r.scene = std::move(scene);
        r.score.won = true;
        r.score.figure = figure;
        r.score.centre = centre;
        r.score.lowerIsBetter = lowerIsBetter;
        return r;
    };
    Records records;
    for (const auto& r :
         {resultOf("Tateti", 0, 1), resultOf("Tateti", 3, 1), resultOf("Tateti", 3, 2),
          resultOf("Tateti", 3, 1), resultOf("CuLinea", 0, 0)})
        records.add(r);
    records.add(solved("Luces", 1));
    records.add(solved("Solito", 1, true));
    records.add(solved("UnoSolo", 3));
    records.add(solved("Numero4", 5));
    records.add(solved("MayorMenor", 7, false, false));
    records.add(solved("Preso", 9));
    play::Result counted; // a round of a game that names no winner
    counted.scene = "Veintiuno";
    records.add(counted);
    const std::vector<std::pair<const char*, const char*>> lines{
        {"Tateti", "2\u20131 contra Dif\u00edcil"},
        {"CuLinea", "1 empate a dos"},
        {"Luces", "Mejor: 1 toque"},
        {"Solito", "Mejor: 1 ficha, al centro"},
        {"UnoSolo", "Mejor: 3 fichas"},
        {"Numero4", "Mejor: 5 intentos"},
        {"MayorMenor", "Mejor racha: 7"},
        {"Preso", "Mejor: 9 tiradas"},
        {"Veintiuno", "1 jugada"},
        {"Papa", ""},
    };
    for (const auto& [scene, line] : lines)
        EXPECT_EQ(records.summary(scene), line) << scene;

    // On the card itself, after a round and back in the menu.
    Player player;
    player.runAll(circlesWin);
    player.runAll({"load Intro", "frame"});
    const Button* card = player.host.scene()->findButton("Tateti");
    ASSERT_NE(card, nullptr);
    std::string said;
    for (const auto& child : card->children())
        if (child->kind() == ElementKind::Text)
            said = static_cast<const TextLabel&>(*child).text();
    EXPECT_EQ(said, "1\u20130 a dos");
}

// The screen of records lists each game that has any; "Borrar marcas" asks
// first, then clears them, in the file too.
TEST(Records, TheScreenListsThemAndClearingAsksFirst) {
    const auto folder = std::filesystem::temp_directory_path() / "quince-records-screen";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    play::FolderStorage storage(folder);
    Player player(&storage);
    player.runAll(committedScriptLines("Solito"));
    player.run("frame");
    player.runAll(circlesWin);
    player.runAll({"load Marcas", "frame"});
    const DisplayObject& root = player.host.scene()->root();
    const DisplayObject* tateti = nullptr;
    forEachElement(root, [&](const DisplayObject& e) {
        if (e.name() == "marcaTateti")
            tateti = &e;
    });
    ASSERT_NE(tateti, nullptr) << "Tatet\u00ed has no line";
    EXPECT_EQ(textOf(*tateti, "cifras"), "1\u20130\u20130 a dos");
    EXPECT_FALSE(textOf(root, "cifras").empty());
    EXPECT_EQ(player.run("press BorrarMarcas"), "");
    EXPECT_EQ(player.session.note(), play::Session::askClearRecords);
    EXPECT_FALSE(player.session.records().empty()) << "cleared without asking";
    EXPECT_EQ(player.run("press BorrarMarcas"), "");
    player.run("frame");
    EXPECT_TRUE(player.session.records().empty());
    EXPECT_FALSE(textOf(player.host.scene()->root(), "ninguna").empty());
    Player later(&storage);
    EXPECT_TRUE(later.session.records().empty()) << "the file kept what was cleared";
    std::filesystem::remove_all(folder);
}

// With records in every game, the screen still lists them all, each game's
// line of its menu card beside its name, within the list's place.
TEST(Records, TheScreenFitsEveryGame) {
    Player player;
    for (const GameEntry& game : gameTable()) {
        if (game.column == MenuColumn::None)
            continue;
        player.runAll(committedScriptLines(game.scene));
        player.run("frame");
    }
    player.runAll({"load Marcas", "frame"});
    const DisplayObject* list = nullptr;
    for (const auto& child : player.host.scene()->root().children())
        if (child->name() == "lista")
            list = child.get();
    ASSERT_NE(list, nullptr);
    std::size_t rows = 0;
    for (const GameEntry& game : gameTable()) {
        if (!player.session.records().of(game.scene))
            continue;
        const DisplayObject* row = nullptr;
        for (const auto& child : list->children())
            if (child->name() == "marca" + std::string(game.scene))
                row = child.get();
        ASSERT_NE(row, nullptr) << game.scene << " has no line";
        EXPECT_LE(row->rect.y + row->rect.h, list->rect.h) << game.scene << " is cut";
        EXPECT_EQ(textOf(*row, "cifras"), player.session.records().summary(game.scene).empty()
                                              ? std::string("con pistas")
                                              : player.session.records().summary(game.scene))
            << game.scene;
        ++rows;
    }
    EXPECT_GT(rows, 11u) << "too few games with records to need the brief lines";
}

} // namespace
} // namespace quince::testing
