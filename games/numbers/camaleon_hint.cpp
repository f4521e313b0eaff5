#include "games/numbers/camaleon_hint.hpp"

#include "games/numbers/book/code_tree.hpp"
#include "games/numbers/camaleon.hpp"
#include "games/numbers/hint_engines.hpp"
#include "games/solitaire/puzzle_engine.hpp"
#include "shell/utf8.hpp"

#include <algorithm>
#include <bit>
#include <string_view>
#include <tuple>

namespace quince {
namespace {

constexpr int codeCount = 5040;
constexpr std::int32_t maxTries = 8;

// A digit set as a mask, bit d for digit d.
constexpr std::uint32_t digitSet(const CodeDigits& d) {
    std::uint32_t m = 0;
    for (const std::int32_t x : d)
        m |= std::uint32_t{1} << x;
    return m;
}

struct Coded {
    CodeDigits digits{};
    std::uint32_t set = 0;
};

// Every code, in increasing order, with its digit set.
const std::array<Coded, codeCount>& allCodes() {
    static const auto codes = [] {
        std::array<Coded, codeCount> out{};
        std::size_t n = 0;
        for (std::int32_t v = 0; v < 10000; ++v) {
            const CodeDigits d{v / 1000, v / 100 % 10, v / 10 % 10, v % 10};
            if (std::popcount(digitSet(d)) == 4)
                out[n++] = {d, digitSet(d)};
        }
        return out;
    }();
    return codes;
}

// As the game scores: counted from the code's side, each code digit once, in
// place (bien) or somewhere else in the guess (maso). The code's digits all
// differ, so the code digits the guess holds anywhere are the common digits.
struct Score {
    std::int32_t bien = 0;
    std::int32_t maso = 0;
};
Score score(const CodeDigits& guess, std::uint32_t guessSet, const Coded& code) {
    std::int32_t bien = 0;
    for (std::size_t i = 0; i < 4; ++i)
        bien += guess[i] == code.digits[i] ? 1 : 0;
    return {bien, std::popcount(guessSet & code.set) - bien};
}

// Answers as one small number, for counting how a guess splits the codes.
int answerIndex(const Score& s) {
    return s.bien * 5 + s.maso;
}

std::vector<const Coded*> consistent(std::span<const CodeTry> tries) {
    std::vector<const Coded*> out;
    for (const Coded& code : allCodes()) {
        const bool fits = std::all_of(tries.begin(), tries.end(), [&](const CodeTry& t) {
            const Score s = score(t.guess, digitSet(t.guess), code);
            return s.bien == t.bien && s.maso == t.maso;
        });
        if (fits)
            out.push_back(&code);
    }
    return out;
}

// Of the codes still possible, the one whose worst answer leaves the fewest,
// then the one with the most different answers, then the first.
CodeDigits bestOf(const std::vector<const Coded*>& possible) {
    const Coded* best = possible.front();
    int bestWorst = codeCount + 1;
    int bestParts = 0;
    for (const Coded* guess : possible) {
        std::array<int, 25> counts{};
        for (const Coded* code : possible)
            ++counts[static_cast<std::size_t>(
                answerIndex(score(guess->digits, guess->set, *code)))];
        int worst = 0;
        int parts = 0;
        for (const int c : counts) {
            worst = std::max(worst, c);
            parts += c > 0 ? 1 : 0;
        }
        if (worst < bestWorst || (worst == bestWorst && parts > bestParts)) {
            best = guess;
            bestWorst = worst;
            bestParts = parts;
        }
    }
    return best->digits;
}

// From a new game the optimal tree leads, its guesses consistent with the
// answers or not; once the player types a guess of their own, the best of the
// codes still possible.
CodeDigits choose(std::span<const CodeTry> tries, const std::vector<const Coded*>& possible) {
    if (const auto guess = codeTreeGuess(tries))
        return *guess;
    return bestOf(possible);
}

// What was typed, as the game reads it: the first four characters, anything
// but a digit counting as 0.
CodeDigits readGuess(std::string_view text) {
    CodeDigits guess{};
    for (auto& digit : guess) {
        const std::string_view one = utf8::prefix(text, 1);
        digit = one.size() == 1 && one[0] >= '0' && one[0] <= '9' ? one[0] - '0' : 0;
        text.remove_prefix(one.size());
    }
    return guess;
}

struct Numero4Rules {
    using Played = Camaleon;
    struct Known {
        std::vector<CodeTry> tries;
        bool found = false;
    };

    // The rows on the board and the game's own record of their answers; never
    // the code.
    static Known read(const Camaleon& game) {
        const auto& [code, bien, maso, cont, a, b] = game.state();
        Known k;
        k.found = a != 0;
        for (std::size_t r = 0; r < static_cast<std::size_t>(std::clamp(cont, 0, maxTries)); ++r)
            k.tries.push_back({readGuess(game.txtNumero[r]->text()), bien[r], maso[r]});
        return k;
    }

    static Outcome settle(const Known& k) {
        return {k.found || k.tries.size() >= static_cast<std::size_t>(maxTries), k.found ? 1 : 0};
    }

    // The tries it took, when the code was found.
    static quince::Score score(const Camaleon& game) {
        const Known k = read(game);
        if (!k.found)
            return {};
        return {true, static_cast<std::int64_t>(k.tries.size()), true, false};
    }

    static Advice advise(const Known& k, std::uint64_t) {
        const auto possible = consistent(k.tries);
        if (possible.empty())
            return {std::nullopt, {}, false, "Ning\u00fan c\u00f3digo da esas respuestas"};
        const std::size_t n = possible.size();
        const std::string note = n == 1 ? "Queda 1 c\u00f3digo posible"
                                        : "Quedan " + std::to_string(n) + " c\u00f3digos posibles";
        return {"Generar", codeText(choose(k.tries, possible)), true, note};
    }

    static bool isMove(std::string_view operation) { return operation == "Generar"; }

    // The code found, the rows left still take guesses; only with every row
    // used is the key done with.
    static bool restsWhenOver(const Known& k) {
        return k.tries.size() >= static_cast<std::size_t>(maxTries);
    }
};

} // namespace

std::vector<CodeDigits> consistentCodes(std::span<const CodeTry> tries) {
    std::vector<CodeDigits> out;
    for (const Coded* code : consistent(tries))
        out.push_back(code->digits);
    return out;
}

std::optional<CodeDigits> nextGuess(std::span<const CodeTry> tries) {
    const auto possible = consistent(tries);
    if (possible.empty())
        return std::nullopt;
    return choose(tries, possible);
}

std::string codeText(const CodeDigits& digits) {
    std::string text;
    for (const std::int32_t d : digits)
        text += static_cast<char>('0' + d);
    return text;
}

std::unique_ptr<Engine> makeNumero4Engine() {
    return std::make_unique<PuzzleEngine<Numero4Rules>>();
}

} // namespace quince
