// Makes the code breaker's decision tree: games/numbers/book/code_tree_nodes.inc,
// which code_tree.cpp reads.
//
//   quince_code_tree OUT.inc [--threads N] [--progress FILE] [--width K] [--repeats]
//                            [--seven-weight W]
//
// The tree is optimal: it takes the fewest guesses in total over the 5040
// codes, every code found by the seventh, and of the trees with that total it
// has the fewest codes found at the seventh. With --seven-weight W (up to 64,
// in steps of 1/8192) each code found at the seventh counts W guesses more:
// the tree takes the least of that sum, then the fewest sevenths, so it may
// spend a few guesses to find fewer codes there. Since no tree from 0123 does
// better at that sum, a run also bounds the sevenths any tree within a total
// can come down to: no fewer than (its sum - the total) / W. Guesses need not
// agree with the answers so far. With --repeats a guess is any four digits,
// as a player may type them: the game counts each code digit once, in place
// or anywhere in the guess, so 0012 tells whether 0 is in one of the first two
// places, which no guess of four different digits asks; such trees do better.
//
// The search is depth first, branch and bound, over the sets of codes still
// possible. A set's cost is the guesses its codes still take; its lower bound
// comes from its size alone, since a guess splits it into at most thirteen
// answers besides the win, so that at most one code is found at the next
// guess, thirteen at the one after, and so on. A guess is bounded by the sum
// of its answers' bounds, a big answer's bound taken one guess deeper (the
// least over the guesses that could split it), and the guesses are tried in
// the order of that bound: those in the set first, since one of them often
// puts the others, which find nothing at once, out of reach. Guesses that a
// permutation of digits and places fixing every guess so far turns into one
// another split the set alike, and so do two guesses that happen to split it
// into the same parts: only the first of each is tried. Solved sets are kept,
// with their cost or the bound they failed.
//
// Every first guess of four different digits is like every other, so the tree
// starts with 0123. For each of its answers, a quick search that tries only
// the best --width guesses in and out of each set (2 by default) gives a tree,
// written to OUT at once so that an interrupted run leaves a usable one, and
// its cost; the exact search then tries every second guess that could do as
// well, and the sets each leaves are shared out among the threads, each with
// the cut the quick tree allows. Whatever the threads' order, a set takes the
// first guess in the fixed order that reaches its least cost, so the tree is
// the same on every run. With --repeats, each kind of first guess that repeats
// a digit (0000, 0001, 0011, 0012) is then searched the same way within the
// cost of the tree 0123 starts, and shown to do no better.
//
// With --progress, the quick costs and the solved sets after the second guess
// are appended to FILE as they come, and read back on a rerun: an interrupted
// run goes on from there. The tree below them is searched again, within the
// cost already known, which takes a small part of the time.

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <numeric>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int codeCount = 5040;
constexpr int answerCount = 14;
constexpr int winAnswer = 13;
constexpr int maxGuesses = 7;

// A cost is one number, so that comparing two compares everything in order:
// guesses × guessUnit + codes found at the seventh × sevenUnit. By default
// these are 8192 and 1: the guesses, then the sevenths, since there are never
// 8192 of these. With --seven-weight W they are 8192² and W × 8192² + 1: the
// guesses plus W times the sevenths, then the sevenths alone among trees level
// on that. Every bound below bounds the guesses and the sevenths each on its
// own, and both units are positive, so their sum in units bounds the cost.
using Cost = std::int64_t;
Cost guessUnit = 8192;
Cost sevenUnit = 1;
Cost sevenWeight = 0;                    // W × 8192
constexpr Cost weightSteps = 8192;       // of W, and of the cost below the sevenths
constexpr Cost infinite = Cost{1} << 58; // fourteen of them still add up

// The guesses and the sevenths a cost counts.
std::pair<long long, long long> split(Cost c) {
    const Cost sevens = c % weightSteps;
    const Cost guesses = (c / weightSteps - sevenWeight * sevens) / (guessUnit / weightSteps);
    return {static_cast<long long>(guesses), static_cast<long long>(sevens)};
}

using Digits = std::array<int, 4>;
using Set = std::vector<std::uint16_t>;

// The guesses: the codes first, in increasing order, so that a code's number
// is its number as a guess too; then, with --repeats, the four digits that
// repeat one, which the game scores as it scores any guess.
std::vector<Digits> guesses;
int guessCount = codeCount;
const Digits* codes = nullptr;
std::vector<std::uint8_t> answers; // answers[code * guessCount + guess]

// (bien, maso) as 0..13, the win last.
int answerIndex(int bien, int maso) {
    static constexpr std::array<int, 25> index{0,  1,  2,  3,  4,  5,  6,  7,  8,  -1, 9,  10, 11,
                                               -1, -1, 12, -1, -1, -1, -1, 13, -1, -1, -1, -1};
    return index[static_cast<std::size_t>(bien * 5 + maso)];
}

// As the game scores (games/numbers/camaleon.cpp): from the code's side, each
// code digit once, in place or anywhere else in the guess.
int scoreOf(const Digits& guess, const Digits& code) {
    int bien = 0;
    int maso = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (guess[i] == code[i])
            ++bien;
        else if (std::find(guess.begin(), guess.end(), code[i]) != guess.end())
            ++maso;
    }
    return answerIndex(bien, maso);
}

