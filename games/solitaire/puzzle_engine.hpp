#pragma once

// The frame every one-player game's hint engine shares. A puzzle has one side,
// due while the game goes on; the hint is the whole answer, and the computer's
// press at any level is the hint's press. What differs is said by `Rules`, all
// static so that a search holds a copy of what the player sees and never the
// engine or the game:
//
//   using Played = <the game class>;
//   using Known = <a value: what the player can see of it>;
//   static Known read(const Played&);
//   static Outcome settle(const Known&);           // over, and won (winner 1) or not
//   static Advice advise(const Known&, std::uint64_t seed);
//   static bool isMove(std::string_view operation); // the board's presses
//   static std::string deadEnd(const Known&);       // optional: see Engine::deadEnd
//   static bool restsWhenOver(const Known&);        // optional: see Engine::restsWhenOver
//   static Score score(const Played&);              // what an end scored: see Engine::score

#include "games/engine.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quince {

template <class Rules> class PuzzleEngine final : public Engine {
public:
    int toMove(const Game& game) const override { return outcome(game).over ? 0 : 1; }

    bool isMove(std::string_view operation) const override { return Rules::isMove(operation); }

    bool restsWhenOver(const Game& game, std::string_view operation) const override {
        if constexpr (requires(const typename Rules::Known& k) { Rules::restsWhenOver(k); }) {
            const auto* played = dynamic_cast<const typename Rules::Played*>(&game);
            return played && isMove(operation) && Rules::restsWhenOver(Rules::read(*played));
        } else {
            return isMove(operation);
        }
    }

    Outcome outcome(const Game& game) const override {
        const auto* played = dynamic_cast<const typename Rules::Played*>(&game);
        return played ? Rules::settle(Rules::read(*played)) : Outcome{true, 0};
    }

    Score score(const Game& game) const override {
        const auto* played = dynamic_cast<const typename Rules::Played*>(&game);
        return played ? Rules::score(*played) : Score{};
    }

    std::string deadEnd(const Game& game) const override {
        if constexpr (requires(const typename Rules::Known& k) { Rules::deadEnd(k); }) {
            const auto* played = dynamic_cast<const typename Rules::Played*>(&game);
            return played ? Rules::deadEnd(Rules::read(*played)) : std::string();
        } else {
            return {};
        }
    }

    Search plan(const Game& game, Level, std::uint64_t seed) const override {
        const auto* played = dynamic_cast<const typename Rules::Played*>(&game);
        if (!played)
            return [] { return std::optional<std::string>{}; };
        return [known = Rules::read(*played), seed] {
            if (Rules::settle(known).over)
                return std::optional<std::string>{};
            return Rules::advise(known, seed).press;
        };
    }

    Consultation consult(const Game& game, std::uint64_t seed) const override {
        const auto* played = dynamic_cast<const typename Rules::Played*>(&game);
        if (!played)
            return [] { return Advice{}; };
        return [known = Rules::read(*played), seed] {
            if (Rules::settle(known).over)
                return Advice{};
            return Rules::advise(known, seed);
        };
    }
};

} // namespace quince
