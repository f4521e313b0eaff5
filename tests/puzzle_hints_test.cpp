// The hints of the one-player games, each checked against an oracle of its own
// and followed through the real game: the lights by chasing them row by row,
// the code breaker by playing every code, the bars by simulating throws, the
// peg boards by replaying the advised jumps.

#include "games/numbers/book/code_tree.hpp"
#include "games/numbers/camaleon.hpp"
#include "games/numbers/camaleon_hint.hpp"
#include "games/numbers/hint_engines.hpp"
#include "games/numbers/masmenos.hpp"
#include "games/numbers/maymen.hpp"
#include "games/numbers/preso.hpp"
#include "games/numbers/preso_hint.hpp"
#include "games/solitaire/engines.hpp"
#include "games/solitaire/luces.hpp"
#include "games/solitaire/luces_engine.hpp"
#include "games/solitaire/peg_engine.hpp"
#include "games/solitaire/solito.hpp"
#include "games/solitaire/uno_solo.hpp"
#include "scene_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace quince {
namespace {

using testing::SceneTest;

// ------------------------------------------------------------------ lights out

// A press switches the light and its neighbours on the grid, worked out here
// from rows and columns rather than taken from the game's table.
std::uint32_t pressed(std::uint32_t lit, int light) {
    const int r = light / 5;
    const int c = light % 5;
    for (const auto& [dr, dc] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        if (r + dr >= 0 && r + dr < 5 && c + dc >= 0 && c + dc < 5)
            lit ^= 1u << ((r + dr) * 5 + c + dc);
    }
    return lit;
}

std::uint32_t applyPresses(std::uint32_t lit, std::uint32_t presses) {
    for (int i = 0; i < 25; ++i) {
        if ((presses >> i & 1) != 0)
            lit = pressed(lit, i);
    }
    return lit;
}

// Light chasing: once the top row's presses are chosen, each lit light can only
// be switched off by the press below it, so every solution is one of 32.
std::optional<int> fewestPressesByChasing(std::uint32_t lit) {
    std::optional<int> best;
    for (std::uint32_t top = 0; top < 32; ++top) {
        std::uint32_t board = lit;
        int count = 0;
        for (int c = 0; c < 5; ++c) {
            if ((top >> c & 1) != 0) {
                board = pressed(board, c);
                ++count;
            }
        }
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 5; ++c) {
                if ((board >> (r * 5 + c) & 1) != 0) {
                    board = pressed(board, (r + 1) * 5 + c);
                    ++count;
                }
            }
        }
        if (board == 0 && (!best || count < *best))
            best = count;
    }
    return best;
}

TEST(LucesHint, ShortestSolutionAgreesWithChasingTheLights) {
    std::mt19937 random(5);
    std::vector<std::uint32_t> positions{0, (1u << 25) - 1, 1, 1u << 12, 0b11};
    for (int i = 0; i < 3000; ++i)
        positions.push_back(random() & ((1u << 25) - 1));
    int unsolvable = 0;
    for (const std::uint32_t lit : positions) {
        const auto mine = lucesShortestSolution(lit);
        const auto chased = fewestPressesByChasing(lit);
        ASSERT_EQ(mine.has_value(), chased.has_value()) << "lights " << lit;
        if (!mine) {
            ++unsolvable;
            continue;
        }
        EXPECT_EQ(applyPresses(lit, *mine), 0u) << "lights " << lit;
        EXPECT_EQ(std::popcount(*mine), *chased) << "lights " << lit;
    }
    // Three positions in four have no solution on five by five.
    EXPECT_GT(unsolvable, 2000);
    EXPECT_LT(unsolvable, 2500);
}

class LucesHintGame : public SceneTest {
protected:
    void SetUp() override {
        load("Luces");
        frame();
    }
    Luces& game() { return static_cast<Luces&>(*host.scene()->game()); }
    void setLights(std::uint32_t lit) {
        auto& estado = std::get<0>(game().state());
        for (std::size_t i = 0; i < estado.size(); ++i)
            estado[i] = static_cast<std::int32_t>(lit >> i & 1);
        frame();
    }
    std::uint32_t lights() {
        std::uint32_t lit = 0;
        for (int i = 0; i < 25; ++i)
            lit |= visible("Amarillo", i) ? 1u << i : 0;
        return lit;
    }
    std::unique_ptr<Engine> engine = makeLucesEngine();
};

TEST_F(LucesHintGame, FollowingTheHintsSwitchesEveryLightOffInTheFewestPresses) {
    std::mt19937 random(11);
    for (int round = 0; round < 20; ++round) {
        std::uint32_t lit = 0;
        do
            lit = random() & ((1u << 25) - 1);
        while (!fewestPressesByChasing(lit));
        setLights(lit);
        const int fewest = *fewestPressesByChasing(lit);
        int presses = 0;
        while (engine->toMove(game()) == 1) {
            const Advice advice = engine->advise(game(), 1);
            ASSERT_TRUE(advice.press && advice.solvable);
            const int left = fewest - presses;
            EXPECT_EQ(advice.note,
                      left == 1 ? "Falta 1 toque" : "Faltan " + std::to_string(left) + " toques");
            EXPECT_EQ(engine->plan(game(), Level::Facil, 1)(), advice.press);
            EXPECT_TRUE(engine->isMove(*advice.press));
            press(*advice.press);
            frame();
            ASSERT_LE(++presses, fewest);
        }
        EXPECT_EQ(lights(), 0u);
        EXPECT_EQ(presses, fewest);
        EXPECT_TRUE(engine->outcome(game()).over);
        EXPECT_EQ(engine->outcome(game()).winner, 1);
        EXPECT_FALSE(engine->advise(game(), 1).press);
    }
}