void makeTables(bool repeats) {
    std::vector<Digits> others;
    for (int v = 0; v < 10000; ++v) {
        const Digits d{v / 1000, v / 100 % 10, v / 10 % 10, v % 10};
        unsigned mask = 0;
        for (const int x : d)
            mask |= 1u << x;
        if (std::popcount(mask) == 4)
            guesses.push_back(d);
        else if (repeats)
            others.push_back(d);
    }
    guesses.insert(guesses.end(), others.begin(), others.end());
    guessCount = static_cast<int>(guesses.size());
    codes = guesses.data();
    answers.resize(static_cast<std::size_t>(codeCount) * static_cast<std::size_t>(guessCount));
    for (int c = 0; c < codeCount; ++c) {
        for (int g = 0; g < guessCount; ++g) {
            const int a = scoreOf(guesses[static_cast<std::size_t>(g)], codes[c]);
            // A guess, repeats or not, still has the thirteen answers and the
            // win to give, which the bounds below count on.
            if (a < 0 || (a == winAnswer && g != c)) {
                std::fprintf(stderr, "an answer out of reach: guess %d, code %d\n", g, c);
                std::exit(1);
            }
            answers[static_cast<std::size_t>(c) * static_cast<std::size_t>(guessCount) +
                    static_cast<std::size_t>(g)] = static_cast<std::uint8_t>(a);
        }
    }
}

int indexOf(const Digits& d) {
    const auto it = std::find(guesses.begin(), guesses.end(), d);
    return static_cast<int>(it - guesses.begin());
}

inline int answerOf(int guess, int code) {
    return answers[static_cast<std::size_t>(code) * static_cast<std::size_t>(guessCount) +
                   static_cast<std::size_t>(guess)];
}

// codesWithin[k]: the most codes a set can find within k more guesses, one at
// the first, thirteen at the second, 13² at the third...
std::array<Cost, maxGuesses + 1> codesWithin{};

// The least cost of `size` codes with `left` guesses at most: as many as can be
// found at each guess, nearest first. When the next guess cannot be one of
// them (`missing`), none is found at it, thirteen at the one after, and so on.
Cost sizeBound(std::size_t size, int left, bool missing) {
    const auto n = static_cast<Cost>(size);
    if (n == 0)
        return 0;
    const Cost spare = missing ? 1 : 0; // the code the next guess cannot find
    if (left <= spare || n > codesWithin[static_cast<std::size_t>(left)] - spare)
        return infinite;
    Cost total = 0;
    Cost placed = 0;
    Cost level = missing ? 13 : 1;
    for (int k = missing ? 2 : 1; placed < n; ++k) {
        const Cost here = std::min(level, n - placed);
        total += here * k;
        placed += here;
        level *= 13;
    }
    return total * guessUnit +
           std::max<Cost>(0, n - (codesWithin[static_cast<std::size_t>(left - 1)] - spare)) *
               sevenUnit;
}

Cost lowerBound(std::size_t size, int left) {
    return sizeBound(size, left, false);
}

// ------------------------------------------------------------------ symmetry

// The permutations of places, and of the digits the guesses so far hold, that
// map each of those guesses onto itself; the digits no guess holds can be
// swapped freely on top of them.
struct Symmetry {
    struct Map {
        std::array<int, 4> place{};  // a digit in place i goes to place[i]
        std::array<int, 10> digit{}; // -1 for a digit no guess holds
    };
    std::vector<Map> maps;
    unsigned used = 0;
    std::array<int, 10> freeDigits{};
    int freeCount = 0;

    explicit Symmetry(const std::vector<int>& history) {
        for (const int g : history)
            for (const int d : guesses[static_cast<std::size_t>(g)])
                used |= 1u << d;
        for (int d = 0; d < 10; ++d)
            if (!(used >> d & 1))
                freeDigits[static_cast<std::size_t>(freeCount++)] = d;
        std::array<int, 4> p{0, 1, 2, 3};
        do {
            Map m;
            m.place = p;
            m.digit.fill(-1);
            bool ok = true;
            for (const int g : history) {
                const Digits& d = guesses[static_cast<std::size_t>(g)];
                for (std::size_t i = 0; i < 4 && ok; ++i) {
                    const int from = d[i];
                    const int to = d[static_cast<std::size_t>(p[i])];
                    auto& slot = m.digit[static_cast<std::size_t>(from)];
                    if (slot == -1)
                        slot = to;
                    ok = slot == to;
                }
            }
            if (ok) {
                unsigned image = 0;
                for (int d = 0; d < 10; ++d)
                    if (m.digit[static_cast<std::size_t>(d)] >= 0)
                        image |= 1u << m.digit[static_cast<std::size_t>(d)];
                ok = image == used;
            }
            if (ok)
                maps.push_back(m);
        } while (std::next_permutation(p.begin(), p.end()));
    }

    // As a number, the image of `d` under `m`, the free digits renamed to the
    // smallest free ones in the order they come.
    int image(const Map& m, const Digits& d) const {
        Digits out{};
        for (std::size_t i = 0; i < 4; ++i)
            out[static_cast<std::size_t>(m.place[i])] = d[i];
        std::array<int, 10> rename;
        rename.fill(-1);
        int next = 0;
        int v = 0;
        for (int& x : out) {
            if (used >> x & 1) {
                x = m.digit[static_cast<std::size_t>(x)];
            } else {
                auto& r = rename[static_cast<std::size_t>(x)];
                if (r == -1)
                    r = freeDigits[static_cast<std::size_t>(next++)];
                x = r;
            }
            v = v * 10 + x;
        }
        return v;
    }

