// The computer's player of both mill games, through the real scenes.
//   QUINCE_LONG_MATCHES=1 plays 200 games per pairing and prints the figures.

#include "games/mill/engines.hpp"
#include "games/mill/mill_board.hpp"
#include "games/mill/mill_engine.hpp"
#include "games/mill/mill_game.hpp"
#include "scene_fixture.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace quince::testing {
namespace {

struct Variant {
    const char* scene;
    MillVariant variant;
    std::unique_ptr<Engine> (*make)();
};
const Variant classic{"MolinoOri", MillVariant::Classic, makeMolinoOriEngine};
const Variant flying{"Molino", MillVariant::Flying, makeMolinoEngine};

std::string pointName(int k) {
    return "A" + std::to_string(k);
}

// A scene of one mill game, and the game behind it.
struct Table {
    explicit Table(const char* scene, std::int64_t wait = 0) : host(platform, sceneTable()) {
        platform.clock.wait(wait);
        host.load(scene);
        host.frame();
    }
    const MillGame& game() const { return dynamic_cast<const MillGame&>(*host.scene()->game()); }
    std::vector<std::int32_t> row() const { return host.scene()->gameState(); }
    void setRow(const std::vector<std::int32_t>& r) {
        ASSERT_TRUE(host.scene()->setGameState(r));
        host.frame();
    }