TEST_F(LucesHintGame, AnUnsolvablePositionPointsAtANewGame) {
    // One lit corner cannot be switched off alone on this grid.
    ASSERT_FALSE(fewestPressesByChasing(1));
    setLights(1);
    const Advice advice = engine->advise(game(), 3);
    EXPECT_FALSE(advice.solvable);
    EXPECT_EQ(advice.note, "Esta posici\u00f3n no tiene soluci\u00f3n");
    ASSERT_EQ(advice.press, "Luces");
    EXPECT_FALSE(engine->isMove("Luces"));
    EXPECT_EQ(engine->toMove(game()), 1);
    press("Luces");
    frame();
    EXPECT_EQ(sceneName(), "Luces");
}

// ------------------------------------------------------------- the code breaker

using Code = std::array<int, 4>;

// Scored by its own count: bien where digits match in place, then each code
// digit found elsewhere in the guess once.
std::pair<int, int> scoreOf(const Code& guess, const Code& code) {
    int bien = 0;
    int maso = 0;
    for (int i = 0; i < 4; ++i) {
        if (guess[i] == code[i])
            ++bien;
        else if (std::find(guess.begin(), guess.end(), code[i]) != guess.end())
            ++maso;
    }
    return {bien, maso};
}

std::vector<Code> everyCode() {
    std::vector<Code> codes;
    for (int v = 0; v < 10000; ++v) {
        const Code c{v / 1000, v / 100 % 10, v / 10 % 10, v % 10};
        if (std::set<int>(c.begin(), c.end()).size() == 4)
            codes.push_back(c);
    }
    return codes;
}

Code digitsOf(const std::string& text) {
    Code c{};
    for (int i = 0; i < 4; ++i)
        c[static_cast<std::size_t>(i)] = text[static_cast<std::size_t>(i)] - '0';
    return c;
}

class Numero4Hint : public SceneTest {
protected:
    void SetUp() override {
        load("Numero4");
        frame();
    }
    Camaleon& game() { return static_cast<Camaleon&>(*host.scene()->game()); }
    void setCode(const Code& code) {
        auto& secret = std::get<0>(game().state());
        std::copy(code.begin(), code.end(), secret.begin());
    }
    void guess(std::string_view text) {
        ASSERT_TRUE(host.setFieldText(text));
        press("Generar");
        frame();
    }
    // The codes that would have given every answer on the board, the rows read
    // as the game reads what was typed: the first four characters, anything
    // but a digit as 0.
    std::vector<Code> codesLeft() const {
        std::vector<std::pair<Code, std::pair<int, int>>> rows;
        for (int r = 0; r < 8 && !text("txtNumero", r).empty(); ++r) {
            const std::string typed = text("txtNumero", r);
            std::string_view rest = typed;
            Code g{};
            for (auto& d : g) {
                const auto first = static_cast<unsigned char>(rest.front());
                const std::size_t width = first < 0x80 ? 1 : first < 0xe0 ? 2 : 3;
                d = width == 1 && first >= '0' && first <= '9' ? first - '0' : 0;
                rest.remove_prefix(width);
            }
            rows.push_back({g, {std::stoi(text("txtBien", r)), std::stoi(text("txtMaso", r))}});
        }
        std::vector<Code> left;
        for (const Code& code : everyCode()) {
            if (std::all_of(rows.begin(), rows.end(), [&](const auto& row) {
                    return scoreOf(row.first, code) == row.second;
                }))
                left.push_back(code);
        }
        return left;
    }
    static std::string noteFor(std::size_t n) {
        return n == 1 ? "Queda 1 c\u00f3digo posible"
                      : "Quedan " + std::to_string(n) + " c\u00f3digos posibles";
    }
    std::unique_ptr<Engine> engine = makeNumero4Engine();
};

// Typing what the hint advises into the real game from a new game: the
// tree's 26273 guesses over the 5040 codes, none past the seventh and 50 at
// it, the fewest there of the trees from 0123 within 26274 guesses. Some of
// its guesses cannot be the code, some repeat a digit; the note still counts
// the codes that can.
TEST_F(Numero4Hint, FollowingTheHintsFromANewGameTakesTheTreesTries) {
    const std::vector<Code> codes = everyCode();
    ASSERT_EQ(codes.size(), 5040u);
    std::array<int, 9> byTries{};
    long total = 0;
    bool outsideSeen = false;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        press("start");
        frame();
        setCode(codes[i]);
        int tries = 0;
        while (engine->toMove(game()) == 1 && tries < 8) {
            const Advice advice = engine->advise(game(), 7);
            ASSERT_EQ(advice.press, "Generar");
            ASSERT_EQ(advice.text.size(), 4u);
            // The note on every 40th code: plenty, and it keeps the test fast.
            if (i % 40 == 0) {
                const std::vector<Code> left = codesLeft();
                EXPECT_EQ(advice.note, noteFor(left.size()));
                outsideSeen = outsideSeen || std::find(left.begin(), left.end(),
                                                       digitsOf(advice.text)) == left.end();
            }
            guess(advice.text);
            ++tries;
        }
        ASSERT_EQ(engine->outcome(game()).winner, 1)
            << codes[i][0] << codes[i][1] << codes[i][2] << codes[i][3];
        ++byTries[static_cast<std::size_t>(tries)];
        total += tries;
    }
    EXPECT_EQ(total, 26273);
    EXPECT_EQ(byTries[8], 0);
    EXPECT_EQ(byTries[7], 50);
    EXPECT_TRUE(outsideSeen);
    std::printf("code breaker: average %.4f tries; by tries", static_cast<double>(total) / 5040);
    for (std::size_t k = 1; k <= 7; ++k)
        std::printf(" %d", byTries[k]);
    std::printf("\n");
}

