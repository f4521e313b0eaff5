#pragma once

// What the engines of the two circles-and-crosses games share: the board as
// two bit masks, read from the game, and the engine around a game's own
// choice of cell.

#include "games/engine.hpp"
#include "shell/element.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace quince {

// Bit k is cell k. Circles are side 1, who marks first when the scene opens,
// crosses side 2. Marks only ever go on empty cells here: a press on one's own
// mark passes the turn in the game, and a mark more never hurts in a game won
// by one's own lines alone, so no engine passes.
template <std::size_t Cells, std::size_t LineCount> class MarksBoard {
public:
    using Lines = std::array<std::uint32_t, LineCount>;
    static constexpr std::uint32_t all = (std::uint32_t{1} << Cells) - 1;

    MarksBoard(const Lines& lines, int side) : lines_(&lines), side_(side) {}

    // The game's board; nullopt where a cell holds both marks or the turn is
    // neither side's, which the rules never make.
    template <class G>
    static std::optional<MarksBoard> fromGame(const G& game, const Lines& lines) {
        const auto& [nCruz, nCirculo, turno] = game.state();
        if (turno != 1 && turno != 2)
            return std::nullopt;
        MarksBoard b(lines, turno);
        for (std::size_t k = 0; k < Cells; ++k) {
            const bool cross = nCruz[k] == 1;
            const bool circle = nCirculo[k] == 1;
            if (cross && circle)
                return std::nullopt;
            if (cross)
                b.crosses_ |= std::uint32_t{1} << k;
            if (circle)
                b.circles_ |= std::uint32_t{1} << k;
        }
        return b;
    }

    int side() const { return side_; } // to mark next
    std::uint32_t circles() const { return circles_; }
    std::uint32_t crosses() const { return crosses_; }
    std::uint32_t of(int side) const { return side == 1 ? circles_ : crosses_; }
    std::uint32_t empty() const { return all & ~(circles_ | crosses_); }
    bool canMark(int k) const { return (empty() >> k & 1) != 0; }
    void mark(int k) {
        (side_ == 1 ? circles_ : crosses_) |= std::uint32_t{1} << k;
        side_ = 3 - side_;
    }
    // What a press on one's own mark does: nothing placed, the turn handed
    // over. No engine does it; the tests follow the game through it.
    void pass() { side_ = 3 - side_; }
    // The board with cell k marked for `side`, the turn unchanged.
    MarksBoard with(int k, int side) const {
        MarksBoard b = *this;
        (side == 1 ? b.circles_ : b.crosses_) |= std::uint32_t{1} << k;
        return b;
    }
    bool full() const { return empty() == 0; }
    // The side with a line, circles first as the game tests them, or 0.
    int winner() const {
        for (const int s : {1, 2}) {
            for (const std::uint32_t line : *lines_) {
                if ((of(s) & line) == line)
                    return s;
            }
        }
        return 0;
    }
    bool over() const { return full() || winner() != 0; }
    const Lines& lines() const { return *lines_; }

private:
    const Lines* lines_;
    std::uint32_t circles_ = 0;
    std::uint32_t crosses_ = 0;
    int side_ = 1;
};

// The lines of a table of cell lists as masks.
template <class T, std::size_t Length, std::size_t Count>
constexpr std::array<std::uint32_t, Count>
lineMasks(const std::array<std::array<T, Length>, Count>& cells) {
    std::array<std::uint32_t, Count> masks{};
    for (std::size_t i = 0; i < Count; ++i) {
        for (const T k : cells[i])
            masks[i] |= std::uint32_t{1} << k;
    }
    return masks;
}

// The engine of a circles-and-crosses game G: the side to move is its Turno,
// the moves are its cell operations, a round is over when a banner shows, a
// line waits for the next frame to be scored, or the board is full. `choose`
// gives the cell a level marks; it runs inside the search, on its own copy of
// the board.
template <class G, class Board, class Choose> class MarksEngine : public Engine {
public:
    MarksEngine(const typename Board::Lines& lines, DisplayObject* G::*crossesBanner,
                DisplayObject* G::*circlesBanner, Choose choose)
        : lines_(lines), crossesBanner_(crossesBanner), circlesBanner_(circlesBanner),
          choose_(choose) {}

    int toMove(const Game& game) const override {
        const G* g = dynamic_cast<const G*>(&game);
        if (!g || outcome(game).over)
            return 0;
        return std::get<2>(g->state());
    }

    // The winner's line, from its markers: the game clears its cells at the
    // win and leaves the markers on show with the banner.
    std::vector<const DisplayObject*> winningMarks(const Game& game) const override {
        const G* g = dynamic_cast<const G*>(&game);
        const int side = g ? bannerSide(*g) : 0;
        if (side == 0)
            return {};
        const auto& markers = side == 1 ? g->Circulo : g->Cruz;
        for (const std::uint32_t line : lines_) {
            std::vector<const DisplayObject*> marks;
            for (std::size_t k = 0; k < markers.size(); ++k) {
                if ((line >> k & 1) != 0 && markers[k] && markers[k]->shown())
                    marks.push_back(markers[k]);
            }
            if (marks.size() == static_cast<std::size_t>(std::popcount(line)))
                return marks;
        }
        return {};
    }

    // After a win the cells count as empty again and take marks, even a new
    // round's line: they stay as they are.
    bool restsWhenOver(const Game&, std::string_view) const override { return false; }

    bool isMove(std::string_view operation) const override {
        for (const auto& op : G::cellOperations) {
            if (op.name == operation)
                return true;
        }
        return false;
    }

    Outcome outcome(const Game& game) const override {
        const G* g = dynamic_cast<const G*>(&game);
        if (!g)
            return {};
        // A won round clears the cells; its banner stays up until the next.
        if (const int side = bannerSide(*g))
            return {true, side};
        const auto board = Board::fromGame(*g, lines_);
        if (!board)
            return {};
        if (const int winner = board->winner())
            return {true, winner}; // scored at the next frame
        return {board->full(), 0};
    }

    Search plan(const Game& game, Level level, std::uint64_t seed) const override {
        const G* g = dynamic_cast<const G*>(&game);
        const auto board = g ? Board::fromGame(*g, lines_) : std::nullopt;
        if (!board || toMove(game) == 0 || level == Level::Person)
            return [] { return std::optional<std::string>{}; };
        return [b = *board, level, seed, choose = choose_]() -> std::optional<std::string> {
            const int k = choose(b, level, seed);
            return std::string(G::cellOperations[static_cast<std::size_t>(k)].name);
        };
    }

private:
    // The side whose banner is up: 1 circles, 2 crosses, 0 none.
    int bannerSide(const G& g) const {
        if (g.*crossesBanner_ && (g.*crossesBanner_)->shown())
            return 2;
        if (g.*circlesBanner_ && (g.*circlesBanner_)->shown())
            return 1;
        return 0;
    }

    const typename Board::Lines& lines_;
    DisplayObject* G::*crossesBanner_;
    DisplayObject* G::*circlesBanner_;
    Choose choose_;
};

} // namespace quince