    SimulatedPlatform platform;
    Host host;
};

// The points whose press the game takes in the position `row`: each tried on a
// second copy of the game, a press it refuses changes none of its fields.
std::uint32_t acceptedPresses(Table& probe, const std::vector<std::int32_t>& row) {
    std::uint32_t accepted = 0;
    for (int k = 0; k < 24; ++k) {
        probe.host.scene()->setGameState(row);
        probe.host.press(pointName(k));
        if (probe.row() != row)
            accepted |= 1u << k;
    }
    return accepted;
}

std::string describe(const MillTurn& t) {
    std::string s = millStageName(t.stage);
    s += " side " + std::to_string(t.position.side) + " hands " +
         std::to_string(t.position.hand[0]) + "/" + std::to_string(t.position.hand[1]) + " ";
    for (int k = 0; k < 24; ++k)
        s += (t.position.men[0] >> k & 1) ? 'R' : (t.position.men[1] >> k & 1) ? 'G' : '.';
    s += " selected " + std::to_string(t.selected) + " winner " + std::to_string(t.winner);
    return s;
}

// Where the game's row keeps whose turn it is and whether a removal is due.
constexpr std::size_t turnoAt = 40, eAt = 41;

// The whole turns the search plays must be the press sequences of the turn
// that has just begun, each leading where its presses lead.
void expectTurnsArePressSequences(const MillTurn& turn, MillVariant variant) {
    struct Ends {
        MillMove move;
        MillPosition after;
    };
    std::vector<Ends> byPresses;
    const auto finish = [&](MillTurn t, int from, int to) {
        if (t.stage != MillStage::Remove && t.stage != MillStage::Over) {
            byPresses.push_back({{std::int8_t(from), std::int8_t(to), -1}, t.position});
            return;
        }
        if (t.stage == MillStage::Over && t.position.side != turn.position.side) {
            byPresses.push_back({{std::int8_t(from), std::int8_t(to), -1}, t.position});
            return;
        }
        // A mill: one whole turn per piece it may take.
        for (std::uint32_t takes = MillTurn{t.position, MillStage::Remove}.presses(variant); takes;
             takes &= takes - 1) {
            MillTurn taken{t.position, MillStage::Remove};
            const int take = std::countr_zero(takes);
            taken.press(variant, take);
            byPresses.push_back(
                {{std::int8_t(from), std::int8_t(to), std::int8_t(take)}, taken.position});
        }
    };
    for (std::uint32_t first = turn.presses(variant); first; first &= first - 1) {
        MillTurn t = turn;
        const int a = std::countr_zero(first);
        t.press(variant, a);
        if (turn.stage == MillStage::Place) {
            finish(t, -1, a);
            continue;
        }
        for (std::uint32_t second = t.presses(variant); second; second &= second - 1) {
            MillTurn u = t;
            const int b = std::countr_zero(second);
            u.press(variant, b);
            finish(u, a, b);
        }
    }
    std::vector<MillMove> moves;
    millMoves(turn.position, variant, moves);
    ASSERT_EQ(moves.size(), byPresses.size()) << describe(turn);
    for (std::size_t i = 0; i < moves.size(); ++i) {
        MillPosition after = turn.position;
        after.play(moves[i]);
        const bool found = std::any_of(byPresses.begin(), byPresses.end(), [&](const Ends& e) {
            return e.move.from == moves[i].from && e.move.to == moves[i].to &&
                   e.move.take == moves[i].take && e.after == after;
        });
        EXPECT_TRUE(found) << "turn " << int(moves[i].from) << ">" << int(moves[i].to) << " x"
                           << int(moves[i].take) << " from " << describe(turn);
    }
}

// ---------------------------------------------------------------------------
// The engine's board beside the real game

// Random rounds, some presses the game refuses among them, and Fácil's presses
// to reach mills and ends: after every press the engine's board, stepped on
// its own, must be the game's, take the same presses, and agree on whose press
// is due and who has won.
void playSideBySide(const Variant& v, int rounds) {
    const auto engine = v.make();
    Table probe(v.scene);
    std::uint64_t seed = 99;
    const auto draw = [&seed](std::uint32_t bound) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>((seed >> 33) % bound);
    };
    int ended = 0, blocked = 0, flew = 0, removals = 0;
    for (int round = 0; round < rounds; ++round) {
        Table table(v.scene, round);
        auto model = millTurnOf(table.game());
        ASSERT_TRUE(model);
        ASSERT_EQ(*model, MillTurn{}) << "a new game is an empty board, red to place";
        for (int step = 0; step < 600; ++step) {
            const auto actual = millTurnOf(table.game());
            ASSERT_TRUE(actual);
            ASSERT_EQ(*actual, *model) << "step " << step << "\ngame:  " << describe(*actual)
                                       << "\nmodel: " << describe(*model);
            ASSERT_EQ(engine->toMove(table.game()), model->presser()) << describe(*model);
            const auto row = table.row();
            const bool banner = table.game().ganoRojo->shown() || table.game().ganoVerde->shown();
            if (model->stage != MillStage::Over) {
                ASSERT_FALSE(banner) << describe(*model);
                ASSERT_EQ(model->presser(), row[eAt] == 1 ? 3 - row[turnoAt] : row[turnoAt]);
            }
            if (model->stage == MillStage::Place || model->stage == MillStage::Select)
                expectTurnsArePressSequences(*model, v.variant);
            const Outcome o = engine->outcome(table.game());
            ASSERT_EQ(o.over, model->stage == MillStage::Over) << describe(*model);
            if (o.over) {
                ASSERT_EQ(o.winner, model->winner);
                const auto* shown = o.winner == 1 ? table.game().ganoRojo : table.game().ganoVerde;
                EXPECT_TRUE(shown->shown()) << "winner " << o.winner;
                ++ended;
                break;
            }
            const std::uint32_t legal = model->presses(v.variant);
            ASSERT_EQ(acceptedPresses(probe, table.row()), legal) << describe(*model);
            if (legal == 0) {
                // Only a side that has to step and cannot.
                EXPECT_EQ(v.variant, MillVariant::Classic);
                EXPECT_EQ(model->stage, MillStage::Select);
                EXPECT_FALSE(engine->plan(table.game(), Level::Dificil, seed)());
                ++blocked;
                break;
            }
            flew += model->stage == MillStage::Destination &&
                    model->position.flies(MillVariant::Classic, model->position.side);
            removals += model->stage == MillStage::Remove;
            int point = 0;
            const std::uint32_t kind = draw(10);
            if (kind < 2) {
                point = static_cast<int>(draw(24));
            } else if (kind < 6) {
                const auto press = engine->plan(table.game(), Level::Facil, seed)();
                ASSERT_TRUE(press);
                point = std::stoi(press->substr(1));
                ASSERT_TRUE(legal >> point & 1) << "Fácil pressed a refused point " << point;
            } else {
                auto k = draw(static_cast<std::uint32_t>(std::popcount(legal)));
                std::uint32_t rest = legal;
                while (k--)
                    rest &= rest - 1;
                point = std::countr_zero(rest);
            }
            ASSERT_EQ(table.host.press(pointName(point)), Host::Press::Done);
            table.host.frame();
            if (legal >> point & 1)
                model->press(v.variant, point);
        }
    }
    // The rounds must have reached what the comparison is about.
    EXPECT_GT(ended, rounds / 3);
    EXPECT_GT(removals, rounds);
    if (v.variant == MillVariant::Classic) {
        EXPECT_GT(flew, 0);
    }
    std::printf("%s: %d rounds ended, %d blocked, %d removals\n", v.scene, ended, blocked,
                removals);
}

