#include "games/claiming/reversi_engine.hpp"

#include "games/claiming/engines.hpp"
#include "games/claiming/reversi.hpp"

#include <bit>
#include <charconv>
#include <memory>
#include <mutex>

namespace quince {
namespace {

constexpr std::uint64_t bit(int cell) {
    return std::uint64_t{1} << cell;
}

constexpr std::uint64_t allCells = ~std::uint64_t{0};

// The cell states of the game that an engine may tell apart: covered (with or
// without a bomb, which look the same), uncovered by either side, and the
// frozen board of a round that has ended.
constexpr std::int32_t coveredEmpty = 0;
constexpr std::int32_t coveredBomb = 3;
constexpr std::int32_t frozen = 5;

std::uint64_t mix(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9e3779b97f4a7c15;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
}

// One of the cells of a mask, evenly.
int pick(std::uint64_t cells, std::uint64_t seed) {
    auto k = static_cast<int>(mix(seed) % static_cast<std::uint64_t>(std::popcount(cells)));
    for (; k > 0; --k)
        cells &= cells - 1;
    return std::countr_zero(cells);
}

const Reversi* asReversi(const Game& game) {
    return dynamic_cast<const Reversi*>(&game);
}

class ReversiEngine final : public Engine {
public:
    int toMove(const Game& game) const override;
    bool isMove(std::string_view operation) const override;
    Outcome outcome(const Game& game) const override;
    bool hasLevel(Level level) const override { return level == Level::Normal; }
    // Where a bomb goes is the one thing the other side must not see.
    bool hidesMove(const Game& game) const override {
        const Reversi* reversi = asReversi(game);
        return reversi && reversiViewOf(*reversi).hidden < reversiBombs;
    }
    Search plan(const Game& game, Level level, std::uint64_t seed) const override;
    Consultation consult(const Game& game, std::uint64_t seed) const override;

private:
    // The cell the side to move presses in `view`, given what it remembers;
    // a bomb it hides is remembered.
    int choose(const ReversiView& view, std::uint64_t seed) const;

    // The bombs a side hid this round, as far as this engine hid them: -1 for
    // one it did not choose. The score says which round they belong to.
    struct Hidden {
        std::array<int, 2> score{-1, -1};
        std::array<int, 2> cells{-1, -1};
    };
    std::uint64_t ownBombs(const ReversiView& view) const;

