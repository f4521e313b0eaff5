// Makes the opening book of four in a row: games/lines/book/en_linea_book.cpp.
//
//   quince_en_linea_book OUT.cpp [--easy NODES] [--loss NODES] [--full-loss NODES]
//                                [--threads N] [--table BITS] [--cache FILE]
//
// With --cache, the first part is read from FILE when it is there, and written
// to it when it is not: the second part can then be made again without the
// hour the first takes.
//
// The first part holds every position of fewer than enLineaFullPlies stones
// that the engine would look up (see inFullEnLineaBook). Those with the most
// stones are solved; each one below takes the best of its drops, valued one
// stone on, so that only one ply is searched. The drop is the engine's own
// choice: the first in the solver's order that keeps a win or a draw; in a
// lost position, searched, the slowest loss found within `--full-loss` nodes,
// and below that the first drop in the order. Of a lost position the engine
// takes only the value: it chooses the drop that holds out longest itself.
//
// The second part follows the lines a Difícil side plays, from the empty grid
// as the side that drops first and after each first drop as the other: its
// drop from the book, then every answer of the other side, up to
// enLineaBookPlies stones. A position there that the engine's search settles
// within `--easy` nodes needs no entry, and the line goes on with the drop
// that search makes; a slower one gets an entry, its loss searched within
// `--loss` nodes.
//
// No drop depends on what the solvers' tables held before, nor on the order
// in which the threads take the positions, so the book comes out the same
// every time.

#include "games/lines/en_linea_engine.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace {

using namespace quince;

struct Settings {
    std::string out;
    std::uint64_t easy = 300'000;
    std::uint64_t loss = 50'000'000;
    std::uint64_t fullLoss = 2'000'000;
    int threads = 6;
    int table = 24;
    std::string cache;
};

const auto started = std::chrono::steady_clock::now();

void progress(const char* what, int ply, std::size_t positions, std::size_t entries) {
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%s %2d stones: %zu positions, %zu entries, %.0f s so far\n", what, ply, positions,
                entries, seconds);
    std::fflush(stdout);
}

// `work(i, solvers)` for i = 0 .. count - 1 on the threads, each with its own
// solvers.
struct Solvers {
    explicit Solvers(int bits) : big(bits), live(), loss(22) {}
    EnLineaSolver big, live, loss;
};
void onThreads(const Settings& s, std::size_t count,
               const std::function<void(std::size_t, Solvers&)>& work) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < s.threads; ++t) {
        threads.emplace_back([&] {
            Solvers solvers(s.table);
            for (std::size_t i; (i = next++) < count;)
                work(i, solvers);
        });
    }
    for (auto& t : threads)
        t.join();
}

// The drop of a position searched whole: its value on the big table, which
// keeps what it learns from one position to the next, and in a lost position
// the slowest loss within `lossBudget` from a cleared table.
EnLineaDrop searched(const EnLineaBoard& b, Solvers& solvers, std::uint64_t lossBudget) {
    const EnLineaDrop drop = perfectDrop(b, solvers.big, {.book = false, .lossBudget = 0});
    if (drop.value >= 0)
        return drop;
    solvers.loss.clear();
    return perfectDrop(b, solvers.loss, {.book = false, .lossBudget = lossBudget});
}

// ---------------------------------------------------------------- the first part

using Drops = std::unordered_map<std::uint64_t, std::uint32_t>; // canonical key to drop

// The value for the side to move in `b` of the grid after a safe drop into c.
int valueOf(const EnLineaBoard& b, int c, const Drops& drops) {
    EnLineaBoard next = b;
    next.drop(c);
    if (next.safeMoves() == 0)
        return 1; // the opponent loses at the next stone
    return -(static_cast<int>(drops.at(next.canonicalKey()) & 3) - 1);
}

// The first part as lines of key and drop, in the order of the keys.
std::optional<Drops> readCache(const std::string& path) {
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    Drops drops;
    std::uint64_t key = 0;
    std::uint32_t drop = 0;
    while (in >> key >> drop)
        drops[key] = drop;
    return drops;
}