TEST(MillEngineBoard, AgreesWithTheClassicGameAfterEveryPress) {
    playSideBySide(classic, 40);
}

TEST(MillEngineBoard, AgreesWithTheFlyingGameAfterEveryPress) {
    playSideBySide(flying, 40);
}

// ---------------------------------------------------------------------------
// Positions set up on the real game

// The game's fields for a board drawn as 24 characters in point order ('R'
// red, 'G' green, '.' empty), in the moving phase unless the placements say
// otherwise. Lines that stand full have counted already, as in play.
struct Drawn {
    const char* board;
    int turno = 1;
    int e = 0; // a removal pending for the side that is not `turno`
    int placedRed = 8, placedGreen = 8;
};

std::vector<std::int32_t> rowOf(const Drawn& s) {
    std::vector<std::int32_t> row;
    int red = 0, green = 0;
    for (int k = 0; k < 24; ++k) {
        const char c = s.board[k];
        row.push_back(c == 'R' ? 1 : c == 'G' ? 2 : 0);
        red += c == 'R';
        green += c == 'G';
    }
    for (const auto& line : millLines) {
        const std::int32_t a = row[static_cast<std::size_t>(line[0])];
        const bool full = a != 0 && a == row[static_cast<std::size_t>(line[1])] &&
                          a == row[static_cast<std::size_t>(line[2])];
        row.push_back(full ? 0 : 1);
    }
    const bool moving = s.placedRed == 8 && s.placedGreen == 8;
    for (const int v :
         {s.turno, s.e, red, green, moving ? 2 : 1, s.placedGreen, s.placedRed, 1, 0, 0, 0})
        row.push_back(v);
    return row;
}

// The presses `level` makes from the position until the turn has passed to
// the other side or the round is over.
std::vector<std::string> playTurn(Table& table, const Engine& engine, Level level,
                                  std::uint64_t seed = 3) {
    std::vector<std::string> presses;
    const int side = engine.toMove(table.game());
    while (presses.size() < 4 && !engine.outcome(table.game()).over &&
           engine.toMove(table.game()) == side) {
        const auto press = engine.plan(table.game(), level, seed)();
        if (!press)
            break;
        presses.push_back(*press);
        EXPECT_EQ(table.host.press(*press), Host::Press::Done);
        table.host.frame();
    }
    return presses;
}

constexpr Level allLevels[] = {Level::Facil, Level::Normal, Level::Dificil};

// Red steps 9 > 1 to close 0-1-2 and takes one of green's three pieces.
TEST(MillEngineChoice, EveryLevelTakesTheWinningMill) {
    const auto engine = makeMolinoOriEngine();
    for (const Level level : allLevels) {
        Table table(classic.scene);
        table.setRow(rowOf({"R.R..R...R..G....G.....G"}));
        const auto presses = playTurn(table, *engine, level);
        ASSERT_EQ(presses.size(), 3u) << "level " << static_cast<int>(level);
        EXPECT_EQ(presses[0], "A9");
        EXPECT_EQ(presses[1], "A1");
        const Outcome o = engine->outcome(table.game());
        EXPECT_TRUE(o.over);
        EXPECT_EQ(o.winner, 1);
        EXPECT_TRUE(table.game().ganoRojo->shown());
        EXPECT_EQ(engine->toMove(table.game()), 0);
        EXPECT_FALSE(engine->plan(table.game(), level, 1)()) << "a press after the end";
    }
}