    // Whether the guess is the least of those the maps turn it into.
    bool first(int guess) const {
        const Digits& d = guesses[static_cast<std::size_t>(guess)];
        const int self = d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3];
        return std::all_of(maps.begin(), maps.end(),
                           [&](const Map& m) { return image(m, d) >= self; });
    }
};

// -------------------------------------------------------------------- memory

struct Key {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool operator==(const Key&) const = default;
};
struct KeyHash {
    std::size_t operator()(const Key& k) const { return static_cast<std::size_t>(k.a); }
};

std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

Key keyOf(const Set& s, int left) {
    std::uint64_t a = mix(static_cast<std::uint64_t>(left) * 7919 + s.size());
    std::uint64_t b = mix(a ^ 0x5bd1e995ull);
    for (const std::uint16_t c : s) {
        a = mix(a ^ c);
        b = b * 0x100000001b3ull ^ (c + 0x3c6ef372ull);
    }
    return {a, mix(b)};
}

// A set's cost when known, else the least it was found to cost at least.
struct Entry {
    Cost exact = -1;
    Cost atLeast = 0;
    int guess = -1;
};

class Memory {
public:
    bool find(const Key& k, Entry& e) {
        Shard& s = shards[k.b % shards.size()];
        const std::lock_guard lock(s.mutex);
        const auto it = s.map.find(k);
        if (it == s.map.end())
            return false;
        e = it->second;
        return true;
    }
    void keep(const Key& k, const Entry& e) {
        Shard& s = shards[k.b % shards.size()];
        const std::lock_guard lock(s.mutex);
        Entry& slot = s.map[k];
        if (e.exact >= 0) {
            slot = e;
        } else if (slot.exact < 0) {
            slot.atLeast = std::max(slot.atLeast, e.atLeast);
        }
    }
    std::size_t size() {
        std::size_t n = 0;
        for (Shard& s : shards) {
            const std::lock_guard lock(s.mutex);
            n += s.map.size();
        }
        return n;
    }
    void clear() {
        for (Shard& s : shards) {
            const std::lock_guard lock(s.mutex);
            s.map.clear();
        }
    }

private:
    struct Shard {
        std::mutex mutex;
        std::unordered_map<Key, Entry, KeyHash> map;
    };
    std::array<Shard, 256> shards;
};

Memory memory;
std::atomic<std::uint64_t> nodes{0};

// ---------------------------------------------------------------------- search

// lowerBound, looked up: bounds[left][size].
std::array<std::vector<Cost>, maxGuesses + 1> bounds;

void makeBounds() {
    for (int left = 0; left <= maxGuesses; ++left) {
        auto& b = bounds[static_cast<std::size_t>(left)];
        b.resize(codeCount + 1);
        for (std::size_t n = 0; n <= codeCount; ++n)
            b[n] = lowerBound(n, left);
    }
}

// Cost of a guess if each of its answers cost no more than its bound.
Cost boundOf(const std::uint16_t* count, std::size_t size, int left) {
    Cost b =
        static_cast<Cost>(size) * guessUnit + (count[winAnswer] > 0 && left == 1 ? sevenUnit : 0);
    const Cost* lb = bounds[static_cast<std::size_t>(left - 1)].data();
    for (std::size_t a = 0; a < winAnswer; ++a)
        b += lb[count[a]];
    return std::min(b, infinite);
}

// How every guess splits `s`: counts[g * answerCount + answer]. Each code's row
// holds its answer to every guess, read in turn.
const std::vector<std::uint16_t>& countAll(const Set& s) {
    thread_local std::vector<std::uint16_t> counts;
    counts.assign(static_cast<std::size_t>(guessCount) * answerCount, 0);
    std::uint16_t* out = counts.data();
    const auto n = static_cast<std::size_t>(guessCount);
    for (const std::uint16_t c : s) {
        const std::uint8_t* row = answers.data() + static_cast<std::size_t>(c) * n;
        for (std::size_t g = 0; g < n; ++g)
            ++out[g * answerCount + row[g]];
    }
    return counts;
}

struct Candidate {
    Cost bound = 0;
    std::uint32_t squares = 0;
    int guess = 0;
    bool operator<(const Candidate& o) const {
        return std::tie(bound, squares, guess) < std::tie(o.bound, o.squares, o.guess);
    }
};

Cost lowerBoundMissing(std::size_t size, int left) {
    return sizeBound(size, left, true);
}

// Which guesses are the first of those the symmetry of `history` makes alike;
// the children of a set share their history, so the last few are kept.
const std::vector<bool>& firstOfKind(const std::vector<int>& history) {
    thread_local std::map<std::vector<int>, std::vector<bool>> kept;
    const auto it = kept.find(history);
    if (it != kept.end())
        return it->second;
    if (kept.size() > 20000)
        kept.clear();
    const Symmetry sym(history);
    std::vector<bool> first(static_cast<std::size_t>(guessCount));
    for (int g = 0; g < guessCount; ++g)
        first[static_cast<std::size_t>(g)] = sym.first(g);
    return kept.emplace(history, std::move(first)).first->second;
}