// A player who types a guess of their own, at once or after following the
// hint for a while, gets from then on a code that agrees with every answer.
TEST_F(Numero4Hint, AfterAGuessOfTheirOwnTheHintAgreesWithEveryAnswer) {
    struct Case {
        Code code;
        int followed; // hints typed before the player's own guesses
        std::vector<std::string_view> typed;
    };
    // Odd guesses as a player may type them: repeats, letters (read as 0) and
    // more than four characters; and the tree's first guess typed too late.
    const std::vector<Case> cases{
        {{9, 8, 7, 6}, 0, {"1123", "\u00f1a98", "567801"}},
        {{9, 8, 7, 6}, 1, {"9999", "0123"}},
        {{1, 0, 4, 5}, 2, {"4510"}},
        {{5, 2, 8, 0}, 3, {"0000abc"}},
        {{0, 1, 2, 3}, 0, {"3210"}},
    };
    for (const Case& c : cases) {
        press("start");
        frame();
        setCode(c.code);
        for (int k = 0; k < c.followed; ++k)
            guess(engine->advise(game(), 2).text);
        for (const std::string_view typed : c.typed) {
            guess(typed);
            const Advice advice = engine->advise(game(), 2);
            const std::vector<Code> left = codesLeft();
            ASSERT_FALSE(left.empty());
            EXPECT_EQ(advice.note, noteFor(left.size()));
            EXPECT_NE(std::find(left.begin(), left.end(), digitsOf(advice.text)), left.end())
                << advice.text << " after " << typed;
        }
    }
}

// A guess that repeats a digit, as the tree's own guesses may: the codes the
// hint keeps after the game's answer to it are exactly those the game would
// have answered the same, whatever the code and the answer.
TEST_F(Numero4Hint, RepeatedDigitsAreScoredAsTheGameScoresThem) {
    for (const std::string_view typed : {"0012", "5859", "7777"}) {
        std::map<std::pair<int, int>, std::vector<Code>> byAnswer;
        for (const Code& code : everyCode()) {
            press("start");
            frame();
            setCode(code);
            guess(typed);
            byAnswer[{std::stoi(text("txtBien", 0)), std::stoi(text("txtMaso", 0))}].push_back(
                code);
        }
        const Code g = digitsOf(std::string(typed));
        for (const auto& [answer, codes] : byAnswer) {
            const std::vector<CodeTry> tries{{g, answer.first, answer.second}};
            std::vector<Code> kept;
            for (const CodeDigits& c : consistentCodes(tries))
                kept.push_back({c[0], c[1], c[2], c[3]});
            EXPECT_EQ(kept, codes) << typed << " " << answer.first << "," << answer.second;
        }
    }
}

// The tree on its own: it leads while every try is its guess, whatever the
// answer, and stops at a guess of the player's or at a win.
TEST(CodeTree, LeadsOnlyWhileEveryTryIsItsGuess) {
    EXPECT_EQ(codeTreeGuess({}), (CodeDigits{0, 1, 2, 3}));
    std::vector<CodeTry> tries{{{0, 1, 2, 3}, 0, 1}};
    const std::optional<CodeDigits> second = codeTreeGuess(tries);
    ASSERT_TRUE(second);
    tries.push_back({*second, 1, 1});
    EXPECT_TRUE(codeTreeGuess(tries));
    tries.back().guess = {9, 8, 7, 6};
    EXPECT_FALSE(codeTreeGuess(tries));
    EXPECT_FALSE(codeTreeGuess(std::vector<CodeTry>{{{0, 1, 2, 3}, 4, 0}}));
    EXPECT_FALSE(codeTreeGuess(std::vector<CodeTry>{{{3, 2, 1, 0}, 0, 4}}));
}

TEST_F(Numero4Hint, OneCodeLeftIsSaidInTheSingular) {
    bool seen = false;
    for (const Code& code : everyCode()) {
        if (seen)
            break;
        press("start");
        frame();
        setCode(code);
        while (engine->toMove(game()) == 1) {
            const Advice advice = engine->advise(game(), 1);
            EXPECT_EQ(advice.note, noteFor(codesLeft().size()));
            if (codesLeft().size() == 1) {
                EXPECT_EQ(advice.note, "Queda 1 c\u00f3digo posible");
                EXPECT_EQ(digitsOf(advice.text), code);
                seen = true;
            }
            guess(advice.text);
        }
        // Found: nothing more is due.
        EXPECT_EQ(engine->outcome(game()).winner, 1);
        EXPECT_FALSE(engine->advise(game(), 1).press);
    }
    EXPECT_TRUE(seen);
}

TEST_F(Numero4Hint, TheSecretCodeDoesNotChangeTheHint) {
    setCode({3, 1, 4, 5});
    guess("0123");
    guess("4567");
    const Advice before = engine->advise(game(), 9);
    for (const Code& other : {Code{9, 8, 7, 6}, Code{0, 1, 2, 3}, Code{3, 1, 4, 5}}) {
        setCode(other);
        const Advice after = engine->advise(game(), 9);
        EXPECT_EQ(after.press, before.press);
        EXPECT_EQ(after.text, before.text);
        EXPECT_EQ(after.note, before.note);
        EXPECT_EQ(engine->plan(game(), Level::Dificil, 9)(), before.press);
    }
}

// --------------------------------------------------------------- higher, lower

class MayorMenorHint : public SceneTest {
protected:
    void SetUp() override {
        load("MayorMenor");
        frame();
    }
    MayMen& game() { return static_cast<MayMen&>(*host.scene()->game()); }
    std::unique_ptr<Engine> engine = makeMayorMenorEngine();
};