// Red, down to three pieces, faces green's 3-4 with 5 open and no mill of its
// own: 8 or 21 must fly to 5 (13 leaving would open 10-15-13 for green).
TEST(MillEngineChoice, NormalAndDificilBlockAMillThatWouldLose) {
    const auto engine = makeMolinoEngine();
    for (const Level level : {Level::Normal, Level::Dificil}) {
        for (const std::uint64_t seed : {1, 2, 3}) {
            Table table(flying.scene);
            table.setRow(rowOf({"...GG...R.G..RGG..G..R.."}));
            const auto presses = playTurn(table, *engine, level, seed);
            ASSERT_EQ(presses.size(), 2u);
            EXPECT_TRUE(presses[0] == "A8" || presses[0] == "A21") << presses[0];
            EXPECT_EQ(presses[1], "A5") << "level " << static_cast<int>(level);
        }
    }
}

// Red has closed 0-1-2 and takes a piece; green's 3-4 would close on 5 and
// take red to two: one of those two has to go.
TEST(MillEngineChoice, NormalAndDificilTakeAPieceOfTheMillThatThreatens) {
    const auto engine = makeMolinoEngine();
    for (const Level level : {Level::Normal, Level::Dificil}) {
        Table table(flying.scene);
        table.setRow(rowOf({"RRRGG.....G...G...G.....", 2, 1}));
        ASSERT_EQ(engine->toMove(table.game()), 1) << "the removal is red's press";
        const auto press = engine->plan(table.game(), level, 4)();
        ASSERT_TRUE(press);
        EXPECT_TRUE(*press == "A3" || *press == "A4") << *press;
    }
}

// Red's four corner pieces are walled in by green: the classic game has no
// rule for it, so the round is not over, red is still to press, and there is
// no press to give. In the flying game the same pieces can leave.
TEST(MillEngineChoice, ABlockedSideHasNoPressAndTheRoundGoesOn) {
    const Drawn walled{"RGRRGRGG................"};
    const auto engine = makeMolinoOriEngine();
    Table table(classic.scene);
    table.setRow(rowOf(walled));
    EXPECT_FALSE(engine->outcome(table.game()).over);
    EXPECT_EQ(engine->toMove(table.game()), 1);
    for (const Level level : allLevels)
        EXPECT_FALSE(engine->plan(table.game(), level, 1)()) << static_cast<int>(level);
    EXPECT_EQ(engine->advise(table.game(), 1).press, std::nullopt);
    Table probe(classic.scene);
    EXPECT_EQ(acceptedPresses(probe, table.row()), 0u) << "the game has a press after all";

    const auto flyingEngine = makeMolinoEngine();
    Table free(flying.scene);
    free.setRow(rowOf(walled));
    EXPECT_TRUE(flyingEngine->plan(free.game(), Level::Dificil, 1)());
}

TEST(MillEngineChoice, TheSamePositionAndSeedGiveTheSamePress) {
    for (const Variant* v : {&classic, &flying}) {
        const auto engine = v->make();
        Table played(v->scene);
        for (int i = 0; i < 30; ++i)
            playTurn(played, *engine, Level::Normal, static_cast<std::uint64_t>(i));
        Table copy(v->scene, 777);
        copy.setRow(played.row());
        for (const Level level : allLevels) {
            for (const std::uint64_t seed : {5, 6}) {
                const auto a = engine->plan(played.game(), level, seed)();
                EXPECT_TRUE(a);
                EXPECT_EQ(a, engine->plan(copy.game(), level, seed)());
            }
        }
    }
}

// The search may run on another thread while the game goes on: what it
// answers is fixed when it is asked for.
TEST(MillEngineChoice, TheSearchKeepsThePositionItWasAskedAbout) {
    const auto engine = makeMolinoOriEngine();
    Table table(classic.scene);
    for (const int k : {0, 9, 20, 4})
        table.host.press(pointName(k));
    table.host.frame();
    const Search asked = engine->plan(table.game(), Level::Dificil, 8);
    const auto expected = engine->plan(table.game(), Level::Dificil, 8)();
    table.host.press("A12");
    table.host.frame();
    table.host.press("start");
    table.host.frame();
    EXPECT_EQ(asked(), expected);
}

TEST(MillEngineChoice, OnlyThePointsAreMoves) {
    const auto engine = makeMolinoOriEngine();
    for (int k = 0; k < 24; ++k)
        EXPECT_TRUE(engine->isMove(pointName(k)));
    for (const char* other : {"start", "Informacion", "Intro", "A24", "A", ""})
        EXPECT_FALSE(engine->isMove(other)) << other;
}

