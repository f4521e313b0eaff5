#pragma once

// The computer's player of four in a row. Difícil plays perfectly: a book for
// the first moves, made offline by the same solver (games/lines/book/), and the
// solver itself for the rest. Its board is its own, two bit masks, so a test
// plays it side by side with the real game.

#include "games/lines/bit_count.hpp"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quince {

class EnLinea;

// Bit 7c + r is place r of column c, place 0 at the bottom; the seventh bit of
// every column stays empty, so that a shift along a row or a diagonal never
// runs a line on from the top of one column into the next.
namespace en_linea_bits {
inline constexpr int columns = 7;
inline constexpr int height = 6;
constexpr std::uint64_t column(int c) {
    return ((std::uint64_t{1} << height) - 1) << (c * (height + 1));
}
constexpr std::uint64_t place(int c, int r) {
    return std::uint64_t{1} << (c * (height + 1) + r);
}
constexpr std::uint64_t bottom() {
    std::uint64_t m = 0;
    for (int c = 0; c < columns; ++c)
        m |= place(c, 0);
    return m;
}
} // namespace en_linea_bits

// The grid as two masks of those bits: the stones of the side to move and of
// both sides, which is all a search needs; colours only matter for saying who
// has won.
class EnLineaBoard {
public:
    static constexpr int columns = en_linea_bits::columns;
    static constexpr int height = en_linea_bits::height;
    static constexpr int cells = columns * height;

    static constexpr std::uint64_t column(int c) { return en_linea_bits::column(c); }
    static constexpr std::uint64_t place(int c, int r) { return en_linea_bits::place(c, r); }
    static constexpr std::uint64_t bottom = en_linea_bits::bottom();
    static constexpr std::uint64_t board = bottom * ((std::uint64_t{1} << height) - 1);

    // An empty grid, `side` (1 green, 2 red) to drop first.
    explicit EnLineaBoard(int side = 1) : side_(side) {}
    // The grid after the drops in `drops` ("3344", columns 0 to 6) from an
    // empty one, side 1 first; nullopt for a full column or a drop after a win.
    static std::optional<EnLineaBoard> fromDrops(std::string_view drops);
    // The game's grid, its side to move as the game has it; nullopt once the
    // round is won (the grid is emptied then) or when the grid is not one the
    // rules can make.
    static std::optional<EnLineaBoard> fromGame(const EnLinea& game);
    // The grid a key stands for (see key()), `side` to drop.
    static EnLineaBoard fromKey(std::uint64_t key, int side = 1);

    int side() const { return side_; } // to drop next
    int moves() const { return moves_; }
    std::uint64_t mine() const { return mine_; }
    std::uint64_t stones() const { return mask_; }

    bool canDrop(int c) const { return (mask_ & place(c, height - 1)) == 0; }
    // The place a drop into column c takes, as a mask (0 for a full column).
    std::uint64_t dropPlace(int c) const { return (mask_ + place(c, 0)) & column(c); }
    void drop(int c) { play(dropPlace(c)); }
    // The grid before the last drop, had it been into column c: its top
    // stone taken off, the turn back to the side that dropped it.
    EnLineaBoard withoutTop(int c) const;
    void play(std::uint64_t move) {
        mine_ ^= mask_;
        mask_ |= move;
        ++moves_;
        side_ = 3 - side_;
    }
    // Whether a drop into column c completes four for the side to move.
    bool winsBy(int c) const { return (winningPlaces(mine_) & dropPlace(c)) != 0; }
    bool canWinNow() const { return (winningPlaces(mine_) & possible()) != 0; }
    // The side with four in a line, or 0: either side, as a drop pressed in
    // the same frame as the winning one, before the frame saw it, leaves the
    // winner to move.
    int winner() const { return hasFour(mine_ ^ mask_) ? 3 - side_ : hasFour(mine_) ? side_ : 0; }
    bool full() const { return moves_ == cells; }
    bool over() const { return full() || winner() != 0; }

