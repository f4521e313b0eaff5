#include "games/numbers/hint_engines.hpp"
#include "games/numbers/masmenos.hpp"
#include "games/solitaire/puzzle_engine.hpp"
#include "shell/random.hpp"

#include <cstdlib>
#include <string>
#include <tuple>

namespace quince {
namespace {

constexpr std::int32_t limit = 10;

// A number as the game's labels would write it, but with the real minus sign.
std::string signedText(std::int32_t n) {
    return n < 0 ? "\u2212" + std::to_string(-n) : std::to_string(n);
}

struct MasMenosRules {
    using Played = masmenos;
    struct Known {
        std::int32_t total = 0;
        std::array<std::int32_t, 2> step{}; // what each button adds on its next press
        bool over = false;
    };

    static Known read(const masmenos& game) {
        const auto& [e1, e2, t1, t2, total, a, cont, b] = game.state();
        // Button 1 subtracts on its first press, button 2 adds; each flips its
        // sign with every press it takes.
        const std::int32_t sign1 = t1 % 2 == 0 ? -1 : 1;
        const std::int32_t sign2 = t2 % 2 == 0 ? 1 : -1;
        // The game marks the end at the next refresh; a total already out is
        // the end too.
        return {total, {sign1 * e1, sign2 * e2}, a != 0 || std::abs(total) > limit};
    }

    static Outcome settle(const Known& k) { return {k.over, 0}; }

    // The presses that kept the total in bounds: the more the better.
    static Score score(const masmenos& game) { return {false, std::get<6>(game.state()), false}; }

    // The total after either press is known; the digit drawn after it is not,
    // so the best the hint can do is keep the most room to either side.
    static Advice advise(const Known& k, std::uint64_t seed) {
        std::array<std::int32_t, 2> room{};
        for (std::size_t i = 0; i < 2; ++i)
            room[i] = limit - std::abs(k.total + k.step[i]);
        if (room[0] < 0 && room[1] < 0)
            return {std::nullopt, {}, false, "Ninguna mantiene el total entre \u221210 y 10"};
        std::size_t pick = room[1] > room[0] ? 1 : 0;
        if (room[0] == room[1])
            pick = static_cast<std::size_t>(RandomSource(seed).randomBetween(0, 2));
        return {pick == 0 ? "apreta1" : "apreta2",
                {},
                true,
                "El total queda en " + signedText(k.total + k.step[pick])};
    }

    static bool isMove(std::string_view operation) {
        return operation == "apreta1" || operation == "apreta2";
    }
};

} // namespace

std::unique_ptr<Engine> makeMasMenosEngine() {
    return std::make_unique<PuzzleEngine<MasMenosRules>>();
}

} // namespace quince