// ---------------------------------------------------------------------------
// Matches between levels

struct Tally {
    int wins[3] = {0, 0, 0}; // [0] draws, [1] first level's, [2] second's
    int blocked = 0;         // draws where a side could not move
    int unfinished = 0;      // draws that ran past the cap of presses
    int games = 0;
};

// One round, sides `first` (red) and `second`: every press the engine gives
// must be one the game takes. A blocked side or a round past `cap` presses is
// a draw: the game has no rule that ends either.
int playRound(const Variant& v, const Engine& engine, Level first, Level second, std::uint64_t seed,
              Tally& tally, int cap) {
    Table table(v.scene, static_cast<std::int64_t>(seed % 1000));
    const Level levels[3] = {Level::Person, first, second};
    for (int i = 0; i < cap; ++i) {
        const Outcome o = engine.outcome(table.game());
        if (o.over)
            return o.winner;
        const int side = engine.toMove(table.game());
        EXPECT_TRUE(side == 1 || side == 2);
        if (side != 1 && side != 2)
            return 0;
        const auto press =
            engine.plan(table.game(), levels[side], seed * 7919 + static_cast<std::uint64_t>(i))();
        if (!press) {
            EXPECT_EQ(millTurnOf(table.game())->presses(v.variant), 0u)
                << "no press from a side that has one";
            ++tally.blocked;
            return 0;
        }
        const auto before = table.row();
        EXPECT_EQ(table.host.press(*press), Host::Press::Done);
        EXPECT_NE(table.row(), before) << "the game refused " << *press;
        table.host.frame();
    }
    ++tally.unfinished;
    return 0;
}

Tally playMatch(const Variant& v, Level a, Level b, int games, int cap) {
    const auto engine = v.make();
    Tally tally;
    for (int g = 0; g < games; ++g) {
        const bool aFirst = g % 2 == 0;
        const int w = playRound(v, *engine, aFirst ? a : b, aFirst ? b : a,
                                static_cast<std::uint64_t>(g) + 1, tally, cap);
        ++tally.wins[w == 0 ? 0 : (w == 1) == aFirst ? 1 : 2];
        ++tally.games;
    }
    return tally;
}

bool longMatches() {
    const char* env = std::getenv("QUINCE_LONG_MATCHES");
    return env && *env && std::string(env) != "0";
}

void expectStronger(const Variant& v, Level strong, Level weak, int shortGames) {
    // A round of a hundred presses or two is usual; the short run gives up on
    // a long one sooner, to stay short.
    const int games = longMatches() ? 200 : shortGames;
    const Tally t = playMatch(v, strong, weak, games, longMatches() ? 1500 : 400);
    const int decided = t.wins[1] + t.wins[2];
    std::printf("%s level %d vs %d: %d games, %d-%d, %d draws (%d blocked, %d unfinished)\n",
                v.scene, static_cast<int>(strong), static_cast<int>(weak), t.games, t.wins[1],
                t.wins[2], t.wins[0], t.blocked, t.unfinished);
    ASSERT_GT(decided, games / 2) << "too few games decided";
    EXPECT_GE(t.wins[1] * 10, decided * 7) << t.wins[1] << " of " << decided;
}

struct Pairing {
    const Variant* variant;
    Level strong, weak;
    int shortGames;
};

class MillEngineMatch : public ::testing::TestWithParam<Pairing> {};

TEST_P(MillEngineMatch, TheHigherLevelWinsMostDecidedGames) {
    const Pairing& p = GetParam();
    expectStronger(*p.variant, p.strong, p.weak, p.shortGames);
}

INSTANTIATE_TEST_SUITE_P(Levels, MillEngineMatch,
                         ::testing::Values(Pairing{&classic, Level::Normal, Level::Facil, 20},
                                           Pairing{&classic, Level::Dificil, Level::Normal, 6},
                                           Pairing{&flying, Level::Normal, Level::Facil, 20},
                                           Pairing{&flying, Level::Dificil, Level::Normal, 6}));

} // namespace
} // namespace quince::testing