Drops fullPart(const Settings& s) {
    // Every grid, one of each mirror pair, as the grid of the smaller key.
    std::vector<std::vector<EnLineaBoard>> byPly(enLineaFullPlies);
    std::set<std::uint64_t> seen;
    byPly[0].push_back(EnLineaBoard());
    for (int ply = 0; ply + 1 < enLineaFullPlies; ++ply) {
        for (const EnLineaBoard& b : byPly[static_cast<std::size_t>(ply)]) {
            for (int c = 0; c < EnLineaBoard::columns; ++c) {
                EnLineaBoard next = b;
                next.drop(c);
                if (next.over() || !seen.insert(next.canonicalKey()).second)
                    continue;
                byPly[static_cast<std::size_t>(ply + 1)].push_back(
                    EnLineaBoard::fromKey(next.canonicalKey()));
            }
        }
    }
    Drops drops;
    std::mutex lock;
    for (int ply = enLineaFullPlies - 1; ply >= 0; --ply) {
        std::vector<EnLineaBoard> members;
        for (const EnLineaBoard& b : byPly[static_cast<std::size_t>(ply)]) {
            if (inFullEnLineaBook(b))
                members.push_back(b);
        }
        if (ply == enLineaFullPlies - 1) {
            // An hour of searches: each one found is written down at once, so
            // that a run cut short goes on where it stopped.
            const std::string partial = s.cache.empty() ? "" : s.cache + ".part";
            if (!partial.empty()) {
                if (auto done = readCache(partial))
                    drops = std::move(*done);
            }
            std::ofstream log;
            if (!partial.empty())
                log.open(partial, std::ios::app);
            std::size_t found = drops.size();
            onThreads(s, members.size(), [&](std::size_t i, Solvers& solvers) {
                {
                    std::lock_guard guard(lock);
                    if (drops.contains(members[i].key()))
                        return;
                }
                const EnLineaDrop d = searched(members[i], solvers, s.fullLoss);
                std::lock_guard guard(lock);
                const std::uint32_t drop = enLineaBookDrop(d.column, d.value);
                drops[members[i].key()] = drop;
                if (log.is_open())
                    log << members[i].key() << ' ' << drop << std::endl;
                if (++found % 1000 == 0)
                    progress("searched,", ply, members.size(), found);
            });
        } else {
            for (const EnLineaBoard& b : members) {
                // The first of the best, in the solver's order: the drop the
                // search would make where it keeps a win or a draw.
                int best = -2, column = -1;
                for (const int c : enLineaMoveOrder(b, b.safeMoves())) {
                    const int v = valueOf(b, c, drops);
                    if (v > best) {
                        best = v;
                        column = c;
                    }
                }
                drops[b.key()] = enLineaBookDrop(column, best);
            }
        }
        progress("all positions,", ply, members.size(), drops.size());
    }
    return drops;
}

void writeCache(const std::string& path, const Drops& drops) {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sorted(drops.begin(), drops.end());
    std::sort(sorted.begin(), sorted.end());
    std::ofstream out(path);
    for (const auto& [key, drop] : sorted)
        out << key << ' ' << drop << '\n';
}

// The displacements of a minimal perfect hash of the keys, in buckets of five
// on average, the largest placed first, each bucket at the first
// displacement that sends all its keys to free slots; empty when `slots` is
// too few.
std::vector<std::uint16_t> placeKeys(const std::vector<std::uint64_t>& keys, std::uint32_t slots) {
    const std::size_t buckets = (keys.size() + 4) / 5;
    std::vector<std::vector<std::uint64_t>> members(buckets);
    for (const std::uint64_t k : keys)
        members[enLineaBookBucket(k, buckets)].push_back(k);
    std::vector<std::size_t> order(buckets);
    for (std::size_t i = 0; i < buckets; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return members[a].size() > members[b].size();
    });
    std::vector<bool> taken(slots);
    std::vector<std::uint16_t> displacement(buckets);
    std::vector<std::uint32_t> at;
    for (const std::size_t bucket : order) {
        bool placed = members[bucket].empty();
        for (std::uint32_t d = 0; d < 65536 && !placed; ++d) {
            at.clear();
            placed = true;
            for (const std::uint64_t k : members[bucket]) {
                const std::uint32_t slot = enLineaBookSlot(k, d, slots);
                if (taken[slot] || std::find(at.begin(), at.end(), slot) != at.end()) {
                    placed = false;
                    break;
                }
                at.push_back(slot);
            }
            if (placed) {
                for (const std::uint32_t slot : at)
                    taken[slot] = true;
                displacement[bucket] = static_cast<std::uint16_t>(d);
            }
        }
        if (!placed)
            return {};
    }
    return displacement;
}