    // The place each column would take next, as one mask.
    std::uint64_t possible() const { return (mask_ + bottom) & board; }
    // The drops that do not hand the opponent a win at once: the block where
    // they have one threat, none where they have two, and never the place
    // under one of their threats.
    std::uint64_t safeMoves() const;
    // The empty places that would complete four for the owner of `stones`.
    std::uint64_t winningPlaces(std::uint64_t stones) const;
    std::uint64_t opponentThreats() const { return winningPlaces(mine_ ^ mask_); }
    // How many threats the side to move would hold after `move`: the search
    // tries the moves that make the most first.
    int threatsAfter(std::uint64_t move) const {
        return bitCount(winningPlaces(mine_ | move) & ~move);
    }

    // Unique for the position: adding the stone mask to the mine mask sets
    // one bit above each column's stones, which tells the two masks apart.
    std::uint64_t key() const { return mine_ + mask_; }
    // The key of the grid seen in a mirror, and the smaller of the two: the
    // book keeps one of each pair.
    std::uint64_t mirroredKey() const;
    std::uint64_t canonicalKey() const { return std::min(key(), mirroredKey()); }

    static bool hasFour(std::uint64_t stones);

private:
    std::uint64_t mine_ = 0; // the side to move
    std::uint64_t mask_ = 0; // both sides
    int moves_ = 0;
    int side_ = 1;
};

// Exact game values by negamax with alpha-beta on null windows, a table of the
// positions seen, and the moves that make threats, then the centre, first. A
// score counts for the side to move: positive wins, (43 - stones) / 2 for a
// win with its next stone, so the sooner the higher; negative loses; 0 draws.
class EnLineaSolver {
public:
    // A table of 2^bits buckets of two eight-byte entries. Small tables are
    // faster: the search is bound by memory, and a 4 MB one stays in cache.
    // A search without a node limit that is not settled within 20,000
    // nodes goes on with `threads` searchers at once on the one
    // table (0: one per core, up to eight; 1: this thread alone).
    explicit EnLineaSolver(int tableBits = 18, int threads = 0);
    EnLineaSolver(const EnLineaSolver&) = delete;
    EnLineaSolver& operator=(const EnLineaSolver&) = delete;

    // The exact score, or with `weak` only its sign (-1, 0, 1); nullopt when
    // the node limit ran out first.
    std::optional<int> solve(const EnLineaBoard& board, bool weak = false);
    // Whether the score is at least `bound`, for a side to move that cannot
    // win at once; nullopt when the node limit ran out first.
    std::optional<bool> atLeast(const EnLineaBoard& board, int bound);

    // Searches stop once this many nodes have been visited since the last
    // clear (and give nullopt); no limit by default.
    void setNodeLimit(std::uint64_t limit) {
        limit_ = limit;
        stopped_ = false;
    }
    // Whether the search takes the values of the book's positions from it
    // instead of searching them; the book's maker searches them.
    void setUseBook(bool use) { useBook_ = use; }
    std::uint64_t nodeLimit() const { return limit_; }
    // After atLeast found the bound reached: the first drop, in the order of
    // enLineaMoveOrder, that reaches it, when the search learnt which; else -1.
    int lastDrop() const { return lastDrop_; }
    std::uint64_t nodes() const { return nodes_; }
    // Forgets every position and resets the node count.
    void clear();
    // Forgets every position but keeps counting.
    void forget();

private:
    // A helper of `lead`'s search, on its table.
    EnLineaSolver(const EnLineaSolver& lead, int id);
    // negamax, with helpers where that is allowed.
    int search(const EnLineaBoard& board, int alpha, int beta);
    std::optional<bool> split(const EnLineaBoard& board, int bound);
    int negamax(const EnLineaBoard& board, int alpha, int beta);
    void store(std::uint64_t key, int moves, int value, bool lower);
    // The entry of a key, or 0.
    std::uint64_t find(std::uint64_t key) const;

    std::vector<std::uint64_t> own_;
    std::uint64_t* table_; // own_, or the lead's for a helper
    int shift_;
    int threads_;
    std::uint64_t nodes_ = 0;
    std::uint64_t limit_ = ~std::uint64_t{0};
    bool stopped_ = false;
    bool useBook_ = false;
    // While searchers share the work: set once this one's work is no longer
    // wanted; and which searcher this is (0 the one that called them in).
    const std::atomic<bool>* teamDone_ = nullptr;
    int id_ = 0;
    int lastDrop_ = -1;
};