// The guesses worth trying on `s` under `cut`, best bound first, one of each
// kind: those in the set or those outside it. `over` gets the least bound of
// those left out for it.
std::vector<Candidate> candidates(const Set& s, int left, const std::vector<int>& history,
                                  bool inside, Cost cut, Cost& over) {
    const std::vector<bool>& first = firstOfKind(history);
    const std::vector<std::uint16_t>& counts = countAll(s);
    std::vector<Candidate> some;
    over = infinite;
    for (int g = 0; g < guessCount; ++g) {
        const std::uint16_t* count = counts.data() + static_cast<std::size_t>(g) * answerCount;
        if ((count[winAnswer] > 0) != inside || !first[static_cast<std::size_t>(g)])
            continue;
        const Cost b = boundOf(count, s.size(), left);
        if (b >= cut) {
            over = std::min(over, b);
            continue;
        }
        std::uint32_t squares = 0;
        for (std::size_t a = 0; a < answerCount; ++a)
            squares += static_cast<std::uint32_t>(count[a]) * count[a];
        some.push_back({b, squares, g});
    }
    std::sort(some.begin(), some.end());
    // Of guesses that split the set into the same parts, whatever answer names
    // each, the first.
    std::vector<Candidate> out;
    std::unordered_set<std::uint64_t> seen;
    std::array<int, answerCount> label{};
    for (const Candidate& c : some) {
        label.fill(-1);
        int next = 0;
        std::uint64_t h = inside ? 0x51ull : 0x17ull;
        for (const std::uint16_t code : s) {
            const int a = answerOf(c.guess, code);
            int& l = label[static_cast<std::size_t>(a)];
            if (l == -1)
                l = a == winAnswer ? 99 : next++;
            h = mix(h ^ static_cast<std::uint64_t>(l));
        }
        if (seen.insert(h).second)
            out.push_back(c);
    }
    return out;
}

// A bound on the cost of `s` one guess deeper than its size gives: the least
// of its guesses' bounds.
Cost lookAhead(const Set& s, int left) {
    const std::vector<std::uint16_t>& counts = countAll(s);
    Cost least = infinite;
    for (std::size_t g = 0; g < static_cast<std::size_t>(guessCount); ++g)
        least = std::min(least, boundOf(counts.data() + g * answerCount, s.size(), left));
    return least;
}

struct Outcome {
    Cost cost = 0; // exact when `exact`, else a bound no less than the cut
    bool exact = false;
    int guess = -1;
};

std::vector<Set> partsOf(int guess, const Set& s) {
    std::vector<Set> parts(answerCount);
    for (const std::uint16_t c : s)
        parts[static_cast<std::size_t>(answerOf(guess, c))].push_back(c);
    return parts;
}

Outcome solve(const Set& s, int left, Cost cut, std::vector<int>& history, int width,
              bool fresh = false);

// Parts this big are bounded a guess deeper before any is searched.
constexpr std::size_t lookAheadSize = 10;

// The cost of `guess` on `s`, exact if under `cut`.
Outcome tryGuess(const Set& s, int left, int guess, Cost cut, std::vector<int>& history,
                 int width) {
    const std::vector<Set> parts = partsOf(guess, s);
    std::vector<int> order;
    std::array<Cost, answerCount> value{};
    std::array<bool, answerCount> known{};
    Cost total = static_cast<Cost>(s.size()) * guessUnit +
                 (!parts[winAnswer].empty() && left == 1 ? sevenUnit : 0);
    for (int a = 0; a < winAnswer; ++a) {
        const auto i = static_cast<std::size_t>(a);
        value[i] = lowerBound(parts[i].size(), left - 1);
        known[i] = parts[i].size() <= 2;
        total += value[i];
        if (!known[i])
            order.push_back(a);
    }
    // The big parts' bounds one guess deeper, kept for when they are solved.
    for (const int a : order) {
        const auto i = static_cast<std::size_t>(a);
        if (total >= cut || parts[i].size() < lookAheadSize)
            continue;
        const Key key = keyOf(parts[i], left - 1);
        Entry e;
        Cost b = 0;
        if (memory.find(key, e)) {
            b = e.exact >= 0 ? e.exact : e.atLeast;
        } else {
            b = lookAhead(parts[i], left - 1);
            memory.keep(key, {-1, b, -1});
        }
        if (b > value[i]) {
            total += b - value[i];
            value[i] = b;
        }
    }
    if (total >= cut)
        return {total, false, guess};
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return parts[static_cast<std::size_t>(x)].size() >
               parts[static_cast<std::size_t>(y)].size();
    });
    history.push_back(guess);
    for (const int a : order) {
        const auto i = static_cast<std::size_t>(a);
        const Cost rest = total - value[i];
        const Outcome o = solve(parts[i], left - 1, cut - rest, history, width);
        total = rest + o.cost;
        value[i] = o.cost;
        if (!o.exact || total >= cut) {
            history.pop_back();
            return {std::max(total, cut), false, guess};
        }
    }
    history.pop_back();
    return {total, true, guess};
}

