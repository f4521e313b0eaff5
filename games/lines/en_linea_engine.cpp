#include "games/lines/en_linea_engine.hpp"

#include "games/engine.hpp"
#include "games/lines/en_linea.hpp"
#include "games/lines/engines.hpp"
#include "shell/random.hpp"

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace quince {

// ---------------------------------------------------------------- the board

std::optional<EnLineaBoard> EnLineaBoard::fromDrops(std::string_view drops) {
    EnLineaBoard b;
    for (const char d : drops) {
        const int c = d - '0';
        if (c < 0 || c >= columns || !b.canDrop(c) || b.winner() != 0)
            return std::nullopt;
        b.drop(c);
    }
    return b;
}

std::optional<EnLineaBoard> EnLineaBoard::fromGame(const EnLinea& game) {
    const auto& [estado, turno, cantidad, p1, p2, b] = game.state();
    if (cantidad[7] == 1 || (turno != 1 && turno != 2))
        return std::nullopt;
    EnLineaBoard board(turno);
    for (int c = 0; c < columns; ++c) {
        bool empty = false;
        for (int r = 0; r < height; ++r) {
            const std::int32_t cell = estado[static_cast<std::size_t>(height * c + r)];
            if (cell == 0) {
                empty = true;
                continue;
            }
            if (empty || (cell != 1 && cell != 2))
                return std::nullopt; // a stone over a hole, or no colour
            board.mask_ |= place(c, r);
            if (cell == turno)
                board.mine_ |= place(c, r);
            ++board.moves_;
        }
    }
    return board;
}

EnLineaBoard EnLineaBoard::fromKey(std::uint64_t key, int side) {
    EnLineaBoard board(side);
    for (int c = 0; c < columns; ++c) {
        // A column of h stones has a key between 2^h - 1 and 2^(h+1) - 2.
        const std::uint64_t k = key >> (c * (height + 1)) & 0x7f;
        const int h = std::bit_width(k + 1) - 1;
        const std::uint64_t stones = (std::uint64_t{1} << h) - 1;
        board.mask_ |= stones << (c * (height + 1));
        board.mine_ |= (k - stones) << (c * (height + 1));
        board.moves_ += h;
    }
    return board;
}

EnLineaBoard EnLineaBoard::withoutTop(int c) const {
    const std::uint64_t stones = mask_ & column(c);
    const std::uint64_t top = stones ^ (stones >> 1 & stones);
    EnLineaBoard b = *this;
    b.mask_ ^= top;
    b.mine_ = (mine_ ^ mask_) & ~top; // the other side's stones, now to move
    --b.moves_;
    b.side_ = 3 - side_;
    return b;
}

bool EnLineaBoard::hasFour(std::uint64_t s) {
    // One shift per direction, up a column, along a row and the two
    // diagonals: two neighbouring pairs two steps apart make four.
    for (const int step : {1, height + 1, height, height + 2}) {
        const std::uint64_t pairs = s & (s >> step);
        if (pairs & (pairs >> (2 * step)))
            return true;
    }
    return false;
}

std::uint64_t EnLineaBoard::winningPlaces(std::uint64_t s) const {
    // Up a column, only three below can be completed, from above.
    std::uint64_t r = (s << 1) & (s << 2) & (s << 3);
    // Along a row and the diagonals the gap may be any of the four.
    for (const int step : {height + 1, height, height + 2}) {
        std::uint64_t p = (s << step) & (s << 2 * step);
        r |= p & (s << 3 * step);
        r |= p & (s >> step);
        p = (s >> step) & (s >> 2 * step);
        r |= p & (s << step);
        r |= p & (s >> 3 * step);
    }
    return r & (board ^ mask_);
}

std::uint64_t EnLineaBoard::safeMoves() const {
    std::uint64_t moves = possible();
    const std::uint64_t threats = opponentThreats();
    if (const std::uint64_t forced = moves & threats) {
        if (forced & (forced - 1))
            return 0; // two at once: a block leaves the other
        moves = forced;
    }
    return moves & ~(threats >> 1);
}

std::uint64_t EnLineaBoard::mirroredKey() const {
    const std::uint64_t k = key();
    std::uint64_t m = 0;
    for (int c = 0; c < columns; ++c) {
        const std::uint64_t group = (k >> (c * (height + 1))) & 0x7f;
        m |= group << ((columns - 1 - c) * (height + 1));
    }
    return m;
}

// ---------------------------------------------------------------- the solver

namespace {

constexpr std::array<int, 7> centreFirst{3, 2, 4, 1, 5, 0, 6};

// An entry: the number of stones in its top bits, for the choice of slot, then
// the key, then one bit for a lower bound (else upper) and six for the score
// plus 32, never 0, so that 0 is an empty slot.
constexpr std::uint64_t lowerFlag = 0x40;
constexpr std::uint64_t keyBits = (std::uint64_t{1} << 49) - 1;

std::uint64_t keyOf(std::uint64_t entry) {
    return entry >> 8 & keyBits;
}
int valueOf(std::uint64_t entry) {
    return static_cast<int>(entry & 0x3f) - 32;
}

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// The page has no threads to start (and may not catch the failure to).
constexpr unsigned maxThreads = 1;
#else
constexpr unsigned maxThreads = 8;
#endif
// Nodes searched on one thread before helpers are called in: most positions
// are settled in fewer, and starting threads costs more.
constexpr std::uint64_t alone = 20'000;

// Rows 0, 2 and 4 of every column.
constexpr std::uint64_t evenRows = EnLineaBoard::bottom * 0b10101;

// When every column holds an even number of stones, the side not to move can
// answer each drop in the same column: it then takes every empty place of
// rows 1, 3 and 5, the side to move every one of rows 0, 2 and 4, whatever
// the order. So the side to move cannot win unless its stones and its places
// make four, and loses if the other side's make four while its own do not.
int oddThreatBound(const EnLineaBoard& b);
int claimEvenBound(const EnLineaBoard& b) {
    constexpr int none = EnLineaBoard::cells;
    if (b.possible() & ~evenRows)
        return oddThreatBound(b);
    const std::uint64_t empty = EnLineaBoard::board & ~b.stones();
    if (EnLineaBoard::hasFour(b.mine() | (empty & evenRows)))
        return none;
    const std::uint64_t theirs = b.mine() ^ b.stones();
    return EnLineaBoard::hasFour(theirs | (empty & ~evenRows)) ? -1 : 0;
}

// The first side's winning parity, with the second to move: where one column
// alone holds an odd number of stones and the first side has a threat in it
// at row 2 or 4, the first side answers every drop in the same column. The
// second side then takes rows 0, 2 and 4 of the other columns and the odd
// rows of that column below the threat, until it must drop under the threat
// itself; unless those make four for it, it loses.
int oddThreatBound(const EnLineaBoard& b) {
    constexpr int none = EnLineaBoard::cells;
    const std::uint64_t odd = b.possible() & ~evenRows;
    if (odd & (odd - 1))
        return none;
    const int c = std::countr_zero(odd) / (EnLineaBoard::height + 1);
    const std::uint64_t col = EnLineaBoard::column(c);
    const std::uint64_t theirs = b.mine() ^ b.stones();
    const std::uint64_t threats = b.winningPlaces(theirs) & col & evenRows & ~(odd - 1);
    if (!threats)
        return none;
    const std::uint64_t t = threats & (~threats + 1);
    const std::uint64_t empty = EnLineaBoard::board & ~b.stones();
    const std::uint64_t mineCells = (empty & evenRows & ~col) | (empty & col & ~evenRows & (t - 1));
    return EnLineaBoard::hasFour(b.mine() | mineCells) ? none : -1;
}

} // namespace

std::vector<int> enLineaMoveOrder(const EnLineaBoard& b, std::uint64_t moves) {
    std::vector<int> order;
    std::array<int, 7> scores{};
    for (const int c : centreFirst) {
        const std::uint64_t move = moves & EnLineaBoard::column(c);
        if (!move)
            continue;
        const int score = b.threatsAfter(move);
        order.push_back(c);
        auto i = order.size() - 1;
        for (; i > 0 && scores[i - 1] < score; --i) {
            order[i] = order[i - 1];
            scores[i] = scores[i - 1];
        }
        order[i] = c;
        scores[i] = score;
    }
    return order;
}

EnLineaSolver::EnLineaSolver(int tableBits, int threads)
    : own_(std::size_t{2} << tableBits), table_(own_.data()), shift_(64 - tableBits),
      threads_(threads > 0 ? std::min(threads, static_cast<int>(maxThreads))
                           : static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u,
                                                         maxThreads))) {}