TEST_F(MayorMenorHint, TheLikelierSideWithItsOdds) {
    struct Case {
        int shown;
        const char* press;
        const char* note;
    };
    for (const Case& c :
         {Case{0, "mayor", "9 de 9"}, Case{3, "mayor", "6 de 9"}, Case{4, "mayor", "5 de 9"},
          Case{5, "menor", "5 de 9"}, Case{7, "menor", "7 de 9"}, Case{9, "menor", "9 de 9"}}) {
        auto [num, num1, cont, a, b] = game().state();
        num = num1 = c.shown;
        const Advice advice = engine->advise(game(), 1);
        EXPECT_EQ(advice.press, c.press) << c.shown;
        EXPECT_EQ(advice.note, c.note) << c.shown;
        EXPECT_TRUE(engine->isMove(c.press));
    }
}

// The next digit is drawn from the clock when the press comes; the hint is
// the same whatever the clock says, and its odds match the draws.
TEST_F(MayorMenorHint, TheNextDrawIsNotKnownAndTheOddsHold) {
    auto [num, num1, cont, a, b] = game().state();
    const Advice advice = engine->advise(game(), 4);
    ASSERT_TRUE(advice.press);
    const auto kept = std::tuple{num, num1, cont, a, b};
    int right = 0;
    constexpr int draws = 900;
    for (int t = 0; t < draws; ++t) {
        platform.clock.wait(1 + t % 7);
        EXPECT_EQ(engine->advise(game(), 4).press, advice.press);
        press(*advice.press);
        frame();
        right += a == 0 ? 1 : 0;
        std::tie(num, num1, cont, a, b) = kept;
        game().bomba->setShown(false);
    }
    EXPECT_NEAR(static_cast<double>(right) / draws, std::stoi(advice.note) / 9.0, 0.06)
        << advice.note;
}

TEST_F(MayorMenorHint, AWrongGuessEndsTheGame) {
    auto [num, num1, cont, a, b] = game().state();
    a = 1;
    EXPECT_TRUE(engine->outcome(game()).over);
    EXPECT_EQ(engine->outcome(game()).winner, 0);
    EXPECT_EQ(engine->toMove(game()), 0);
    EXPECT_FALSE(engine->advise(game(), 1).press);
}

// ------------------------------------------------------------- plus and minus

class MasMenosHint : public SceneTest {
protected:
    void SetUp() override {
        load("MasMenos");
        frame();
    }
    masmenos& game() { return static_cast<masmenos&>(*host.scene()->game()); }
    std::unique_ptr<Engine> engine = makeMasMenosEngine();
};

TEST_F(MasMenosHint, ThePressThatKeepsTheMostRoom) {
    struct Case {
        int total, e1, e2, t1, t2;
        std::optional<std::string> press;
        const char* note;
    };
    const std::vector<Case> cases{
        // Button 1 subtracts first, button 2 adds first; each flips per press.
        {0, 3, 5, 0, 0, "apreta1", "El total queda en \u22123"},
        {-8, 3, 5, 0, 0, "apreta2", "El total queda en \u22123"},
        {9, 4, 9, 1, 1, "apreta2", "El total queda en 0"},
        {9, 4, 9, 1, 0, std::nullopt, "Ninguna mantiene el total entre \u221210 y 10"},
        {-10, 0, 7, 0, 0, "apreta2", "El total queda en \u22123"},
        {10, 0, 1, 1, 0, "apreta1", "El total queda en 10"},
        {-7, 4, 2, 1, 1, "apreta1", "El total queda en \u22123"},
    };
    for (const Case& c : cases) {
        auto [e1, e2, t1, t2, total, a, cont, b] = game().state();
        std::tie(total, e1, e2, t1, t2) = std::tie(c.total, c.e1, c.e2, c.t1, c.t2);
        const Advice advice = engine->advise(game(), 1);
        EXPECT_EQ(advice.press, c.press) << c.total << " " << c.e1 << " " << c.e2;
        EXPECT_EQ(advice.solvable, c.press.has_value());
        EXPECT_EQ(advice.note, c.note);
        if (!c.press)
            continue;
        // The total the note says is the one the game makes.
        press(*c.press);
        frame();
        const int after = total;
        EXPECT_EQ(advice.note, "El total queda en " + (after < 0 ? "\u2212" + std::to_string(-after)
                                                                 : std::to_string(after)));
        a = 0;
        game().bom->setShown(false);
    }
}

TEST_F(MasMenosHint, ATieIsTheSeedsChoice) {
    auto [e1, e2, t1, t2, total, a, cont, b] = game().state();
    std::tie(total, e1, e2, t1, t2) = std::tuple{0, 4, 4, 0, 0}; // -4 or +4
    std::set<std::string> seen;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        const Advice advice = engine->advise(game(), seed);
        ASSERT_TRUE(advice.press);
        EXPECT_EQ(engine->advise(game(), seed).press, advice.press);
        seen.insert(*advice.press);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"apreta1", "apreta2"}));
    total = 11;
    EXPECT_TRUE(engine->outcome(game()).over);
    EXPECT_FALSE(engine->advise(game(), 1).press);
}

// -------------------------------------------------------------- dice and bars

// The rules, stated again from the game's own: open closed bars one by one; an
// exact sum opens them for good and throws again; going over, or leaving too
// little among the closed bars, closes all nine and keeps the throw.
struct BarsModel {
    unsigned open = 0;
    int throwTotal = 0;
    int sum = 0;
    void press(int bar) { // 1 to 9
        const unsigned bit = 1u << (bar - 1);
        if ((open & bit) != 0)
            return;
        open |= bit;
        sum += bar;
        int closedSum = 0;
        for (int k = 1; k <= 9; ++k)
            closedSum += (open >> (k - 1) & 1) == 0 ? k : 0;
        if (sum > throwTotal || (sum < throwTotal && closedSum < throwTotal - sum)) {
            open = 0;
            sum = 0;
        }
    }
};