// The drops of a position in the order the solver tries them.
std::vector<int> enLineaMoveOrder(const EnLineaBoard& board, std::uint64_t moves);

// A drop Difícil makes and the value of the position for its side (-1, 0, 1).
struct EnLineaDrop {
    int column = -1;
    int value = 0;
};

// Difícil's drop and the hint's: perfect wherever the exact search settles
// the grid within enLineaDificilNodes, on one thread (so the bound falls at
// the same place on every machine, and the same grid always gets the same
// drop); past it, which random play reaches in a few grids of a thousand,
// the drop a look-ahead of seven stones finds best, `exact` false. Within a
// second at worst on one core of a desktop.
inline constexpr std::uint64_t enLineaDificilNodes = 4'000'000;
struct EnLineaChoice {
    EnLineaDrop drop;
    bool exact = true;
};
EnLineaChoice enLineaDificilDrop(const EnLineaBoard& board);

// How Difícil chooses. A lost position has no right drop, only ones that make
// the opponent work longer: the slowest loss where an exact score is found
// within a node budget, else the drop a look-ahead of seven stones finds
// hardest to beat.
// `nodeLimit` bounds the whole choice, for the book's maker to tell hard
// positions from easy ones: past it the drop's column is -1.
struct EnLineaPlan {
    bool book = true;
    std::uint64_t lossBudget = 100'000;
    std::uint64_t nodeLimit = ~std::uint64_t{0};
};

// A drop that keeps the best value the position has for the side to move
// (win, else draw), for a position that is not over. The same position gives
// the same drop whatever the solver's table holds and whether the book is
// used: the book's maker follows the engine's own drops through the positions
// it leaves out.
EnLineaDrop perfectDrop(const EnLineaBoard& board, EnLineaSolver& solver, EnLineaPlan plan = {});

// The book, made by games/lines/book/, in two parts.
//
// Every position with fewer than enLineaFullPlies stones that is not over,
// where the side to move cannot win at once and has a drop that does not lose
// at once: with a person at either side any of them can come up, and off the
// book they take seconds. Only one grid of each mirror pair, the one with the
// smaller key, and no keys at all: a minimal perfect hash (a displacement per
// bucket of keys) sends each such grid to a slot of its own, which holds its
// drop. So a grid must be one of them before it is looked up.
//
// Then the positions with fewer than enLineaBookPlies stones that a Difícil
// side meets while it follows the book, and whose search is slow: one 64-bit
// word each, sorted, the canonical key shifted left by 5 over the drop.
//
// A drop is 5 bits: the column Difícil drops in, for the grid of the smaller
// key, times 4, plus the value for the side to move plus 1.
struct EnLineaBookData {
    std::span<const std::uint16_t> displacements; // one per bucket
    std::span<const std::uint32_t> drops;         // six 5-bit drops a word, by slot
    std::uint32_t slots = 0;
    std::span<const std::uint64_t> lines; // the second part
};
const EnLineaBookData& enLineaBook();

inline constexpr int enLineaFullPlies = 8;
inline constexpr int enLineaBookPlies = 12;

constexpr std::uint32_t enLineaBookDrop(int column, int value) {
    return static_cast<std::uint32_t>(column * 4 + value + 1);
}
constexpr std::uint64_t packEnLineaBookEntry(std::uint64_t key, int column, int value) {
    return key << 5 | enLineaBookDrop(column, value);
}
// Whether a grid is one the first part holds.
bool inFullEnLineaBook(const EnLineaBoard& board);
// The first part's bucket and slot of a canonical key.
std::uint32_t enLineaBookBucket(std::uint64_t key, std::size_t buckets);
std::uint32_t enLineaBookSlot(std::uint64_t key, std::uint32_t displacement, std::uint32_t slots);

// The book's drop for this grid (mirrored back where the book keeps its
// mirror image), or nullopt.
std::optional<EnLineaDrop> findInEnLineaBook(const EnLineaBoard& board);

} // namespace quince