Outcome solve(const Set& s, int left, Cost cut, std::vector<int>& history, int width, bool fresh) {
    nodes.fetch_add(1, std::memory_order_relaxed);
    const Cost floor = lowerBound(s.size(), left);
    if (s.size() <= 2) // exact: guess one, then the other
        return {floor, floor < cut, floor < infinite ? s.front() : -1};
    if (floor >= cut)
        return {floor, false, -1};
    const Key key = keyOf(s, left);
    Entry e;
    if (!fresh && memory.find(key, e)) {
        if (e.exact >= 0)
            return {e.exact, e.exact < cut, e.guess};
        if (e.atLeast >= cut)
            return {e.atLeast, false, -1};
    }
    Cost best = cut;
    int bestGuess = -1;
    Cost failed = infinite; // the least bound of the guesses that did not make it
    // The guesses in the set first: often one of them makes the bound of the
    // others, which find no code at once, out of reach.
    for (const bool inside : {true, false}) {
        if (!inside) {
            const Cost others = lowerBoundMissing(s.size(), left);
            if (others >= best) {
                failed = std::min(failed, others);
                break;
            }
        }
        Cost over = infinite;
        std::vector<Candidate> list = candidates(s, left, history, inside, best, over);
        failed = std::min(failed, over);
        if (width > 0 && list.size() > static_cast<std::size_t>(width))
            list.resize(static_cast<std::size_t>(width));
        for (const Candidate& c : list) {
            if (c.bound >= best) {
                failed = std::min(failed, c.bound);
                break;
            }
            const Outcome o = tryGuess(s, left, c.guess, best, history, width);
            if (o.exact && o.cost < best) {
                if (bestGuess >= 0)
                    failed = std::min(failed, best);
                best = o.cost;
                bestGuess = c.guess;
            } else {
                failed = std::min(failed, o.cost);
            }
        }
    }
    if (bestGuess >= 0) {
        memory.keep(key, {best, best, bestGuess});
        return {best, true, bestGuess};
    }
    const Cost atLeast = width > 0 ? cut : std::max({failed, cut, floor});
    memory.keep(key, {-1, atLeast, -1});
    return {atLeast, false, -1};
}

// ------------------------------------------------------------------ the tree

struct Node {
    int guess = -1;
    std::array<int, winAnswer> child{}; // node index, -1 for none
};

// Walks the solved sets again from the top. A set reached after other guesses
// may have been kept with a guess of the same cost that comes first in their
// order, so each one is searched again after its own guesses, within its cost.
int build(const Set& s, int left, std::vector<int>& history, std::vector<Node>& tree, int width,
          Cost cost = infinite) {
    Entry e;
    if (cost == infinite && s.size() > 2 && memory.find(keyOf(s, left), e) && e.exact >= 0)
        cost = e.exact;
    const Outcome o = solve(s, left, cost == infinite ? infinite : cost + 1, history, width, true);
    if (!o.exact) {
        std::fprintf(stderr, "a set of %zu codes lost its tree\n", s.size());
        std::exit(1);
    }
    const int at = static_cast<int>(tree.size());
    tree.push_back({o.guess, {}});
    tree[static_cast<std::size_t>(at)].child.fill(-1);
    const std::vector<Set> parts = partsOf(o.guess, s);
    history.push_back(o.guess);
    for (int a = 0; a < winAnswer; ++a) {
        if (parts[static_cast<std::size_t>(a)].empty())
            continue;
        const int c = build(parts[static_cast<std::size_t>(a)], left - 1, history, tree, width);
        tree[static_cast<std::size_t>(at)].child[static_cast<std::size_t>(a)] = c;
    }
    history.pop_back();
    return at;
}

// Plays every code through the tree: the guesses each takes.
std::vector<int> play(const std::vector<Node>& tree) {
    std::vector<int> depth(codeCount, 0);
    for (int code = 0; code < codeCount; ++code) {
        int at = 0;
        for (int k = 1;; ++k) {
            const int g = tree[static_cast<std::size_t>(at)].guess;
            const int a = answerOf(g, code);
            if (a == winAnswer) {
                depth[static_cast<std::size_t>(code)] = k;
                break;
            }
            at = tree[static_cast<std::size_t>(at)].child[static_cast<std::size_t>(a)];
            if (at < 0 || k > 20) {
                std::fprintf(stderr, "the tree loses code %d\n", code);
                std::exit(1);
            }
        }
    }
    return depth;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct Settings {
    std::string out;
    int threads = 10;
    int width = 2;
    std::string progress;
    bool repeats = false;
};

constexpr const char* usage = "usage: quince_code_tree OUT.inc [--threads N] [--progress FILE] "
                              "[--width K] [--repeats] [--seven-weight W]\n";

// One set after the second guess, to be solved by some thread within `cut`.
struct Task {
    int root = 0;   // the first guess
    int first = 0;  // answer to it
    int second = 0; // the second guess
    int answer = 0; // answer to it
    Cost cut = 0;
    Set set;
    Outcome result;
    bool done = false;
};

std::string taskKey(int root, int first, int second, int answer, Cost cut) {
    return std::to_string(root) + " " + std::to_string(first) + " " + std::to_string(second) + " " +
           std::to_string(answer) + " " + std::to_string(cut);
}

// Runs `tasks` on the threads, biggest first; each finished one goes to `report`.
template <class Report>
void runAll(std::vector<Task>& tasks, int threads, int width, Report report) {
    std::vector<std::size_t> order(tasks.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return tasks[x].set.size() > tasks[y].set.size();
    });
    std::atomic<std::size_t> next{0};
    std::mutex reporting;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (;;) {
                const std::size_t i = next.fetch_add(1);
                if (i >= order.size())
                    return;
                Task& task = tasks[order[i]];
                if (task.done)
                    continue;
                std::vector<int> history{task.root, task.second};
                task.result = solve(task.set, maxGuesses - 2, task.cut, history, width);
                task.done = true;
                const std::lock_guard lock(reporting);
                report(task);
            }
        });
    }
    for (std::thread& t : pool)
        t.join();
}