struct Throws {
    double mean = 0;
    double spread = 0; // the standard deviation of one game's throws
};

// Plays from `start` by the hint's sets, throwing real dice, and counts throws.
Throws throwsToFreedom(unsigned start, int games, std::mt19937& random) {
    std::uniform_int_distribution<int> die(1, 6);
    double sum = 0;
    double squares = 0;
    for (int g = 0; g < games; ++g) {
        BarsModel m;
        m.open = start;
        int throws = 0;
        while (m.open != 0x1ff) {
            m.throwTotal = die(random) + die(random);
            m.sum = 0;
            ++throws;
            for (;;) {
                const auto set = presoBestSet(m.open, m.throwTotal - m.sum);
                if (!set) {
                    // No set makes it: press on until the bars close again.
                    m.press(std::bit_width(0x1ffu & ~m.open));
                    continue;
                }
                const unsigned before = m.open;
                for (int k = 9; k >= 1; --k) {
                    if ((*set >> (k - 1) & 1) != 0)
                        m.press(k);
                }
                EXPECT_EQ(m.open, before | *set);
                break;
            }
        }
        sum += throws;
        squares += static_cast<double>(throws) * throws;
    }
    const double mean = sum / games;
    return {mean, std::sqrt(squares / games - mean * mean)};
}

TEST(PresoHint, TheTableAgreesWithThrowingTheDice) {
    std::mt19937 random(3);
    for (const unsigned open : {0u, 0x0ffu, 0x1f0u, 0x155u, 0x1feu}) {
        constexpr int games = 40000;
        const Throws seen = throwsToFreedom(open, games, random);
        // Four standard errors leave room for chance and none for a wrong table.
        EXPECT_NEAR(seen.mean, presoThrowsLeft(open), 4 * seen.spread / std::sqrt(games))
            << "open " << open;
    }
}

TEST(PresoHint, TheChoiceIsTheQuickestAndImpossibleThrowsCostAsMuchAsStartingAgain) {
    // With only bar 1 closed no throw can be made: every throw closes the nine
    // bars again and is then played from nothing, which is what a first throw is.
    EXPECT_NEAR(presoThrowsLeft(0x1fe), presoThrowsLeft(0), 1e-9);
    EXPECT_EQ(presoThrowsLeft(0x1ff), 0.0);
    // Every choice is the best set that makes the throw, by the table.
    for (unsigned open = 0; open < 0x1ff; ++open) {
        for (int need = 1; need <= 12; ++need) {
            const auto set = presoBestSet(open, need);
            std::optional<double> bestLeft;
            for (unsigned s = 1; s < 512; ++s) {
                int sum = 0;
                for (int k = 1; k <= 9; ++k)
                    sum += (s >> (k - 1) & 1) != 0 ? k : 0;
                if ((s & open) == 0 && sum == need &&
                    (!bestLeft || presoThrowsLeft(open | s) < *bestLeft))
                    bestLeft = presoThrowsLeft(open | s);
            }
            ASSERT_EQ(set.has_value(), bestLeft.has_value()) << open << " " << need;
            if (set) {
                EXPECT_EQ(*set & open, 0u);
                EXPECT_DOUBLE_EQ(presoThrowsLeft(open | *set), *bestLeft);
            }
        }
    }
}

class PresoHintGame : public SceneTest {
protected:
    void SetUp() override {
        load("Preso");
        frame();
    }
    Preso& game() { return static_cast<Preso&>(*host.scene()->game()); }
    std::unique_ptr<Engine> engine = makePresoEngine();
};

TEST_F(PresoHintGame, FollowingTheHintsOpensEveryBar) {
    for (int round = 0; round < 10; ++round) {
        int presses = 0;
        while (engine->toMove(game()) == 1) {
            platform.clock.wait(37 + round);
            const Advice advice = engine->advise(game(), 1);
            ASSERT_TRUE(advice.press && engine->isMove(*advice.press));
            press(*advice.press);
            frame();
            ASSERT_LT(++presses, 100000);
        }
        EXPECT_TRUE(visible("Gano"));
        EXPECT_EQ(engine->outcome(game()).winner, 1);
        EXPECT_FALSE(engine->advise(game(), 1).press);
        load("Preso");
        frame();
    }
}

TEST_F(PresoHintGame, AThrowNoSetMakesClosesTheBarsAgain) {
    auto [n1, n2, estado, suma, b, ver, primera] = game().state();
    // Open: 1 to 6; closed: 7, 8, 9; the throw is 5.
    ver = {1, 1, 1, 1, 1, 1, 0, 0, 0};
    estado = 5;
    suma = 0;
    const Advice advice = engine->advise(game(), 1);
    EXPECT_EQ(advice.press, "Apreto9");
    EXPECT_EQ(advice.note, "Ninguna suma da 5: se cierran todas");
    press(*advice.press);
    frame();
    EXPECT_EQ(ver, (std::array<std::int32_t, 9>{}));
    EXPECT_EQ(estado, 5);
    // From nothing, the hint makes the throw that was kept.
    const Advice next = engine->advise(game(), 1);
    ASSERT_TRUE(next.press);
    EXPECT_NE(next.note.find("Reja"), std::string::npos);
}

// ------------------------------------------------------------ peg solitaire

// A board as rows and columns, with its jumps worked out here: three holes in
// a row or a column, the peg at one end jumping over the middle into the other.
struct PegModel {
    std::vector<std::pair<int, int>> holes;
    int centre = 0;
    std::vector<PegJump> jumps;