// ---------------------------------------------------------------- the second part

std::vector<std::uint64_t> linesPart(const Settings& s, const Drops& full) {
    std::vector<std::vector<EnLineaBoard>> byPly(enLineaBookPlies + 2);
    std::set<std::uint64_t> seen;
    const auto queue = [&](const EnLineaBoard& b) {
        if (seen.insert(b.canonicalKey()).second)
            byPly[static_cast<std::size_t>(b.moves())].push_back(b);
    };
    queue(EnLineaBoard());
    for (int c = 0; c < EnLineaBoard::columns; ++c)
        queue(*EnLineaBoard::fromDrops(std::string(1, static_cast<char>('0' + c))));

    std::vector<std::uint64_t> entries;
    std::mutex lock;
    for (int ply = 0; ply < enLineaBookPlies; ++ply) {
        const auto& work = byPly[static_cast<std::size_t>(ply)];
        std::vector<EnLineaBoard> next;
        const std::size_t before = entries.size();
        onThreads(s, work.size(), [&](std::size_t i, Solvers& solvers) {
            const EnLineaBoard& b = work[i];
            if (b.canWinNow() || b.safeMoves() == 0)
                return; // the engine sees these before it looks in the book
            EnLineaDrop drop;
            bool entry = false;
            if (ply < enLineaFullPlies) {
                const std::uint32_t packed = full.at(b.canonicalKey());
                const int column = static_cast<int>(packed >> 2);
                drop.column =
                    b.canonicalKey() == b.key() ? column : EnLineaBoard::columns - 1 - column;
            } else {
                solvers.live.clear();
                drop = perfectDrop(b, solvers.live, {.book = false, .nodeLimit = s.easy});
                entry = drop.column < 0;
                if (entry)
                    drop = searched(b, solvers, s.loss);
            }
            EnLineaBoard after = b;
            after.drop(drop.column);
            std::vector<EnLineaBoard> answers;
            for (int c = 0; c < EnLineaBoard::columns && !after.over(); ++c) {
                if (!after.canDrop(c))
                    continue;
                EnLineaBoard answered = after;
                answered.drop(c);
                if (!answered.over() && answered.moves() < enLineaBookPlies)
                    answers.push_back(answered);
            }
            std::lock_guard guard(lock);
            if (entry) {
                const bool mirrored = b.canonicalKey() != b.key();
                const int column = mirrored ? EnLineaBoard::columns - 1 - drop.column : drop.column;
                entries.push_back(packEnLineaBookEntry(b.canonicalKey(), column, drop.value));
            }
            next.insert(next.end(), answers.begin(), answers.end());
        });
        // The threads finish in any order; the queue is kept in one.
        std::sort(next.begin(), next.end(),
                  [](const EnLineaBoard& a, const EnLineaBoard& b) { return a.key() < b.key(); });
        for (const EnLineaBoard& b : next)
            queue(b);
        progress("Difícil's lines,", ply, work.size(), entries.size() - before);
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// ---------------------------------------------------------------- the file

template <class T>
void writeArray(std::ofstream& out, const char* type, const char* name, const std::vector<T>& v,
                int perLine) {
    out << "constexpr std::array<" << type << ", " << v.size() << "> " << name << "{\n";
    char word[32];
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::snprintf(word, sizeof word, "0x%llx,", static_cast<unsigned long long>(v[i]));
        out << (i % static_cast<std::size_t>(perLine) == 0 ? "    " : " ") << word
            << (i % static_cast<std::size_t>(perLine) == static_cast<std::size_t>(perLine) - 1 ||
                        i + 1 == v.size()
                    ? "\n"
                    : "");
    }
    out << "};\n";
}

} // namespace