void writeTree(const Settings& st, const std::vector<Node>& tree, const std::vector<int>& depth,
               int width) {
    std::array<int, 8> byDepth{};
    long total = 0;
    for (const int d : depth) {
        ++byDepth[static_cast<std::size_t>(d)];
        total += d;
    }
    std::string what =
        width ? "Not yet optimal: the quick tree of --width " + std::to_string(width) + ", "
              : std::string("The optimal tree, ");
    if (sevenWeight > 0) {
        char weight[32];
        std::snprintf(weight, sizeof weight, "%g", static_cast<double>(sevenWeight) / weightSteps);
        what = (width ? "Not yet of least cost: the quick tree of --width " + std::to_string(width)
                      : std::string("The tree of least cost")) +
               " when a code found at\n// the seventh guess counts " + weight + " more, ";
    }
    std::ostringstream text;
    text << "// Made by quince_code_tree (games/numbers/book/make_code_tree.cpp): not to be "
            "edited\n// by hand. "
         << what << total << " guesses over the 5040\n// codes; by guesses, from one to seven:";
    for (int d = 1; d <= maxGuesses; ++d)
        text << " " << byDepth[static_cast<std::size_t>(d)];
    text << (st.repeats ? ".\n// Its guesses are any four digits, some of them repeating one.\n"
                        : ".\n");
    // Breadth first, so that a node's children follow one another and are
    // found from the counts of those before them.
    std::vector<int> bfs{0};
    for (std::size_t i = 0; i < bfs.size(); ++i) {
        for (const int c : tree[static_cast<std::size_t>(bfs[i])].child) {
            if (c >= 0)
                bfs.push_back(c);
        }
    }
    // The numbers alone: code_tree.cpp says what they mean and reads them.
    text << "// clang-format off\n";
    for (std::size_t i = 0; i < bfs.size(); ++i) {
        const Node& n = tree[static_cast<std::size_t>(bfs[i])];
        std::uint32_t mask = 0;
        for (int a = 0; a < winAnswer; ++a)
            if (n.child[static_cast<std::size_t>(a)] >= 0)
                mask |= 1u << a;
        const Digits& d = guesses[static_cast<std::size_t>(n.guess)];
        const auto number = static_cast<std::uint32_t>(d[0] * 1000 + d[1] * 100 + d[2] * 10 + d[3]);
        text << (i % 8 == 0 ? "" : " ") << ((mask << 14) | number) << ","
             << (i % 8 == 7 || i + 1 == bfs.size() ? "\n" : "");
    }
    text << "// clang-format on\n";
    std::ofstream out(st.out);
    out << text.str();
    std::printf("wrote %s: %zu nodes, %zu bytes\n", st.out.c_str(), bfs.size(), text.str().size());
}

} // namespace