    template <class Board> explicit PegModel(const Board& board) {
        for (const PegHole& h : board.holes)
            holes.push_back({h.row, h.column});
        const auto at = [&](int r, int c) {
            const auto it = std::find(holes.begin(), holes.end(), std::pair{r, c});
            return it == holes.end() ? -1 : static_cast<int>(it - holes.begin());
        };
        centre = at(board.side / 2, board.side / 2);
        for (int i = 0; i < static_cast<int>(holes.size()); ++i) {
            const auto [r, c] = holes[static_cast<std::size_t>(i)];
            for (const auto& [dr, dc] : {std::pair{0, 1}, {0, -1}, {1, 0}, {-1, 0}}) {
                const int over = at(r + dr, c + dc);
                const int to = at(r + 2 * dr, c + 2 * dc);
                if (over >= 0 && to >= 0)
                    jumps.push_back({i, over, to});
            }
        }
    }
    std::set<std::tuple<int, int, int>> legal(PegMask pegs) const {
        std::set<std::tuple<int, int, int>> out;
        for (const PegJump& j : jumps) {
            if ((pegs >> j.from & 1) != 0 && (pegs >> j.over & 1) != 0 && (pegs >> j.to & 1) == 0)
                out.insert({j.from, j.over, j.to});
        }
        return out;
    }
    static PegMask apply(PegMask pegs, const PegJump& j) {
        return (pegs & ~(PegMask{1} << j.from) & ~(PegMask{1} << j.over)) | PegMask{1} << j.to;
    }
    PegMask full() const { return ((PegMask{1} << holes.size()) - 1) & ~(PegMask{1} << centre); }
    // Plain exhaustive search, no tables: which single holes can be the last.
    void ends(PegMask pegs, std::set<int>& out, std::set<PegMask>& seen) const {
        if (!seen.insert(pegs).second)
            return;
        if (std::popcount(pegs) == 1)
            out.insert(std::countr_zero(pegs));
        for (const auto& [f, o, t] : legal(pegs))
            ends(apply(pegs, {f, o, t}), out, seen);
    }
};

struct PegCase {
    const char* scene;
    PegModel model;
    std::unique_ptr<Engine> (*engine)();
    std::vector<PegJump> (*jumps)(PegMask);
    PegPlan (*solve)(PegMask, PegBudget);
    PegBudget budget; // the hint's
};

const PegCase& solitoCase() {
    static const PegCase c{"Solito",    PegModel(solitoBoard), makeSolitoEngine,
                           solitoJumps, solveSolito,           solitoBudget};
    return c;
}
const PegCase& unoSoloCase() {
    static const PegCase c{"UnoSolo",    PegModel(unoSoloBoard), makeUnoSoloEngine,
                           unoSoloJumps, solveUnoSolo,           unoSoloBudget};
    return c;
}

class PegHint : public SceneTest, public ::testing::WithParamInterface<const PegCase* (*)()> {
protected:
    void SetUp() override {
        load(board().scene);
        frame();
    }
    const PegCase& board() const { return *GetParam()(); }
    const Game& game() const { return *host.scene()->game(); }
    PegMask pegs() const {
        PegMask m = 0;
        for (std::size_t i = 0; i < board().model.holes.size(); ++i)
            m |= visible("circulos", static_cast<int>(i)) ? PegMask{1} << i : 0;
        return m;
    }
    int marked() const {
        for (std::size_t i = 0; i < board().model.holes.size(); ++i) {
            if (visible("marcas", static_cast<int>(i)))
                return static_cast<int>(i);
        }
        return -1;
    }
    void hole(int j) {
        press("apreta" + std::to_string(j));
        frame();
    }
    // The game's row starts with the holes, then the marks, then the count of
    // presses in the pair: pegs as given, no mark, no pair open.
    void setPegs(PegMask pegs) {
        std::vector<std::int32_t> row = host.scene()->gameState();
        const std::size_t holes = board().model.holes.size();
        for (std::size_t i = 0; i < holes; ++i) {
            row[i] = static_cast<std::int32_t>(pegs >> i & 1);
            row[holes + i] = 0;
        }
        row[2 * holes] = 0;
        row[2 * holes + 1] = std::popcount(pegs);
        ASSERT_TRUE(host.scene()->setGameState(row));
        frame();
    }
    // Follows the hints to the end, checking each press against the pegs on
    // show; gives the jumps made.
    int followHints() {
        int jumps = 0;
        while (engine->toMove(game()) == 1) {
            const PegMask before = pegs();
            const Advice first = engine->advise(game(), 1);
            EXPECT_TRUE(first.solvable) << first.note;
            if (!first.press)
                return jumps;
            EXPECT_EQ(engine->plan(game(), Level::Normal, 1)(), first.press);
            press(*first.press);
            frame();
            const Advice second = engine->advise(game(), 1);
            if (!second.press)
                return jumps;
            press(*second.press);
            frame();
            // Every two presses make a jump the model allows.
            const PegMask after = pegs();
            bool allowed = false;
            for (const auto& [f, o, t] : board().model.legal(before))
                allowed |= PegModel::apply(before, {f, o, t}) == after;
            if (!allowed) {
                ADD_FAILURE() << "the two advised presses made no jump";
                return jumps;
            }
            ++jumps;
        }
        return jumps;
    }
    std::unique_ptr<Engine> engine = board().engine();
};

const PegCase* solitoParam() {
    return &solitoCase();
}
const PegCase* unoSoloParam() {
    return &unoSoloCase();
}