EnLineaSolver::EnLineaSolver(const EnLineaSolver& lead, int id)
    : table_(lead.table_), shift_(lead.shift_), threads_(1), useBook_(lead.useBook_), id_(id) {}

void EnLineaSolver::clear() {
    forget();
    nodes_ = 0;
    stopped_ = false;
}

void EnLineaSolver::forget() {
    std::fill(own_.begin(), own_.end(), 0);
}

// The helpers of a search read and write the table while the others do: each
// entry is one word, read and written whole, and holds its key, so a word
// from another searcher is either the position's or ignored. (The compilers'
// own atomic builtins: the page's library has no std::atomic_ref.)
namespace {
std::uint64_t loadEntry(const std::uint64_t& word) {
    return __atomic_load_n(&word, __ATOMIC_RELAXED);
}
void storeEntry(std::uint64_t& word, std::uint64_t entry) {
    __atomic_store_n(&word, entry, __ATOMIC_RELAXED);
}
} // namespace

std::uint64_t EnLineaSolver::find(std::uint64_t key) const {
    std::uint64_t* bucket = &table_[((key * 0x9E3779B97F4A7C15ULL) >> shift_) * 2];
    for (int i = 0; i < 2; ++i) {
        const std::uint64_t entry = loadEntry(bucket[i]);
        if (entry != 0 && keyOf(entry) == key)
            return entry;
    }
    return 0;
}