    mutable std::mutex mutex_;
    mutable std::array<Hidden, 3> hidden_{};
};

} // namespace

std::string reversiOperation(int cell) {
    return "A" + std::to_string(cell);
}

std::optional<int> reversiCellOf(std::string_view operation) {
    if (!operation.starts_with("A"))
        return std::nullopt;
    const std::string_view digits = operation.substr(1);
    int k = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || k < 0 ||
        k >= reversiCells || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    return k;
}

// ---------------------------------------------------------------- the board

int ReversiBoard::toMove() const {
    if (hidden < 2)
        return 1;
    if (hidden < reversiBombs)
        return 2;
    return loser != 0 ? 0 : side;
}

bool ReversiBoard::takes(int cell) const {
    if (hidden < reversiBombs)
        return true; // every placement press counts, even on a bomb already there
    return loser == 0 && (uncovered & bit(cell)) == 0;
}

void ReversiBoard::press(int cell) {
    if (hidden < reversiBombs) {
        bombs |= bit(cell);
        if (++hidden == reversiBombs)
            side = 1;
    } else if (takes(cell)) {
        if (bombs & bit(cell))
            loser = side; // the turn stays with whoever pressed
        else {
            uncovered |= bit(cell);
            side = 3 - side;
        }
    }
}

ReversiView reversiViewOf(const Reversi& game) {
    [[maybe_unused]] const auto& [turno, punt1, punt2, cont, b, estado] = game.state();
    ReversiView view;
    view.hidden = cont;
    view.score = {punt1, punt2};
    bool over = false;
    for (int k = 0; k < reversiCells; ++k) {
        const std::int32_t s = estado[static_cast<std::size_t>(k)];
        // A bomb is a covered cell like any other: the difference is not
        // copied, so nothing below can look at it.
        if (s == coveredEmpty || s == coveredBomb)
            view.covered |= bit(k);
        over = over || s == frozen;
    }
    if (cont < 2)
        view.side = 1;
    else if (cont < reversiBombs)
        view.side = 2;
    else
        view.side = over || (turno != 1 && turno != 2) ? 0 : turno;
    return view;
}

// ---------------------------------------------------------------- the engine

std::uint64_t ReversiEngine::ownBombs(const ReversiView& view) const {
    const Hidden& h = hidden_[static_cast<std::size_t>(view.side)];
    if (h.score != view.score)
        return 0; // another round's
    std::uint64_t own = 0;
    for (const int cell : h.cells) {
        if (cell >= 0)
            own |= bit(cell);
    }
    // A cell it remembers that has been uncovered cannot hold its bomb: what it
    // remembers is from a round begun again since.
    return (own & ~view.covered) != 0 ? 0 : own;
}

int ReversiEngine::choose(const ReversiView& view, std::uint64_t seed) const {
    const std::lock_guard lock(mutex_);
    if (view.hidden < reversiBombs) {
        // The side's first bomb begins what it remembers of this round; the
        // second goes anywhere but under the first.
        const bool first = view.hidden % 2 == 0;
        Hidden& h = hidden_[static_cast<std::size_t>(view.side)];
        if (first || h.score != view.score)
            h = {view.score, {-1, -1}};
        std::uint64_t cells = allCells;
        if (!first && h.cells[0] >= 0)
            cells &= ~bit(h.cells[0]);
        const int cell = pick(cells, seed);
        h.cells[first ? 0 : 1] = cell;
        return cell;
    }
    const std::uint64_t own = ownBombs(view);
    const std::uint64_t safe = view.covered & ~own;
    // Only when its own bombs are all that is left does it step on one.
    return pick(safe != 0 ? safe : view.covered, seed);
}

int ReversiEngine::toMove(const Game& game) const {
    const Reversi* reversi = asReversi(game);
    return reversi ? reversiViewOf(*reversi).side : 0;
}

bool ReversiEngine::isMove(std::string_view operation) const {
    return reversiCellOf(operation).has_value();
}

Outcome ReversiEngine::outcome(const Game& game) const {
    const Reversi* reversi = asReversi(game);
    if (!reversi)
        return {};
    const auto& [turno, punt1, punt2, cont, b, estado] = reversi->state();
    if (cont < reversiBombs || estado[0] != frozen)
        return {};
    // Whoever pressed the bomb keeps the turn, and loses the round: a round
    // only ever ends with a bomb going off.
    return {true, turno == 1 ? 2 : turno == 2 ? 1 : 0, true};
}

Search ReversiEngine::plan(const Game& game, Level, std::uint64_t seed) const {
    const Reversi* reversi = asReversi(game);
    const ReversiView view = reversi ? reversiViewOf(*reversi) : ReversiView{};
    if (view.side == 0 || (view.hidden >= reversiBombs && view.covered == 0))
        return [] { return std::optional<std::string>{}; };
    // Choosing is cheap, and a bomb hidden must be remembered in the order the
    // presses are asked for, so it is chosen here and the search only answers.
    return [press = reversiOperation(choose(view, seed))] { return std::optional{press}; };
}

Consultation ReversiEngine::consult(const Game& game, std::uint64_t) const {
    // No cell is better than another for what a side may know, so a hint
    // points at none and says so.
    const Reversi* reversi = asReversi(game);
    const ReversiView view = reversi ? reversiViewOf(*reversi) : ReversiView{};
    Advice advice;
    if (view.side != 0) {
        advice.note = view.hidden < reversiBombs
                          ? "Esc\u00f3ndela donde quieras: el otro no la ve."
                          : "Es suerte: toda casilla sin tu bomba vale lo mismo.";
    }
    return [advice] { return advice; };
}

std::unique_ptr<Engine> makeReversiEngine() {
    return std::make_unique<ReversiEngine>();
}

} // namespace quince