INSTANTIATE_TEST_SUITE_P(Boards, PegHint, ::testing::Values(solitoParam, unoSoloParam),
                         [](const auto& info) { return std::string(info.param()->scene); });

// The engine's board beside the real one through random presses, stray pairs
// included: after every press both hold the same pegs, the engine's jumps are
// the ones the model allows, every one of them is a jump the game makes from
// either end, and the game is over for the engine exactly when no jump is left.
TEST_P(PegHint, TheEnginesBoardAgreesWithTheGameAfterEveryPress) {
    std::mt19937 random(17);
    const PegModel& model = board().model;
    const int holes = static_cast<int>(model.holes.size());
    for (int round = 0; round < 3; ++round) {
        press(board().scene);
        frame();
        for (int step = 0; step < 400 && engine->toMove(game()) == 1; ++step) {
            // Mostly the ends of a legal jump, so that games run long.
            const auto legal = board().jumps(pegs());
            if (!legal.empty() && random() % 4 != 0) {
                const PegJump& j = legal[random() % legal.size()];
                hole(random() % 2 == 0 ? j.from : j.to);
            } else {
                hole(static_cast<int>(random() % static_cast<unsigned>(holes)));
            }
            const PegMask now = pegs();
            std::set<std::tuple<int, int, int>> mine;
            for (const PegJump& j : board().jumps(now))
                mine.insert({j.from, j.over, j.to});
            ASSERT_EQ(mine, model.legal(now));
            EXPECT_EQ(engine->toMove(game()), mine.empty() ? 0 : 1);
            EXPECT_EQ(engine->outcome(game()).over, mine.empty());
            EXPECT_EQ(engine->outcome(game()).winner,
                      mine.empty() && std::popcount(now) == 1 ? 1 : 0);
            if (step % 25 != 0)
                continue;
            // Each jump, pressed from either end as a new pair, is made by the game.
            for (const auto& [f, o, t] : mine) {
                for (const bool fromFirst : {true, false}) {
                    const auto kept = host.scene()->gameState();
                    if (marked() >= 0)
                        hole(marked()); // close the open pair
                    hole(fromFirst ? f : t);
                    hole(fromFirst ? t : f);
                    EXPECT_EQ(pegs(), PegModel::apply(now, {f, o, t}));
                    ASSERT_TRUE(host.scene()->setGameState(kept));
                    frame();
                    ASSERT_EQ(pegs(), now);
                }
            }
        }
    }
}

TEST_P(PegHint, FollowingTheHintsFromTheStartLeavesOnePegInTheCentre) {
    const int jumps = followHints();
    EXPECT_EQ(jumps, static_cast<int>(board().model.holes.size()) - 2);
    EXPECT_EQ(pegs(), PegMask{1} << board().model.centre);
    EXPECT_TRUE(engine->outcome(game()).over);
    EXPECT_EQ(engine->outcome(game()).winner, 1);
}

// A marked first hole is kept: the hint finishes a jump from it that keeps the
// goal, or, where none does, presses it again so that the pair closes without
// a jump and the next one starts afresh.
TEST_P(PegHint, AMarkedHoleIsFinishedOrLetGo) {
    const PegModel& model = board().model;
    // The centre is the landing hole of the four first jumps.
    hole(model.centre);
    ASSERT_EQ(marked(), model.centre);
    Advice advice = engine->advise(game(), 1);
    ASSERT_TRUE(advice.press);
    press(*advice.press);
    frame();
    EXPECT_EQ(std::popcount(pegs()), static_cast<int>(model.holes.size()) - 2);
    EXPECT_EQ(pegs() >> model.centre & 1, 1u);

    // Hole 0, a corner of the top arm, can make no jump now.
    hole(0);
    ASSERT_EQ(marked(), 0);
    advice = engine->advise(game(), 1);
    EXPECT_EQ(advice.press, "apreta0");
    EXPECT_TRUE(advice.solvable);
    const PegMask before = pegs();
    hole(0);
    EXPECT_EQ(pegs(), before);
    EXPECT_EQ(marked(), -1);
    // And from there the hints still finish in the centre.
    followHints();
    EXPECT_EQ(pegs(), PegMask{1} << model.centre);
}

