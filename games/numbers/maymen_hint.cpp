#include "games/numbers/hint_engines.hpp"
#include "games/numbers/maymen.hpp"
#include "games/solitaire/puzzle_engine.hpp"

#include <string>
#include <tuple>

namespace quince {
namespace {

// Only the digit on show: the next one is drawn from the clock at the moment of
// the press, so nothing in the game knows it before.
struct MayorMenorRules {
    using Played = MayMen;
    struct Known {
        std::int32_t shown = 0;
        bool lost = false;
    };

    static Known read(const MayMen& game) {
        const auto& [num, num1, cont, a, b] = game.state();
        return {num1, a != 0};
    }

    // A wrong guess is the only way out of the game.
    static Outcome settle(const Known& k) { return {k.lost, 0}; }

    // The run of right guesses before the wrong one: the longer the better.
    static Score score(const MayMen& game) { return {false, std::get<2>(game.state()), false}; }

    // The next digit is any of the nine others, all as likely; with nine there
    // is never a tie.
    static Advice advise(const Known& k, std::uint64_t) {
        const std::int32_t higher = 9 - k.shown;
        const std::int32_t lower = k.shown;
        const bool up = higher > lower;
        return {up ? "mayor" : "menor", {}, true, std::to_string(up ? higher : lower) + " de 9"};
    }

    static bool isMove(std::string_view operation) {
        return operation == "mayor" || operation == "menor";
    }
};

} // namespace

std::unique_ptr<Engine> makeMayorMenorEngine() {
    return std::make_unique<PuzzleEngine<MayorMenorRules>>();
}

} // namespace quince
