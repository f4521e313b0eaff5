#pragma once

#include "games/registry.hpp"
#include "play/save_file.hpp"
#include "play/session.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace quince::testing {

// What a reader of saved games does with any input: refuses it and says why,
// or takes a game that its writer gives back as the very same game. Anything
// else ends the run. The game taken, or none.
template <class Read, class Write>
std::optional<play::SavedGame> readBack(std::string_view input, Read read, Write write) {
    std::string why;
    const std::optional<play::SavedGame> game = read(input, &why);
    if (!game) {
        if (why.empty())
            std::abort(); // a refusal must say why
        return std::nullopt;
    }
    const std::optional<play::SavedGame> back = read(write(*game), nullptr);
    if (!back || !(*back == *game))
        std::abort();
    return game;
}

// A session at the menu on a simulated platform, where a saved game opens.
struct AtTheMenu {
    AtTheMenu() : host(platform, sceneTable()), session((host.load("Intro"), host), platform) {}
    SimulatedPlatform platform;
    Host host;
    play::Session session;
};

} // namespace quince::testing