// Positions of a few pegs, solved by the engine and by plain exhaustive search:
// they agree on whether the centre, only another hole, or no single peg can be
// reached, and the engine's way, replayed by the model, gets there.
TEST_P(PegHint, SmallPositionsAgreeWithExhaustiveSearch) {
    const PegModel& model = board().model;
    std::mt19937 random(23);
    std::map<PegGoal, int> seen;
    for (int round = 0; round < 600; ++round) {
        PegMask pegs = 0;
        if (round % 3 != 2) {
            // Jumps played backwards from one peg, in the centre or anywhere:
            // a peg goes back over a hole it had emptied.
            const int last =
                round % 3 == 0 ? model.centre : static_cast<int>(random() % model.holes.size());
            pegs = PegMask{1} << last;
            const int back = 1 + static_cast<int>(random() % 8);
            for (int b = 0; b < back; ++b) {
                std::vector<PegJump> undo;
                for (const PegJump& j : model.jumps) {
                    if ((pegs >> j.to & 1) != 0 && (pegs >> j.over & 1) == 0 &&
                        (pegs >> j.from & 1) == 0)
                        undo.push_back(j);
                }
                if (undo.empty())
                    break;
                const PegJump& j = undo[random() % undo.size()];
                pegs = (pegs & ~(PegMask{1} << j.to)) | PegMask{1} << j.over | PegMask{1} << j.from;
            }
            if (std::popcount(pegs) < 2)
                continue;
        } else {
            // Pegs strewn near one another: mostly no way to one peg.
            const int count = 2 + static_cast<int>(random() % 8);
            const int seed = static_cast<int>(random() % model.holes.size());
            const auto [r0, c0] = model.holes[static_cast<std::size_t>(seed)];
            while (std::popcount(pegs) < count) {
                const int h = static_cast<int>(random() % model.holes.size());
                const auto [r, c] = model.holes[static_cast<std::size_t>(h)];
                if (std::abs(r - r0) + std::abs(c - c0) <= 3)
                    pegs |= PegMask{1} << h;
            }
        }
        std::set<int> ends;
        std::set<PegMask> visited;
        model.ends(pegs, ends, visited);
        const PegGoal expected = ends.count(model.centre) != 0 ? PegGoal::Centre
                                 : !ends.empty()               ? PegGoal::OnePeg
                                                               : PegGoal::None;
        const PegPlan plan = board().solve(pegs, {1'000'000, 1'000'000});
        ASSERT_EQ(plan.goal, expected) << "pegs " << pegs;
        ++seen[expected];
        PegMask at = pegs;
        for (const PegJump& j : plan.jumps) {
            ASSERT_EQ(model.legal(at).count({j.from, j.over, j.to}), 1u);
            at = PegModel::apply(at, j);
        }
        if (expected == PegGoal::Centre) {
            EXPECT_EQ(at, PegMask{1} << model.centre);
        } else if (expected == PegGoal::OnePeg) {
            EXPECT_EQ(std::popcount(at), 1);
        }
    }
    EXPECT_GT(seen[PegGoal::Centre], 10);
    EXPECT_GT(seen[PegGoal::OnePeg], 10);
    EXPECT_GT(seen[PegGoal::None], 10);
}

// A few random jumps in, a board can be past saving with no proof of it short
// of a search to the end: then every search of a solve runs out, one after
// the other, and together they must stay within the hint's total (each may
// overstep by the one node that tells it it is out). Random games until one
// such position has been solved.
TEST_P(PegHint, ASolveLooksAtNoMoreThanItsTotal) {
    const PegModel& model = board().model;
    const PegBudget budget = board().budget;
    std::mt19937 random(99);
    bool reachedTheTotal = false;
    for (int game = 0; game < 20 && !reachedTheTotal; ++game) {
        PegMask pegs = model.full();
        for (int jumps = 1; jumps <= 16 && !reachedTheTotal; ++jumps) {
            const auto legal = model.legal(pegs);
            if (legal.empty())
                break;
            auto pick = legal.begin();
            std::advance(pick, static_cast<std::ptrdiff_t>(random() % legal.size()));
            const auto [f, o, t] = *pick;
            pegs = PegModel::apply(pegs, {f, o, t});
            if (jumps % 4 != 0)
                continue;
            const PegPlan plan = board().solve(pegs, budget);
            EXPECT_LE(plan.nodes, budget.total + 4) << "pegs " << pegs;
            reachedTheTotal = plan.nodes >= budget.total;
        }
    }
    EXPECT_TRUE(reachedTheTotal) << "no position of these games needed the whole total";
}

// A hint told to stop (the player moved on while it was sought) leaves
// nothing behind: the next hint there still finds the way a solve finds,
// not the stopped one's "no way known".
TEST_P(PegHint, AStoppedHintLeavesNothingBehind) {
    const PegModel& model = board().model;
    // A position a few random jumps in, no hint's, with a way to one peg.
    std::mt19937 random(1234);
    PegMask pegs = 0;
    for (int walk = 0; walk < 20 && !pegs; ++walk) {
        PegMask at = model.full();
        for (int jumps = 0; jumps < 6; ++jumps) {
            const auto legal = model.legal(at);
            ASSERT_FALSE(legal.empty());
            auto pick = legal.begin();
            std::advance(pick, static_cast<std::ptrdiff_t>(random() % legal.size()));
            const auto [f, o, t] = *pick;
            at = PegModel::apply(at, {f, o, t});
        }
        if (!board().solve(at, board().budget).jumps.empty())
            pegs = at;
    }
    ASSERT_NE(pegs, 0u) << "no walk ended where a way is found";
    setPegs(pegs);
    StopFlag flag;
    flag.stop();
    {
        const StopScope scope(flag);
        EXPECT_FALSE(engine->consult(game(), 1)().press);
    }
    const Advice advice = engine->advise(game(), 1);
    EXPECT_TRUE(advice.solvable) << advice.note;
    EXPECT_TRUE(advice.press) << "the stopped hint's nothing was remembered: " << advice.note;
}

TEST_P(PegHint, WhereOnePegCannotBeReachedTheHintSaysSo) {
    const PegModel& model = board().model;
    // Two pairs at the ends of the middle row: each can jump once, and the two
    // pegs left can never meet.
    const int side = model.holes.back().first + 1;
    const auto at = [&](int r, int c) {
        return static_cast<int>(std::find(model.holes.begin(), model.holes.end(), std::pair{r, c}) -
                                model.holes.begin());
    };
    const int mid = side / 2;
    PegMask pegs = 0;
    for (const int h : {at(mid, 0), at(mid, 1), at(mid, side - 1), at(mid, side - 2)})
        pegs |= PegMask{1} << h;
    std::set<int> ends;
    std::set<PegMask> visited;
    model.ends(pegs, ends, visited);
    ASSERT_TRUE(ends.empty());
    setPegs(pegs);
    const Advice advice = engine->advise(game(), 1);
    EXPECT_FALSE(advice.solvable);
    EXPECT_FALSE(advice.press);
    EXPECT_EQ(advice.note, "Desde aqu\u00ed no se llega a una sola ficha");
    EXPECT_EQ(engine->toMove(game()), 1); // jumps are left, just no way to one peg
}

} // namespace
} // namespace quince