void EnLineaSolver::store(std::uint64_t key, int moves, int value, bool lower) {
    // Two slots a bucket: the first keeps the position nearer the root, whose
    // search cost more, the second takes whatever comes.
    std::uint64_t* bucket = &table_[((key * 0x9E3779B97F4A7C15ULL) >> shift_) * 2];
    const std::uint64_t entry = static_cast<std::uint64_t>(moves) << 57 | key << 8 |
                                (lower ? lowerFlag : 0) | static_cast<std::uint64_t>(value + 32);
    const std::uint64_t first = loadEntry(bucket[0]);
    if (first == 0 || keyOf(first) == key || (first >> 57) >= static_cast<std::uint64_t>(moves))
        storeEntry(bucket[0], entry);
    else
        storeEntry(bucket[1], entry);
}

int EnLineaSolver::search(const EnLineaBoard& b, int alpha, int beta) {
    constexpr std::uint64_t unlimited = ~std::uint64_t{0};
    // A budget of nodes must give the same answer on every machine, so a
    // limited search keeps to one thread; so do the exact scores' windows,
    // which only the loss's search asks for, on a budget.
    lastDrop_ = -1;
    if (threads_ <= 1 || limit_ != unlimited || beta != alpha + 1 || beta < 0 || beta > 1)
        return negamax(b, alpha, beta);
    limit_ = nodes_ + alone;
    const int quick = negamax(b, alpha, beta);
    limit_ = unlimited;
    if (!stopped_ || StopScope::stopped())
        return quick;
    stopped_ = false;
    const auto holds = split(b, beta);
    if (!holds)
        return 0; // told to stop: stopped_ stays set
    return *holds ? beta : alpha;
}

// Whether the side to move reaches `bound`: whether it has a drop after which
// every answer leaves it reaching `bound` again. Those grids two stones on
// are searched on several threads at once, on the one table, the first
// answer to each drop first; a drop is dropped as soon as one answer holds
// it off, and the search ends as soon as one drop has held against them all.
std::optional<bool> EnLineaSolver::split(const EnLineaBoard& b, int bound) {
    struct Task {
        EnLineaBoard grid;
        int drop; // which of the root's
        int rank; // of the answer
    };
    std::vector<Task> tasks;
    std::array<int, 7> pending{};
    int drops = 0;
    bool won = false;
    for (const int c : enLineaMoveOrder(b, b.safeMoves())) {
        EnLineaBoard after = b;
        after.drop(c);
        const std::uint64_t answers = after.safeMoves();
        if (!answers) {
            won = true; // the opponent loses at once
            break;
        }
        int rank = 0;
        for (const int r : enLineaMoveOrder(after, answers)) {
            EnLineaBoard grid = after;
            grid.drop(r);
            if (grid.canWinNow())
                continue; // that answer loses at once
            tasks.push_back({grid, drops, rank++});
        }
        pending[static_cast<std::size_t>(drops)] = rank;
        if (rank == 0) {
            won = true;
            break;
        }
        ++drops;
    }
    if (won)
        return true; // lastDrop_ stays unknown: the drops before may reach it too
    if (drops == 0)
        return false;
    // The first answers to every drop first: one of them holds off most
    // drops.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const Task& x, const Task& y) { return x.rank < y.rank; });

    std::array<std::atomic<bool>, 7> off{}; // a drop answered, or the search over
    std::array<std::atomic<int>, 7> left{};
    std::array<std::atomic<bool>, 7> refutedDrop{};
    for (int d = 0; d < drops; ++d)
        left[static_cast<std::size_t>(d)] = pending[static_cast<std::size_t>(d)];
    std::atomic<int> refuted{0};
    std::atomic<int> result{-1}; // -1 not known yet, -2 told to stop, else 0 or 1
    std::atomic<std::size_t> next{0};
    const auto conclude = [&](int value) {
        int expected = -1;
        result.compare_exchange_strong(expected, value);
        for (auto& flag : off)
            flag.store(true, std::memory_order_relaxed);
    };
    const auto work = [&](EnLineaSolver& worker) {
        for (std::size_t i; (i = next++) < tasks.size() && result.load() == -1;) {
            const Task& task = tasks[i];
            std::atomic<bool>& flag = off[static_cast<std::size_t>(task.drop)];
            if (flag.load(std::memory_order_relaxed))
                continue;
            worker.teamDone_ = &flag;
            const bool reaches = worker.negamax(task.grid, bound - 1, bound) >= bound;
            worker.teamDone_ = nullptr;
            if (worker.stopped_) {
                if (StopScope::stopped() || (worker.id_ == 0 && worker.nodes_ > worker.limit_)) {
                    conclude(-2); // told to stop
                    return;
                }
                worker.stopped_ = false;
                continue; // its drop was settled meanwhile
            }
            if (!reaches) {
                refutedDrop[static_cast<std::size_t>(task.drop)].store(true);
                flag.store(true, std::memory_order_relaxed);
                if (++refuted == drops)
                    conclude(0);
            } else if (--left[static_cast<std::size_t>(task.drop)] == 0) {
                conclude(1);
            }
        }
    };
    std::vector<std::unique_ptr<EnLineaSolver>> helpers;
    std::vector<std::thread> running;
    for (int id = 1; id < threads_; ++id) {
        helpers.push_back(std::unique_ptr<EnLineaSolver>(new EnLineaSolver(*this, id)));
        try {
            // The helpers hear the stop their leader is told.
            running.emplace_back([&work, &helper = *helpers.back(), lead = StopScope::flag()] {
                std::optional<StopScope> scope;
                if (lead)
                    scope.emplace(*lead);
                work(helper);
            });
        } catch (const std::system_error&) {
            helpers.pop_back(); // no thread to be had: fewer helpers
            break;
        }
    }
    work(*this);
    for (std::thread& t : running)
        t.join();
    for (const auto& helper : helpers)
        nodes_ += helper->nodes_;
    const int value = result.load();
    if (value < 0) {
        stopped_ = true;
        return std::nullopt;
    }
    stopped_ = false;
    if (value == 1) {
        // The drop that held, if every drop before it was held off.
        const std::vector<int> order = enLineaMoveOrder(b, b.safeMoves());
        for (int d = 0; d < drops; ++d) {
            if (left[static_cast<std::size_t>(d)] == 0) {
                lastDrop_ = order[static_cast<std::size_t>(d)];
                break;
            }
            if (!refutedDrop[static_cast<std::size_t>(d)])
                break;
        }
    }
    return value == 1;
}

