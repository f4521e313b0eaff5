// The end of every game, as the committed play-throughs reach it: once a round
// is over, a key that looks live does something, and a key the play layer
// dims does nothing until a new round. Each key is tried on the real scene
// and the scene put back as undo puts it back.

#include "committed_script.hpp"
#include "games/cambio_escena.hpp"
#include "games/registry.hpp"
#include "play/session.hpp"
#include "play/snapshot.hpp"
#include "script/script.hpp"
#include "shell/theme.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quince {
namespace {

// Keys dimmed at the end that the rules still give an effect of no consequence:
// Pasar turno after the count is over passes a turn no one will play.
bool stillTakesAPressOfNoConsequence(const Scene& scene, const Button& key) {
    return scene.name() == "Veintiuno" && key.operation() == "pasar";
}

bool looksDimmed(const Button& b) {
    return b.captionColour == theme::textMuted &&
           (b.look.colour.a == 0 || b.look.colour == theme::surface);
}

class Ends : public ::testing::TestWithParam<std::string> {};

TEST_P(Ends, AfterTheEndEveryKeyThatLooksLiveDoesSomethingAndNoDimmedOneDoes) {
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    std::ostringstream out;
    ScriptRunner runner(host, platform, out);
    const std::vector<std::string> lines = testing::committedScriptLines(GetParam());
    ASSERT_FALSE(lines.empty());
    std::set<std::string> problems;
    int ends = 0;
    for (const std::string& line : lines) {
        runner.runLine(line);
        runner.runLine("frame");
        Scene* scene = host.scene();
        const GameEntry* row = scene ? findScene(scene->name()) : nullptr;
        if (!row || !row->engine || !scene->game())
            continue;
        const auto engine = row->engine();
        if (!engine->outcome(*scene->game()).over)
            continue;
        ++ends;
        for (DisplayObject* e : scene->gameElements()) {
            if (e->kind() != ElementKind::Button || !e->visible())
                continue;
            auto& key = static_cast<Button&>(*e);
            // A way to another scene cannot be tried here, and always does something.
            if (key.operation().empty() || CambioEscena::knows(key.operation()))
                continue;
            const play::Snapshot original = play::capture(*scene);
            const std::uint64_t serial = scene->serial();
            // A key that sends what is typed is tried with a guess typed.
            if (const InputField* field = host.typingField();
                field && field->submitOperation == key.operation())
                host.setFieldText("9876");
            const play::Snapshot before = play::capture(*scene);
            host.press(key);
            const bool changed = host.scene() != scene || scene->serial() != serial ||
                                 play::capture(*scene) != before;
            ASSERT_TRUE(host.scene() == scene && play::restore(*scene, original));
            if (looksDimmed(key) == changed && !stillTakesAPressOfNoConsequence(*scene, key))
                problems.insert(
                    scene->name() + ": " + key.name() + " (" + key.operation() + ") " +
                    (changed ? "looks dimmed but does something" : "looks live but does nothing"));
        }
    }
    std::string all;
    for (const std::string& p : problems)
        all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
    RecordProperty("ends", ends);
}

// The line drawn over a won round is the winner's: as many of its marks as
// the game's lines hold, all on show, evenly spaced along a straight line,
// and there whenever a round is won in a game of lines.
void checkWinningLines(const std::string& name, std::size_t length) {
    SCOPED_TRACE(name);
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    std::ostringstream out;
    ScriptRunner runner(host, platform, out);
    const std::vector<std::string> lines = testing::committedScriptLines(name);
    ASSERT_FALSE(lines.empty());
    int wins = 0;
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        const std::string& line = lines[number - 1];
        runner.runLine(line);
        runner.runLine("frame");
        const Scene* scene = host.scene();
        if (!scene || scene->name() != name || !scene->game())
            continue;
        const auto engine = findScene(scene->name())->engine();
        const Outcome end = engine->outcome(*scene->game());
        const std::vector<const DisplayObject*> marks = runner.session().overlay().winning;
        SCOPED_TRACE("line " + std::to_string(number));
        if (!end.over || end.winner == 0) {
            EXPECT_TRUE(marks.empty());
            continue;
        }
        ++wins;
        ASSERT_EQ(marks.size(), length);
        // The winner's: circles and green are side 1.
        const bool mill = name.starts_with("Molino");
        const std::string kind = end.winner == 1 ? (name == "CuLinea" ? "Verde"
                                                    : mill            ? "fRojo"
                                                                      : "Circulo")
                                                 : (name == "CuLinea" ? "Rojo"
                                                    : mill            ? "fVerde"
                                                                      : "Cruz");
        const auto centre = [](const DisplayObject* e) {
            const Rect r = e->bounds();
            return Point{r.x + r.w / 2, r.y + r.h / 2};
        };
        const Point a = centre(marks.front()), b = centre(marks[1]);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            EXPECT_TRUE(marks[i]->visible());
            EXPECT_TRUE(marks[i]->name().starts_with(kind)) << marks[i]->name();
            const Point p = centre(marks[i]);
            const float k = static_cast<float>(i);
            EXPECT_NEAR(p.x, a.x + k * (b.x - a.x), 1.0f);
            EXPECT_NEAR(p.y, a.y + k * (b.y - a.y), 1.0f);
        }
    }
    EXPECT_GT(wins, 0) << "the play-through wins no round";
}

TEST(WinningLine, IsTheWinnersLineOfMarksInEveryGameOfLinesAndMills) {
    checkWinningLines("Tateti", 3);
    checkWinningLines("Tateti5", 4);
    checkWinningLines("CuLinea", 4);
    checkWinningLines("MolinoOri", 3);
    checkWinningLines("Molino", 3);
}

INSTANTIATE_TEST_SUITE_P(CommittedScripts, Ends,
                         ::testing::ValuesIn(testing::committedScriptNames()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace quince
