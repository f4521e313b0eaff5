/*
 * Drives the Numero4 scene through its own buttons and fields and checks a code-guessing game:
 * scoring, the eight guess rows, the green winning row and the reveal of the code. The code drawn
 * depends on the simulated clock, so a test sets the clock before it presses start and thereby
 * knows the answer. Guesses then go into Ingreso and are submitted with Generar, and the results
 * are read back as text from the row fields. Some effects appear only after a frame, so the tests
 * call frame() before checking them.
 */
#include "draw_control.hpp"
#include "scene_fixture.hpp"

#include <array>
#include <string>
#include <string_view>

namespace quince::testing {
namespace {

using Code = std::array<std::int32_t, 4>;
constexpr Code code0123{0, 1, 2, 3};

class CamaleonTest : public SceneTest {
protected:
    void SetUp() override { load("Numero4"); }

    // Nuevo código pressed at a moment when the code drawn is `code`.
    void newGameWithCode(const Code& code) {
        // The clock must be moved first, because the press draws the code from it.
        moveClockToDigits(platform.clock, code);
        press("start");
    }
    InputField& ingreso() const { return static_cast<InputField&>(field("Ingreso")); }
    void guess(std::string_view typed) {
        ingreso().setText(typed);
        press("Generar");
    }
    // Row r as "guess bien/maso/mal".
    std::string row(int r) const {
        // An unused row has four empty texts and so reads " //", which the tests compare against.
        return text("txtNumero", r) + " " + text("txtBien", r) + "/" + text("txtMaso", r) + "/" +
               text("txtMal", r);
    }
    bool green(int r) const {
        return static_cast<const TextLabel&>(field("txtNumero", r)).colour() == colours::green;
    }
};

TEST_F(CamaleonTest, ScoresAGuessAgainstTheCode) {
    struct Case {
        std::string_view typed;
        // The three counts add up to four. For 0033 against 0123 the first 0 and last 3 are in
        // place, and the other 0 and 3 count as mal: 2/0/2.
        std::string_view counts; // bien/maso/mal
        bool matches;
    };
    // The code is 0,1,2,3 throughout.
    const std::array<Case, 14> cases{{
        {"3210", "0/4/0", false},
        {"0132", "2/2/0", false},
        {"4567", "0/0/4", false},
        {"1111", "1/0/3", false},
        {"0123", "4/0/0", true},
        // A repeated digit already in its place is not also found elsewhere.
        {"0033", "2/0/2", false},
        {"2233", "1/1/2", false},
        {"1100", "1/1/2", false},
        // Anything but a digit is a 0; the row shows what was typed.
        {"a123", "4/0/0", true},
        {"\u00f1123", "4/0/0", true},
        {"0\u20ac23", "3/0/1", false},
        {"x\u00e9yz", "1/0/3", false},
        // Only the first four characters count.
        {"01234567", "4/0/0", true},
        {"32100000", "0/4/0", false},
    }};
    for (const Case& c : cases) {
        // A fresh scene for each case, so that its guess lands in row 0 and row 1 must stay empty.
        load("Numero4");
        newGameWithCode(code0123);
        guess(c.typed);
        EXPECT_EQ(row(0), std::string(c.typed) + " " + std::string(c.counts)) << c.typed;
        EXPECT_EQ(green(0), c.matches) << c.typed;
        EXPECT_EQ(ingreso().text(), "") << c.typed;
        EXPECT_EQ(row(1), " //") << c.typed << " filled one row only";
    }
}

TEST_F(CamaleonTest, FewerThanFourCharactersChangeNothing) {
    newGameWithCode(code0123);
    // Character counts, not bytes: each of these has four bytes or more.
    for (const std::string_view typed :
         {"", "012", "01\u00f1", "\u00f1\u20ac1", "\U0001F600\U0001F600"}) {
        // Two emoji are eight bytes and four UTF-16 units but only two characters, so they are
        // refused too.
        guess(typed);
        EXPECT_EQ(ingreso().text(), typed);
        EXPECT_EQ(row(0), " //") << typed;
    }
    guess("4567");
    EXPECT_EQ(row(0), "4567 0/0/4") << "the short tries used no row";
}

TEST_F(CamaleonTest, OnlyTheFirstMatchingRowTurnsGreen) {
    newGameWithCode(code0123);
    guess("0123");
    guess("0123");
    EXPECT_EQ(row(0), "0123 4/0/0");
    EXPECT_EQ(row(1), "0123 4/0/0");
    EXPECT_TRUE(green(0));
    EXPECT_FALSE(green(1));
}

TEST_F(CamaleonTest, AfterTheEighthGuessTheFieldShowsTheCodeEveryFrame) {
    newGameWithCode({0, 4, 7, 9});
    for (int r = 0; r < 7; ++r)
        guess("1234");
    frame();
    EXPECT_EQ(ingreso().text(), "") << "seven rows: the code stays hidden";
    guess("5555");
    // Submitting only clears the field; the code is written by the next frame.
    EXPECT_EQ(ingreso().text(), "");
    frame();
    EXPECT_EQ(ingreso().text(), "0479") << "the leading zero is kept";

    ingreso().setText("9999");
    frame();
    EXPECT_EQ(ingreso().text(), "0479");
    press("Generar"); // the code itself, submitted: no row is left
    // Row 7 still holds the eighth guess, so the extra press overwrote nothing.
    EXPECT_EQ(row(7), "5555 0/0/4");
    EXPECT_EQ(ingreso().text(), "0479");
}

TEST_F(CamaleonTest, ADrawWithARepeatedDigitIsTriedAgainAtTheNextTick) {
    // The source is taken by value, so testing a draw does not use up the caller's numbers. Six
    // comparisons cover each pair of four digits.
    const auto repeats = [](RandomSource source) {
        Code code{};
        for (auto& d : code)
            d = source.randomBetween(0, 10);
        return code[0] == code[1] || code[0] == code[2] || code[0] == code[3] ||
               code[1] == code[2] || code[1] == code[3] || code[2] == code[3];
    };
    const std::int64_t tick = moveClockToDraw(platform.clock, repeats);
    press("start");
    std::int64_t good = tick + 1;
    while (repeats(sourceAt(good)))
        ++good;
    // A new source at the same tick repeats the accepted draw from its first digit.
    RandomSource source = sourceAt(good);
    std::string expected;
    for (int k = 0; k < 4; ++k)
        expected += std::to_string(source.randomBetween(0, 10));

    // The code has no repeated digit, so 0000 can't match; eight guesses fill the rows and make
    // the next frame show the code.
    for (int r = 0; r < 8; ++r)
        guess("0000");
    frame();
    EXPECT_EQ(ingreso().text(), expected);
}

TEST_F(CamaleonTest, NuevoCodigoStartsAfreshEvenAfterAWonAndFinishedGame) {
    newGameWithCode(code0123);
    guess("0123");
    // Starts at 1 because the winning guess already used row 0; a win does not stop further
    // guesses.
    for (int r = 1; r < 8; ++r)
        guess("3210");
    frame();
    ASSERT_EQ(ingreso().text(), "0123");

    newGameWithCode(code0123);
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(row(r), " //");
        EXPECT_FALSE(green(r));
    }
    // If the game still counted as finished, this frame would write the code into the field again.
    frame();
    EXPECT_EQ(ingreso().text(), "")
        << "the last code stays in the field, to be added to the next guess";

    // Counts start from 0 again, and a match colours its row again.
    guess("3210");
    guess("0123");
    EXPECT_EQ(row(0), "3210 0/4/0");
    EXPECT_EQ(row(1), "0123 4/0/0");
    EXPECT_FALSE(green(0));
    EXPECT_TRUE(green(1));
}

TEST_F(CamaleonTest, TheFieldHoldsTwelveCharactersAndEnterSubmits) {
    newGameWithCode(code0123);
    // type() is held to the limit: of fourteen characters the first twelve stay, four digits and
    // eight ñ, though they take twenty bytes.
    ingreso().type("0123\u00f1\u00f1\u00f1\u00f1\u00f1\u00f1\u00f1\u00f1\u00f1\u00f1");
    EXPECT_EQ(ingreso().text(), "0123\u00f1\u00f1\u00f1\u00f1\u00f1\u00f1\u00f1\u00f1");
    // What the app does on Enter.
    ASSERT_EQ(host.press(ingreso().submitOperation), Host::Press::Done);
    EXPECT_EQ(row(0), "0123\u00f1\u00f1\u00f1\u00f1\u00f1\u00f1\u00f1\u00f1 4/0/0");
}

} // namespace
} // namespace quince::testing
