#include "games/numbers/book/code_tree.hpp"

#include <array>
#include <bit>
#include <cstdint>

namespace quince {
namespace {

// Each node, breadth first: its guess as a number, 0123 as 123, in the low 14
// bits; above them a bit for each answer that leads on to another node, the
// answers (bien, maso) in increasing order with 4 bien left out. A node's
// children follow one another, after those of the nodes before it. Made by
// quince_code_tree (make_code_tree.cpp), which says how.
constexpr std::uint32_t nodes[] = {
#include "games/numbers/book/code_tree_nodes.inc"
};

// Answers as the nodes number them: (bien, maso) in increasing order.
constexpr std::array<std::int8_t, 25> answerOrder{
    0, 1, 2, 3, 4, 5, 6, 7, 8, -1, 9, 10, 11, -1, -1, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1};

constexpr std::uint32_t guessBits = 14;

constexpr CodeDigits digitsOf(std::uint32_t node) {
    const auto v = static_cast<std::int32_t>(node & ((1u << guessBits) - 1));
    return {v / 1000, v / 100 % 10, v / 10 % 10, v % 10};
}

// Where the children of the node at `at` start: after those of every node
// before it. Counted on the way rather than kept, which in the page's first
// load would be another 20 KB.
std::size_t firstChild(std::size_t at) {
    std::size_t first = 1;
    for (std::size_t i = 0; i < at; ++i)
        first += static_cast<std::size_t>(std::popcount(nodes[i] >> guessBits));
    return first;
}

} // namespace

std::optional<CodeDigits> codeTreeGuess(std::span<const CodeTry> tries) {
    std::size_t at = 0;
    for (const CodeTry& t : tries) {
        const std::uint32_t node = nodes[at];
        if (t.guess != digitsOf(node) || t.bien < 0 || t.maso < 0 || t.bien + t.maso > 4)
            return std::nullopt;
        const int answer = answerOrder[static_cast<std::size_t>(t.bien * 5 + t.maso)];
        const std::uint32_t leads = node >> guessBits;
        if (answer < 0 || !(leads >> answer & 1))
            return std::nullopt;
        at = firstChild(at) + static_cast<std::size_t>(std::popcount(leads & ((1u << answer) - 1)));
    }
    return digitsOf(nodes[at]);
}

} // namespace quince