int main(int argc, char** argv) {
    Settings st;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--threads" && i + 1 < argc)
            st.threads = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--width" && i + 1 < argc)
            st.width = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--progress" && i + 1 < argc)
            st.progress = argv[++i];
        else if (arg == "--repeats")
            st.repeats = true;
        else if (arg == "--seven-weight" && i + 1 < argc) {
            const double w = std::strtod(argv[++i], nullptr);
            if (!(w >= 0 && w <= 64)) {
                std::fprintf(stderr, "--seven-weight: from 0 to 64 guesses\n");
                return 2;
            }
            sevenWeight = static_cast<Cost>(std::llround(w * weightSteps));
        } else if (st.out.empty() && !arg.empty() && arg[0] != '-')
            st.out = arg;
        else {
            std::fputs(usage, stderr);
            return 2;
        }
    }
    if (st.out.empty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    if (sevenWeight > 0) {
        guessUnit = weightSteps * weightSteps;
        sevenUnit = sevenWeight * weightSteps + 1;
    }
    const auto start = std::chrono::steady_clock::now();
    makeTables(st.repeats);
    Cost level = 1;
    for (std::size_t k = 1; k <= maxGuesses; ++k) {
        codesWithin[k] = codesWithin[k - 1] + level;
        level *= 13;
    }
    makeBounds();

    // What an earlier run found.
    std::map<int, Cost> quick;
    std::map<std::string, Outcome> solved;
    // The two kinds of run number their guesses apart, and runs of different
    // weights cost their trees apart, so each reads back only its own lines.
    const std::string kind = (st.repeats ? "+" : "") +
                             (sevenWeight > 0 ? "w" + std::to_string(sevenWeight) : std::string());
    const std::string quickKind = "quick" + kind;
    const std::string setKind = "set" + kind;
    if (!st.progress.empty()) {
        std::ifstream in(st.progress);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string kind;
            fields >> kind;
            if (kind == quickKind) {
                int first = 0;
                Cost cost = 0;
                fields >> first >> cost;
                quick[first] = cost;
            } else if (kind == setKind) {
                int root = 0, first = 0, second = 0, answer = 0, exact = 0;
                Cost cut = 0;
                Outcome o;
                fields >> root >> first >> second >> answer >> cut >> o.cost >> exact >> o.guess;
                o.exact = exact != 0;
                solved[taskKey(root, first, second, answer, cut)] = o;
            }
        }
        std::printf("read %zu quick costs and %zu solved sets from %s\n", quick.size(),
                    solved.size(), st.progress.c_str());
    }
    std::ofstream log;
    if (!st.progress.empty())
        log.open(st.progress, std::ios::app);

    Set all(codeCount);
    std::iota(all.begin(), all.end(), std::uint16_t{0});
    // A first guess, the sets its answers leave and which of them are not empty.
    struct Opening {
        int root = 0;
        std::vector<Set> parts;
        std::vector<int> firsts;
    };
    const auto opening = [&](int root) {
        Opening o{root, partsOf(root, all), {}};
        for (int a = 0; a < winAnswer; ++a)
            if (!o.parts[static_cast<std::size_t>(a)].empty())
                o.firsts.push_back(a);
        return o;
    };
    const Opening main = opening(indexOf({0, 1, 2, 3}));
    const int root = main.root;
    const std::vector<Set>& firstParts = main.parts;
    const std::vector<int>& firsts = main.firsts;

    // The second guesses worth trying after each answer to the first guess, and
    // the sets each leaves, as tasks within `cut` (one over the cost to beat).
    const auto secondTasks = [&](const Opening& from, int width, const std::map<int, Cost>& beat) {
        std::vector<Task> tasks;
        for (const int a : from.firsts) {
            const Set& s = from.parts[static_cast<std::size_t>(a)];
            std::vector<int> history{from.root};
            std::vector<Candidate> list;
            for (const bool inside : {true, false}) {
                Cost over = infinite;
                std::vector<Candidate> some =
                    candidates(s, maxGuesses - 1, history, inside, infinite, over);
                if (width > 0 && some.size() > static_cast<std::size_t>(width))
                    some.resize(static_cast<std::size_t>(width));
                list.insert(list.end(), some.begin(), some.end());
            }
            const Cost limit = beat.count(a) ? beat.at(a) + 1 : infinite;
            for (const Candidate& c : list) {
                if (c.bound >= limit)
                    continue;
                const std::vector<Set> parts = partsOf(c.guess, s);
                // Each part bounded a guess deeper: the cut each one gets is
                // what the others leave of the cost to beat.
                std::array<Cost, winAnswer> value{};
                Cost bound = static_cast<Cost>(s.size()) * guessUnit;
                for (int b = 0; b < winAnswer; ++b) {
                    const Set& p = parts[static_cast<std::size_t>(b)];
                    value[static_cast<std::size_t>(b)] =
                        limit < infinite && p.size() >= lookAheadSize
                            ? lookAhead(p, maxGuesses - 2)
                            : lowerBound(p.size(), maxGuesses - 2);
                    bound += value[static_cast<std::size_t>(b)];
                }
                if (bound >= limit)
                    continue;
                for (int b = 0; b < winAnswer; ++b) {
                    const Set& p = parts[static_cast<std::size_t>(b)];
                    if (p.empty())
                        continue;
                    Task t;
                    t.root = from.root;
                    t.first = a;
                    t.second = c.guess;
                    t.answer = b;
                    t.set = p;
                    t.cut = infinite;
                    if (limit < infinite)
                        t.cut = limit - (bound - value[static_cast<std::size_t>(b)]);
                    tasks.push_back(std::move(t));
                }
            }
        }
        return tasks;
    };
    // Of each answer to the first guess, the second guess of least cost, the
    // first in the order at a tie, and that cost.
    const auto bestSeconds = [&](const Opening& from, const std::vector<Task>& tasks) {
        std::map<int, std::pair<Cost, int>> best;
        std::map<std::pair<int, int>, std::pair<Cost, bool>> sums;
        std::vector<std::pair<int, int>> order;
        for (const Task& t : tasks) {
            const std::pair<int, int> k{t.first, t.second};
            if (!sums.count(k)) {
                const Set& s = from.parts[static_cast<std::size_t>(t.first)];
                sums[k] = {static_cast<Cost>(s.size()) * guessUnit, true};
                order.push_back(k);
            }
            auto& [sum, ok] = sums[k];
            sum += t.result.cost;
            ok = ok && t.result.exact;
        }
        for (const auto& k : order) {
            const auto& [sum, ok] = sums[k];
            if (!ok)
                continue;
            const auto it = best.find(k.first);
            if (it == best.end() || sum < it->second.first)
                best[k.first] = {sum, k.second};
        }
        return best;
    };
    const auto run = [&](std::vector<Task>& tasks, int width, const char* what) {
        const auto began = std::chrono::steady_clock::now();
        std::size_t count = 0;
        std::size_t finished = 0;
        for (Task& t : tasks) {
            const auto it = solved.find(taskKey(t.root, t.first, t.second, t.answer, t.cut));
            if (width == 0 && it != solved.end()) {
                t.result = it->second;
                t.done = true;
                ++finished;
            }
            ++count;
        }
        std::printf("%s: %zu sets after the second guess, %zu already solved\n", what, count,
                    finished);
        std::fflush(stdout);
        runAll(tasks, st.threads, width, [&](const Task& t) {
            ++finished;
            std::printf(
                "%s %zu/%zu  answer %d, guess %d%d%d%d, answer %d: %zu codes, %s %.4f"
                "  (%.0f s, %llu nodes, %zu kept)\n",
                what, finished, count, t.first, guesses[static_cast<std::size_t>(t.second)][0],
                guesses[static_cast<std::size_t>(t.second)][1],
                guesses[static_cast<std::size_t>(t.second)][2],
                guesses[static_cast<std::size_t>(t.second)][3], t.answer, t.set.size(),
                t.result.exact ? "cost" : "over", static_cast<double>(t.result.cost) / guessUnit,
                seconds(began), static_cast<unsigned long long>(nodes.load()), memory.size());
            std::fflush(stdout);
            if (width == 0 && log.is_open()) {
                log << setKind << " " << t.root << " " << t.first << " " << t.second << " "
                    << t.answer << " " << t.cut << " " << t.result.cost << " "
                    << (t.result.exact ? 1 : 0) << " " << t.result.guess << "\n";
                log.flush();
            }
        });
    };

    // The tree of the second guesses chosen, the rest searched again: written
    // out, with its figures.
    const auto makeTree = [&](const std::vector<Task>& tasks, int width) {
        const auto chosen = bestSeconds(main, tasks);
        std::vector<Node> tree(1);
        tree[0].guess = root;
        tree[0].child.fill(-1);
        for (const int a : firsts) {
            if (!chosen.count(a)) {
                std::fprintf(stderr, "no second guess after answer %d\n", a);
                std::exit(1);
            }
            const int second = chosen.at(a).second;
            const int at = static_cast<int>(tree.size());
            tree.push_back({second, {}});
            tree[static_cast<std::size_t>(at)].child.fill(-1);
            tree[0].child[static_cast<std::size_t>(a)] = at;
            std::vector<int> history{root, second};
            const std::vector<Set> parts = partsOf(second, firstParts[static_cast<std::size_t>(a)]);
            for (int b = 0; b < winAnswer; ++b) {
                const Set& p = parts[static_cast<std::size_t>(b)];
                if (p.empty())
                    continue;
                Cost cost = infinite;
                for (const Task& t : tasks)
                    if (t.first == a && t.second == second && t.answer == b)
                        cost = t.result.cost;
                const int c = build(p, maxGuesses - 2, history, tree, width, cost);
                tree[static_cast<std::size_t>(at)].child[static_cast<std::size_t>(b)] = c;
            }
        }
        const std::vector<int> depth = play(tree);
        std::array<int, 8> byDepth{};
        long total = 0;
        for (const int d : depth) {
            ++byDepth[static_cast<std::size_t>(d)];
            total += d;
        }
        std::printf("%s tree: %ld guesses (%.4f on average), by guesses:",
                    width ? "quick" : "exact", total, static_cast<double>(total) / codeCount);
        for (int d = 1; d <= maxGuesses; ++d)
            std::printf(" %d", byDepth[static_cast<std::size_t>(d)]);
        std::printf("  (%.0f s)\n", seconds(start));
        writeTree(st, tree, depth, width);
        std::fflush(stdout);
    };

    // The quick tree: its costs bound the exact search.
    if (quick.size() != firsts.size()) {
        std::vector<Task> tasks = secondTasks(main, st.width, {});
        run(tasks, st.width, "quick");
        quick.clear();
        Cost sum = static_cast<Cost>(codeCount) * guessUnit;
        for (const auto& [a, best] : bestSeconds(main, tasks)) {
            quick[a] = best.first;
            sum += best.first;
            if (log.is_open())
                log << quickKind << " " << a << " " << best.first << "\n";
        }
        log.flush();
        std::printf("quick tree: %lld guesses, %lld codes at the seventh (%.0f s)\n",
                    split(sum).first, split(sum).second, seconds(start));
        makeTree(tasks, st.width);
        memory.clear();
    }

    std::vector<Task> tasks = secondTasks(main, 0, quick);
    run(tasks, 0, "exact");
    makeTree(tasks, 0);
    if (st.repeats) {
        // A first guess that repeats a digit is not like 0123: each kind of it
        // must be shown to cost no less than the tree 0123 leads, written
        // above so that this long part can be left to run. Each of its
        // answers must then cost less than what the others' bounds leave of
        // that, so one that cannot settles it.
        Cost cost = static_cast<Cost>(codeCount) * guessUnit;
        for (const auto& [a, best] : bestSeconds(main, tasks))
            cost += best.first;
        const Symmetry none({});
        for (int g = codeCount; g < guessCount; ++g) {
            if (!none.first(g))
                continue;
            const Opening other = opening(g);
            std::map<int, Cost> value;
            Cost bound = static_cast<Cost>(codeCount) * guessUnit;
            for (const int a : other.firsts) {
                const Set& p = other.parts[static_cast<std::size_t>(a)];
                value[a] = p.size() >= lookAheadSize ? lookAhead(p, maxGuesses - 1)
                                                     : lowerBound(p.size(), maxGuesses - 1);
                bound = std::min(bound + value[a], infinite);
            }
            const Digits& d = guesses[static_cast<std::size_t>(g)];
            std::string name;
            for (const int x : d)
                name += static_cast<char>('0' + x);
            bool better = false;
            if (bound < cost) {
                std::map<int, Cost> beat;
                for (const auto& [a, v] : value)
                    beat[a] = cost - (bound - v) - 1;
                std::vector<Task> more = secondTasks(other, 0, beat);
                run(more, 0, ("first guess " + name).c_str());
                const auto best = bestSeconds(other, more);
                if (best.size() == other.firsts.size()) {
                    Cost sum = static_cast<Cost>(codeCount) * guessUnit;
                    for (const auto& [a, b] : best)
                        sum += b.first;
                    better = sum < cost;
                }
            }
            std::printf("first guess %s: %s (bound %lld guesses, %lld at the seventh; %.0f s)\n",
                        name.c_str(), better ? "does better" : "no better", split(bound).first,
                        split(bound).second, seconds(start));
            std::fflush(stdout);
            if (better) {
                std::fprintf(stderr,
                             "first guess %s does better than 0123: the tree written, "
                             "which starts with 0123, is not optimal\n",
                             name.c_str());
                return 1;
            }
        }
    }
    std::printf("done in %.0f s\n", seconds(start));
    return 0;
}
