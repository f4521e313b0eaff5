#pragma once

#include "play/save_file.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quince::play {

// A saved game as the fragment of a link: the same game as its save (the
// scene, who plays, every input with the clock it read, the fields at the
// end), packed into a few bytes an input and written in base64url, so that a
// chat app carries it whole. Opening it goes through the same replay and
// checks as a save, so a link can hold no game the rules would not reach.
//
// The bytes are scrambled with a fixed stream, so that neither a move nor a
// hidden code is read off a link at a glance. That is all it is: anyone with
// this code can read a link, and a link is for friends, not a safe.

// What a shared link may be long: chat apps cut links at a few thousand
// characters, and a whole game of any scene fits well within this.
inline constexpr std::size_t shortLink = 2000;
// What is read of a fragment at all: past this it is refused unread.
inline constexpr std::size_t maxLink = 16 * 1024;

// The fragment, without the '#', in base64url without padding; the hints shown
// on the way are left out.
std::string linkOf(const SavedGame& game);
// The game of a fragment (with or without its '#'), or none with the reason:
// not base64url, cut short or changed (its checksum), another format,
// anything left over, or a game no save could hold (past a save's caps, no
// load first, a player there is not). Whether the rules reach it is known
// once it is played again.
std::optional<SavedGame> gameOfLink(std::string_view fragment, std::string* why = nullptr);

} // namespace quince::play