// The side to move cannot win with its next stone; the caller sees to that.
int EnLineaSolver::negamax(const EnLineaBoard& b, int alpha, int beta) {
    if (++nodes_ > limit_ || searchStopped(nodes_) ||
        (teamDone_ && (nodes_ & 1023) == 0 && teamDone_->load(std::memory_order_relaxed))) {
        stopped_ = true;
        return 0;
    }
    const std::uint64_t safe = b.safeMoves();
    if (safe == 0)
        return -(EnLineaBoard::cells - b.moves()) / 2;
    if (b.moves() >= EnLineaBoard::cells - 2)
        return 0;
    // Neither side can win with its next stone, which bounds the score from
    // both ends.
    const int low = -(EnLineaBoard::cells - 2 - b.moves()) / 2;
    if (alpha < low) {
        alpha = low;
        if (alpha >= beta)
            return alpha;
    }
    int high = (EnLineaBoard::cells - 1 - b.moves()) / 2;
    if (useBook_ && b.moves() < enLineaBookPlies) {
        // The book knows who wins, which settles a null window around 0 and
        // bounds any other.
        if (const auto known = findInEnLineaBook(b)) {
            if (known->value == 0)
                return 0;
            if (known->value < 0) {
                high = -1;
            } else if (alpha < 1) {
                alpha = 1;
                if (alpha >= beta)
                    return alpha;
            }
        }
    }
    if (const int bound = claimEvenBound(b); bound < high) {
        high = bound;
        if (alpha >= high)
            return high;
    }
    const std::uint64_t key = b.key();
    if (const std::uint64_t found = find(key)) {
        const int value = valueOf(found);
        if (found & lowerFlag) {
            if (alpha < value) {
                alpha = value;
                if (alpha >= beta)
                    return alpha;
            }
        } else if (value < high) {
            high = value;
        }
    }
    if (beta > high) {
        beta = high;
        if (alpha >= beta)
            return beta;
    }

    // Moves that make more threats first; among equals, the centre first.
    std::array<std::uint64_t, 7> moves{};
    std::array<int, 7> scores{};
    int count = 0;
    for (const int c : centreFirst) {
        const std::uint64_t move = safe & EnLineaBoard::column(c);
        if (!move)
            continue;
        const int score = b.threatsAfter(move);
        int i = count++;
        for (; i > 0 && scores[i - 1] < score; --i) {
            moves[i] = moves[i - 1];
            scores[i] = scores[i - 1];
        }
        moves[i] = move;
        scores[i] = score;
    }
    // A child the table already holds low enough for the opponent cuts at
    // once, before any of them is searched. Near the end the look-ups cost
    // more than the small searches they save.
    if (b.moves() < 34) {
        for (int i = 0; i < count; ++i) {
            EnLineaBoard next = b;
            next.play(moves[i]);
            const std::uint64_t found = find(next.key());
            if (found && !(found & lowerFlag) && -valueOf(found) >= beta) {
                store(key, b.moves(), -valueOf(found), true);
                return -valueOf(found);
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        EnLineaBoard next = b;
        next.play(moves[i]);
        const int score = -negamax(next, -beta, -alpha);
        if (stopped_)
            return 0; // nothing half-searched goes into the table
        if (score >= beta) {
            store(key, b.moves(), score, true);
            return score;
        }
        alpha = std::max(alpha, score);
    }
    store(key, b.moves(), alpha, false);
    return alpha;
}

std::optional<bool> EnLineaSolver::atLeast(const EnLineaBoard& b, int bound) {
    const bool result = search(b, bound - 1, bound) >= bound;
    if (stopped_)
        return std::nullopt;
    return result;
}

std::optional<int> EnLineaSolver::solve(const EnLineaBoard& b, bool weak) {
    if (b.canWinNow())
        return weak ? 1 : (EnLineaBoard::cells + 1 - b.moves()) / 2;
    if (b.full())
        return 0;
    int low = weak ? -1 : -(EnLineaBoard::cells - b.moves()) / 2;
    int high = weak ? 1 : (EnLineaBoard::cells + 1 - b.moves()) / 2;
    // Null windows, halving the range but leaning towards 0, where most
    // positions lie and the searches are cheapest.
    while (low < high) {
        int mid = low + (high - low) / 2;
        if (weak && low == -1 && high == 1)
            mid = -1;
        else if (mid <= 0 && low / 2 < mid)
            mid = low / 2;
        else if (mid >= 0 && high / 2 > mid)
            mid = high / 2;
        const int r = search(b, mid, mid + 1);
        if (stopped_)
            return std::nullopt;
        if (r <= mid)
            high = r;
        else
            low = r;
    }
    return weak ? (low > 0) - (low < 0) : low;
}

// ---------------------------------------------------------------- the book

namespace {

// SplitMix64's finaliser: every bit of the key moves every bit of the hash.
constexpr std::uint64_t mix(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// A 32-bit hash onto 0 .. n - 1 by a multiply, which has no modulo bias to
// speak of and costs no division.
constexpr std::uint32_t onto(std::uint64_t hash, std::uint64_t n) {
    return static_cast<std::uint32_t>(((hash & 0xFFFFFFFFULL) * n) >> 32);
}

EnLineaDrop unpack(std::uint32_t drop, bool mirrored) {
    const int column = static_cast<int>(drop >> 2);
    return {mirrored ? EnLineaBoard::columns - 1 - column : column, static_cast<int>(drop & 3) - 1};
}

} // namespace

bool inFullEnLineaBook(const EnLineaBoard& b) {
    return b.moves() < enLineaFullPlies && !b.over() && !b.canWinNow() && b.safeMoves() != 0;
}

std::uint32_t enLineaBookBucket(std::uint64_t key, std::size_t buckets) {
    return onto(mix(key), buckets);
}

std::uint32_t enLineaBookSlot(std::uint64_t key, std::uint32_t displacement, std::uint32_t slots) {
    return onto(mix(key ^ (0x9E3779B97F4A7C15ULL * (displacement + 1))) >> 32, slots);
}

std::optional<EnLineaDrop> findInEnLineaBook(const EnLineaBoard& b) {
    if (b.moves() >= enLineaBookPlies)
        return std::nullopt;
    const std::uint64_t key = b.key();
    const std::uint64_t canonical = std::min(key, b.mirroredKey());
    const EnLineaBookData& book = enLineaBook();
    if (b.moves() < enLineaFullPlies) {
        if (!inFullEnLineaBook(b) || book.displacements.empty())
            return std::nullopt;
        const std::uint32_t bucket = enLineaBookBucket(canonical, book.displacements.size());
        const std::uint32_t slot =
            enLineaBookSlot(canonical, book.displacements[bucket], book.slots);
        const std::uint32_t drop = book.drops[slot / 6] >> (5 * (slot % 6)) & 31;
        return unpack(drop, canonical != key);
    }
    const auto at = std::lower_bound(book.lines.begin(), book.lines.end(), canonical << 5);
    if (at == book.lines.end() || (*at >> 5) != canonical)
        return std::nullopt;
    return unpack(static_cast<std::uint32_t>(*at & 31), canonical != key);
}

// ---------------------------------------------------------------- perfect play

namespace {

// Whether the opponent, to move in `next`, is held to less than `bound`.
std::optional<bool> holdsBelow(EnLineaSolver& solver, const EnLineaBoard& next, int bound) {
    const auto reaches = solver.atLeast(next, bound);
    if (!reaches)
        return std::nullopt;
    return !*reaches;
}

// The slowest loss: the root's exact score, then a drop that keeps it. What a
// budget reaches depends on what the table holds, so the search starts from
// an empty one and without the book: the drop then depends on the position
// alone, as the book's maker needs.
std::optional<int> slowestLoss(const EnLineaBoard& b, EnLineaSolver& solver,
                               const std::vector<int>& order, std::uint64_t budget) {
    const std::uint64_t limit = solver.nodeLimit();
    solver.forget();
    solver.setUseBook(false);
    solver.setNodeLimit(std::min(limit, solver.nodes() + budget));
    const auto score = solver.solve(b);
    std::optional<int> column;
    if (score) {
        for (const int c : order) {
            EnLineaBoard next = b;
            next.drop(c);
            const auto keeps = holdsBelow(solver, next, -*score + 1);
            if (!keeps)
                break;
            if (*keeps) {
                column = c;
                break;
            }
        }
    }
    solver.setNodeLimit(limit);
    return column;
}

// The value of a position one drop after a book position that made that drop,
// for the side to move now; nullopt when it is not one.
std::optional<int> valueAfterBook(const EnLineaBoard& b) {
    if (b.moves() == 0 || b.moves() > enLineaBookPlies)
        return std::nullopt;
    for (int c = 0; c < EnLineaBoard::columns; ++c) {
        // The top stone of column c, if the side that moved last owns it.
        const std::uint64_t column = b.stones() & EnLineaBoard::column(c);
        if (!column)
            continue;
        const std::uint64_t top = std::uint64_t{1} << (63 - std::countl_zero(column));
        if (b.mine() & top)
            continue;
        const EnLineaBoard before = b.withoutTop(c);
        const auto found = findInEnLineaBook(before);
        if (found && found->column == c)
            return -found->value;
    }
    return std::nullopt;
}

} // namespace

namespace {
int hardestToBeat(const EnLineaBoard& b, const std::vector<int>& order);
} // namespace

EnLineaDrop perfectDrop(const EnLineaBoard& b, EnLineaSolver& solver, EnLineaPlan plan) {
    // The move order breaks ties towards the left, so a grid and its mirror
    // image could get drops that are not each other's mirror. The book's
    // maker meets each pair once, as whichever comes first, and follows the
    // drop it gets there: so every grid is played as the smaller key of its
    // pair, the drop mirrored back.
    if (b.mirroredKey() < b.key()) {
        EnLineaDrop drop =
            perfectDrop(EnLineaBoard::fromKey(b.mirroredKey(), b.side()), solver, plan);
        if (drop.column >= 0)
            drop.column = EnLineaBoard::columns - 1 - drop.column;
        return drop;
    }
    solver.setNodeLimit(plan.nodeLimit);
    for (const int c : centreFirst) {
        if (b.winsBy(c))
            return {c, 1};
    }
    const std::uint64_t safe = b.safeMoves();
    if (safe == 0) {
        // Lost at the next stone. Blocking one of two threats still makes the
        // opponent find the other.
        const std::uint64_t blocks = b.possible() & b.opponentThreats();
        const auto order = enLineaMoveOrder(b, blocks ? blocks : b.possible());
        return {order.front(), -1};
    }
    std::optional<int> value;
    if (plan.book) {
        // A lost grid's drop is chosen below as any other lost grid's: the
        // book gives only its value.
        if (const auto found = findInEnLineaBook(b)) {
            if (found->value >= 0)
                return *found;
            value = -1;
        }
    }
    solver.setUseBook(plan.book);
    const auto order = enLineaMoveOrder(b, safe);
    // Within the book's depth the other side's positions, where a hint is
    // asked for, hang from a book position by the book's drop: that gives
    // their value without a search of every answer.
    if (!value && plan.book)
        value = valueAfterBook(b);
    // The value by null windows, the draw first: a lost grid then needs one
    // search. Where helpers split the work, the search also tells the first
    // drop in the order that keeps the value.
    int known = -1;
    if (!value) {
        const auto draw = solver.atLeast(b, 0);
        if (!draw)
            return {-1, 0};
        if (*draw) {
            const int drawDrop = solver.lastDrop();
            const auto win = solver.atLeast(b, 1);
            if (!win)
                return {-1, 0};
            value = *win ? 1 : 0;
            known = *win ? solver.lastDrop() : drawDrop;
        } else {
            value = -1;
        }
    }
    if (*value >= 0 && known >= 0)
        return {known, *value};
    if (*value >= 0) {
        // A drop that holds the opponent below a win (for a win) or a draw.
        for (const int c : order) {
            EnLineaBoard next = b;
            next.drop(c);
            const auto holds = holdsBelow(solver, next, *value == 1 ? 0 : 1);
            if (!holds)
                return {-1, 0};
            if (*holds)
                return {c, *value};
        }
    }
    const auto slowest = slowestLoss(b, solver, order, plan.lossBudget);
    if (solver.nodes() >= plan.nodeLimit)
        return {-1, 0};
    return {slowest ? *slowest : hardestToBeat(b, order), -1};
}

// ---------------------------------------------------------------- the lower levels

namespace {

// The 69 lines of four as masks of the bit board.
constexpr auto windows = [] {
    std::array<std::uint64_t, 69> w{};
    std::size_t n = 0;
    const auto add = [&](int c, int r, int dc, int dr) {
        std::uint64_t m = 0;
        for (int i = 0; i < 4; ++i)
            m |= EnLineaBoard::place(c + i * dc, r + i * dr);
        w[n++] = m;
    };
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 3; ++r)
            add(c, r, 0, 1);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 6; ++r)
            add(c, r, 1, 0);
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            add(c, r, 1, 1);
    for (int c = 3; c < 7; ++c)
        for (int r = 0; r < 3; ++r)
            add(c, r, -1, 1);
    return w;
}();

// Lines still open to one side, worth more the fuller they are, for the side
// to move.
int evaluate(const EnLineaBoard& b) {
    constexpr std::array<int, 4> worth{0, 1, 5, 25};
    const std::uint64_t mine = b.mine();
    const std::uint64_t theirs = b.mine() ^ b.stones();
    int score = 0;
    for (const std::uint64_t w : windows) {
        const int m = bitCount(w & mine);
        const int t = bitCount(w & theirs);
        if (t == 0)
            score += worth[static_cast<std::size_t>(m)];
        else if (m == 0)
            score -= worth[static_cast<std::size_t>(t)];
    }
    return score;
}

constexpr int won = 100000;

// A plain depth-limited search with the evaluation at its leaves.
int lookAhead(const EnLineaBoard& b, int depth, int alpha, int beta) {
    if (b.canWinNow())
        return won + depth;
    const std::uint64_t safe = b.safeMoves();
    if (safe == 0)
        return b.possible() ? -won - depth : 0;
    if (depth == 0)
        return evaluate(b);
    for (const int c : centreFirst) {
        if (!(safe & EnLineaBoard::column(c)))
            continue;
        EnLineaBoard next = b;
        next.drop(c);
        alpha = std::max(alpha, -lookAhead(next, depth - 1, -beta, -alpha));
        if (alpha >= beta)
            break;
    }
    return alpha;
}

// Where the slowest loss is out of reach, the drop whose look-ahead of
// seven stones scores best: no trap the opponent can spring within that
// depth, and its lines kept open. A side that is lost in theory is seldom
// lost against a person, who must find the win move after move.
int hardestToBeat(const EnLineaBoard& b, const std::vector<int>& order) {
    int best = order.front();
    int bestScore = std::numeric_limits<int>::min();
    for (const int c : order) {
        EnLineaBoard next = b;
        next.drop(c);
        const int score = -lookAhead(next, 6, -won * 2, won * 2);
        if (score > bestScore) {
            bestScore = score;
            best = c;
        }
    }
    return best;
}

} // namespace

EnLineaChoice enLineaDificilDrop(const EnLineaBoard& b) {
    EnLineaSolver solver(18, 1);
    EnLineaPlan plan;
    plan.nodeLimit = enLineaDificilNodes;
    const EnLineaDrop drop = perfectDrop(b, solver, plan);
    if (drop.column >= 0 || StopScope::stopped() || b.over())
        return {drop, true};
    // Past the bound there are no threats to take or block at once (those
    // come before any search), so the look-ahead's best is a fair drop.
    // perfectDrop answers itself where no drop is safe, so some are here.
    return {{hardestToBeat(b, enLineaMoveOrder(b, b.safeMoves())), 0}, false};
}

namespace {

int randomColumn(const EnLineaBoard& b, RandomSource& random) {
    std::vector<int> open;
    for (int c = 0; c < EnLineaBoard::columns; ++c) {
        if (b.canDrop(c))
            open.push_back(c);
    }
    return open[static_cast<std::size_t>(random.randomBetween(0, static_cast<int>(open.size())))];
}

// Fácil: a win it sees, a block half the time, else any column.
int gentleDrop(const EnLineaBoard& b, RandomSource& random) {
    for (int c = 0; c < EnLineaBoard::columns; ++c) {
        if (b.winsBy(c))
            return c;
    }
    const std::uint64_t blocks = b.possible() & b.opponentThreats();
    if (blocks && random.randomBetween(0, 2) == 0)
        return std::countr_zero(blocks) / (EnLineaBoard::height + 1);
    return randomColumn(b, random);
}

// Normal: four stones ahead with the evaluation, the best drops chosen among
// at random.
int shallowDrop(const EnLineaBoard& b, RandomSource& random) {
    for (int c = 0; c < EnLineaBoard::columns; ++c) {
        if (b.winsBy(c))
            return c;
    }
    const std::uint64_t safe = b.safeMoves();
    if (safe == 0)
        return gentleDrop(b, random);
    std::vector<int> best;
    int bestScore = std::numeric_limits<int>::min();
    for (int c = 0; c < EnLineaBoard::columns; ++c) {
        if (!(safe & EnLineaBoard::column(c)))
            continue;
        EnLineaBoard next = b;
        next.drop(c);
        const int score = -lookAhead(next, 3, -won * 2, won * 2);
        if (score > bestScore) {
            bestScore = score;
            best.clear();
        }
        if (score == bestScore)
            best.push_back(c);
    }
    return best[static_cast<std::size_t>(random.randomBetween(0, static_cast<int>(best.size())))];
}

// ---------------------------------------------------------------- the engine

const EnLinea* asEnLinea(const Game& game) {
    return dynamic_cast<const EnLinea*>(&game);
}

class EnLineaEngine : public Engine {
public:
    int toMove(const Game& game) const override {
        const EnLinea* g = asEnLinea(game);
        if (!g || outcome(game).over)
            return 0;
        // The columns are on the play panel; none is pressed while the rules
        // are read.
        if (g->todo && !g->todo->visible())
            return 0;
        return std::get<1>(g->state());
    }

    bool isMove(std::string_view operation) const override {
        for (const auto& op : EnLinea::columnOperations) {
            if (op.name == operation)
                return true;
        }
        return false;
    }

    // Four of the winner's pieces in a line, on the grid the win emptied but
    // left on show: across, up, and along both diagonals.
    std::vector<const DisplayObject*> winningMarks(const Game& game) const override {
        const EnLinea* g = asEnLinea(game);
        const int winner = g ? outcome(game).winner : 0;
        if (winner == 0)
            return {};
        const auto& pieces = winner == 1 ? g->Verde : g->Rojo;
        const auto at = [&](int c, int r) -> const DisplayObject* {
            if (c < 0 || c >= enLineaColumnas || r < 0 || r >= enLineaAltura)
                return nullptr;
            const DisplayObject* piece = pieces[static_cast<std::size_t>(enLineaAltura * c + r)];
            return piece && piece->shown() ? piece : nullptr;
        };
        constexpr std::array<std::array<int, 2>, 4> ways{{{1, 0}, {0, 1}, {1, 1}, {1, -1}}};
        for (const auto& [dc, dr] : ways) {
            for (int c = 0; c < enLineaColumnas; ++c) {
                for (int r = 0; r < enLineaAltura; ++r) {
                    std::vector<const DisplayObject*> marks;
                    for (int i = 0; i < 4 && at(c + i * dc, r + i * dr); ++i)
                        marks.push_back(at(c + i * dc, r + i * dr));
                    if (marks.size() == 4)
                        return marks;
                }
            }
        }
        return {};
    }

    Outcome outcome(const Game& game) const override {
        const EnLinea* g = asEnLinea(game);
        if (!g)
            return {};
        const auto& [estado, turno, cantidad, p1, p2, b] = g->state();
        if (cantidad[7] == 1) {
            // The grid is emptied at a win; the banner says whose it was.
            const int winner = g->Ganaste2 && g->Ganaste2->shown() ? 1
                               : g->Ganaste && g->Ganaste->shown() ? 2
                                                                   : 0;
            return {true, winner};
        }
        const auto board = EnLineaBoard::fromGame(*g);
        if (!board)
            return {};
        // Four on the grid that the next frame will score.
        if (const int winner = board->winner())
            return {true, winner};
        return {board->full(), 0};
    }

    Search plan(const Game& game, Level level, std::uint64_t seed) const override {
        const EnLinea* g = asEnLinea(game);
        if (!g || toMove(game) == 0 || level == Level::Person)
            return [] { return std::optional<std::string>{}; };
        const auto board = EnLineaBoard::fromGame(*g);
        if (!board)
            return [] { return std::optional<std::string>{}; };
        return [b = *board, level, seed]() -> std::optional<std::string> {
            RandomSource random(seed);
            int column = 0;
            if (level == Level::Facil) {
                column = gentleDrop(b, random);
            } else if (level == Level::Normal) {
                column = shallowDrop(b, random);
            } else {
                column = enLineaDificilDrop(b).drop.column;
            }
            // A search told to stop gives up with no drop at all.
            if (column < 0 || column >= enLineaColumnas)
                return std::nullopt;
            return std::string(EnLinea::columnOperations[static_cast<std::size_t>(column)].name);
        };
    }
};

} // namespace

std::unique_ptr<Engine> makeCuLineaEngine() {
    return std::make_unique<EnLineaEngine>();
}

} // namespace quince