int main(int argc, char** argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&] { return i + 1 < argc ? std::strtoull(argv[++i], nullptr, 10) : 0; };
        if (arg == "--easy")
            s.easy = value();
        else if (arg == "--loss")
            s.loss = value();
        else if (arg == "--full-loss")
            s.fullLoss = value();
        else if (arg == "--threads")
            s.threads = static_cast<int>(value());
        else if (arg == "--table")
            s.table = static_cast<int>(value());
        else if (arg == "--cache" && i + 1 < argc)
            s.cache = argv[++i];
        else
            s.out = arg;
    }
    if (s.out.empty()) {
        std::fprintf(stderr, "usage: quince_en_linea_book OUT.cpp [--easy NODES] [--loss NODES] "
                             "[--full-loss NODES] [--threads N] [--table BITS] [--cache FILE]\n");
        return 2;
    }

    std::optional<Drops> cached;
    if (!s.cache.empty())
        cached = readCache(s.cache);
    const Drops full = cached ? *cached : fullPart(s);
    if (!s.cache.empty() && !cached)
        writeCache(s.cache, full);
    std::vector<std::uint64_t> keys;
    for (const auto& [key, drop] : full)
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    std::vector<std::uint16_t> displacements;
    auto slots = static_cast<std::uint32_t>(keys.size());
    while ((displacements = placeKeys(keys, slots)).empty())
        slots += std::max<std::uint32_t>(1, slots / 100);
    std::vector<std::uint32_t> words((slots + 5) / 6);
    for (const std::uint64_t k : keys) {
        const std::uint32_t slot =
            enLineaBookSlot(k, displacements[enLineaBookBucket(k, displacements.size())], slots);
        words[slot / 6] |= full.at(k) << (5 * (slot % 6));
    }
    std::printf("%zu positions in %u slots, %zu buckets\n", keys.size(), slots,
                displacements.size());

    const std::vector<std::uint64_t> lines = linesPart(s, full);

    std::ofstream out(s.out);
    out << "// Made by quince_en_linea_book (games/lines/book/make_book.cpp), --easy " << s.easy
        << " --loss " << s.loss << "\n// --full-loss " << s.fullLoss
        << ": not to be edited by hand.\n\n"
        << "#include \"games/lines/en_linea_engine.hpp\"\n\n#include <array>\n#include "
           "<cstdint>\n\nnamespace quince {\nnamespace {\n\n// clang-format off\n";
    writeArray(out, "std::uint16_t", "displacements", displacements, 12);
    writeArray(out, "std::uint32_t", "drops", words, 8);
    writeArray(out, "std::uint64_t", "lines", lines, 5);
    out << "// clang-format on\n\n} // namespace\n\nconst EnLineaBookData& enLineaBook() {\n"
        << "    static const EnLineaBookData book{displacements, drops, " << slots
        << ", lines};\n    return book;\n}\n\n} // namespace quince\n";
    out.close();

    // What is known of the opening: the side that drops first wins by the
    // centre only, draws beside it and loses elsewhere.
    int faults = 0;
    const std::uint32_t empty = full.at(0);
    if (empty >> 2 != 3 || (empty & 3) != 2) {
        std::printf("the empty grid: not a win by the centre\n");
        ++faults;
    }
    for (int c = 0; c < EnLineaBoard::columns; ++c) {
        const EnLineaBoard first =
            *EnLineaBoard::fromDrops(std::string(1, static_cast<char>('0' + c)));
        const int value = static_cast<int>(full.at(first.canonicalKey()) & 3) - 1;
        // For the side to drop second.
        const int expected = c == 3 ? -1 : c == 2 || c == 4 ? 0 : 1;
        std::printf("first drop in column %d: %s for the first side\n", c,
                    value == -1  ? "a win"
                    : value == 0 ? "a draw"
                                 : "a loss");
        faults += value != expected;
    }
    return faults == 0 ? 0 : 1;
}
