#pragma once

// Plays rounds of a two-player game between two computer levels through the
// host, as the play layer does: the engine is asked for one press at a time
// and the press goes through the game's own rules.

#include "games/engine.hpp"
#include "games/registry.hpp"
#include "shell/host.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace quince::testing {

struct MatchResult {
    int wins[3] = {0, 0, 0}; // [0] draws, [1] first level's wins, [2] second's
    int games = 0;
};

// One round from the scene's start: `first` plays side 1 and `second` side 2.
// Gives the outcome; a round that does not end within `maxPresses`, or a press
// the scene refuses, fails the test.
inline Outcome playRound(std::string_view scene, const Engine& engine, Level first, Level second,
                         std::uint64_t seed, int maxPresses = 5000) {
    SimulatedPlatform platform;
    platform.clock.wait(static_cast<std::int64_t>(seed % 100000)); // the games' own draws vary too
    Host host(platform, sceneTable());
    host.load(scene);
    host.frame();
    const std::array<Level, 3> levels{Level::Person, first, second};
    for (int i = 0; i < maxPresses; ++i) {
        const Game& game = *host.scene()->game();
        const Outcome now = engine.outcome(game);
        if (now.over)
            return now;
        const int side = engine.toMove(game);
        if (side != 1 && side != 2) {
            ADD_FAILURE() << scene << ": no side to move in a round that is not over";
            return {};
        }
        const auto press = engine.plan(game, levels[side], seed * 7919 + i)();
        if (!press) {
            ADD_FAILURE() << scene << ": side " << side << " has no press in a round not over";
            return {};
        }
        if (host.press(*press) != Host::Press::Done) {
            ADD_FAILURE() << scene << ": the engine pressed " << *press
                          << ", which the scene refused";
            return {};
        }
        host.frame();
        host.frame();
    }
    ADD_FAILURE() << scene << ": the round did not end";
    return {};
}

// `games` rounds between levels `a` and `b`, sides alternating; wins counted
// by level, not by side.
inline MatchResult playMatch(std::string_view scene, const Engine& engine, Level a, Level b,
                             int games, std::uint64_t seed = 1) {
    MatchResult result;
    for (int g = 0; g < games; ++g) {
        const bool aFirst = g % 2 == 0;
        const Outcome o = playRound(scene, engine, aFirst ? a : b, aFirst ? b : a, seed + g);
        const int byLevel = o.winner == 0 ? 0 : ((o.winner == 1) == aFirst ? 1 : 2);
        ++result.wins[byLevel];
        ++result.games;
    }
    return result;
}

} // namespace quince::testing
