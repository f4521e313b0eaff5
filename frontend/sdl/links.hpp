#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace quince::sdl {

// The game of a link as handed to the app: an address with a fragment
// ("https://…/#AbC"), or an address of the quince: scheme ("quince:AbC",
// "quince://#AbC"). None for anything else.
inline std::optional<std::string> linkFragment(std::string_view arg) {
    if (const std::size_t hash = arg.find('#'); hash != std::string_view::npos)
        return std::string(arg.substr(hash + 1));
    if (arg.starts_with("quince:")) {
        arg.remove_prefix(7);
        while (arg.starts_with("/"))
            arg.remove_prefix(1);
        return std::string(arg);
    }
    return std::nullopt;
}

// What the app copies of a game sent on: the web page's address with the
// fragment, or, without one, a quince: link, which the app itself opens.
inline std::string copiedLink(std::string_view address, std::string_view fragment) {
    return (address.empty() ? std::string("quince:") : std::string(address) + "#") +
           std::string(fragment);
}

// An address for shared links: the web page's own, http or https, that a
// friend's browser opens, with nothing in it that would end the link early
// or change what it is (a blank, a quote, a fragment of its own).
inline bool goodAddress(std::string_view address) {
    if (!address.starts_with("https://") && !address.starts_with("http://"))
        return false;
    return std::all_of(address.begin(), address.end(), [](char c) {
        return c > ' ' && c < 0x7f && c != '#' && c != '"' && c != '\'' && c != '<' && c != '>' &&
               c != '\\';
    });
}

} // namespace quince::sdl
