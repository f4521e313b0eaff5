#pragma once

// What the engines' benchmarks share: their levels' names, and a console
// reporter for benchmarks of one position each, named GROUP/POSITION, which
// prints per group the median and the worst of its positions' times.

#include "games/engine.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quince {

inline constexpr std::array<std::pair<Level, const char*>, 3> engineLevels{
    {{Level::Facil, "facil"}, {Level::Normal, "normal"}, {Level::Dificil, "dificil"}}};

class PositionSummary : public benchmark::ConsoleReporter {
public:
    PositionSummary() : ConsoleReporter(OO_None) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            times_[name.substr(0, name.rfind('/'))].push_back(run.GetAdjustedRealTime());
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (auto& [group, t] : times_) {
            std::sort(t.begin(), t.end());
            std::printf("%-26s median %9.4f ms  worst %9.4f ms  over %zu positions\n",
                        group.c_str(), t[t.size() / 2], t.back(), t.size());
        }
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

} // namespace quince
