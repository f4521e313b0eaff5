// How often four in a row's Difícil (and the hint) is past its bound of
// nodes and plays the look-ahead's drop instead of an exact one: over
// --positions grids (10,000 by default) of random drops by both sides, every
// grid where a drop is due, from the empty grid each time one is over. Prints
// the count, the grids of the first ones, and Difícil's times there.
//   build-test/bench/quince_culinea_bound [--positions N] [--seed S]

#include "games/lines/en_linea_engine.hpp"
#include "shell/random.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace quince;
    std::size_t count = 10'000;
    std::uint64_t seed = 2024;
    for (int i = 1; i + 1 < argc; i += 2) {
        const unsigned long long value = std::strtoull(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--positions") == 0 && value > 0)
            count = value;
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = value;
        else {
            std::fprintf(stderr, "usage: quince_culinea_bound [--positions N] [--seed S]\n");
            return 2;
        }
    }
    RandomSource random(seed);
    std::vector<double> times;
    std::vector<std::string> past;
    while (times.size() < count) {
        EnLineaBoard b;
        std::string drops;
        while (!b.over() && times.size() < count) {
            if (!b.canWinNow()) {
                const auto start = std::chrono::steady_clock::now();
                const EnLineaChoice choice = enLineaDificilDrop(b);
                times.push_back(std::chrono::duration<double, std::milli>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
                if (!choice.exact)
                    past.push_back(drops);
            }
            int c = random.randomBetween(0, EnLineaBoard::columns);
            while (!b.canDrop(c))
                c = (c + 1) % EnLineaBoard::columns;
            b.drop(c);
            drops += static_cast<char>('0' + c);
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("past the bound in %zu of %zu grids (%.2f %%); Difícil median %.3f ms, p99 %.1f "
                "ms, worst %.1f ms\n",
                past.size(), times.size(),
                100.0 * static_cast<double>(past.size()) / static_cast<double>(times.size()),
                times[times.size() / 2], times[times.size() * 99 / 100], times.back());
    for (std::size_t i = 0; i < std::min<std::size_t>(past.size(), 10); ++i)
        std::printf("  drops %s\n", past[i].c_str());
    return 0;
}
