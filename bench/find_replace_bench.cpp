// Find next at the far end and Replace all over a full tab (100,000 rows), plain and with an
// expression, against a plain std::string_view::find scan of the same rows.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/find/find_replace.hpp"

namespace {

using Rows = std::vector<std::string>;
// Every benchmark in this file shares these 100,000 rows, so their times compare directly.
constexpr std::size_t ROWS = 100000;

// Mixed-case command rows; only the last one holds the word searched for.
const Rows& rows() {
    // Built on the first call and returned by reference afterwards, so the loops below only read
    // the same vector.
    static const Rows r = [] {
        Rows out;
        out.reserve(ROWS);
        for (std::size_t n = 0; n < ROWS; ++n)
            out.push_back("Kubectl Get Pods --namespace team-" + std::to_string(n) + " -o wide");
        // Only the last row carries the word, so a search starting at index 0 passes 99,999 rows
        // before its match.
        out.back() += " NeedleWord";
        return out;
    }();
    return r;
}

void BM_Baseline_StringViewFindScan(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t hit = 0;
        for (std::size_t n = 0; n < rows().size(); ++n)
            if (std::string_view(rows()[n]).find("needleword") != std::string_view::npos) hit = n;
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_Baseline_StringViewFindScan)->Unit(benchmark::kMillisecond);

void BM_FindNextAtTheFarEnd(benchmark::State& state, std::string query, bool use_regex) {
    for (auto _ : state) {
        const auto found = relaydesk::find::find_next_index(rows(), query, 0, use_regex);
        benchmark::DoNotOptimize(found.index);
    }
}
BENCHMARK_CAPTURE(BM_FindNextAtTheFarEnd, plain_ignoring_case, std::string("needleword"), false)
    ->Unit(benchmark::kMillisecond);
// Needle\w+ matches only "NeedleWord" in the last row, so this run also scans to the far end.
BENCHMARK_CAPTURE(BM_FindNextAtTheFarEnd, regex, std::string(R"(Needle\w+)"), true)->Unit(benchmark::kMillisecond);

void BM_ReplaceAll(benchmark::State& state, std::string query, std::string with, bool use_regex) {
    std::size_t changed = 0;
    for (auto _ : state) {
        // Both "--namespace" and "team-" followed by digits appear once in every row, so both
        // captures rewrite all 100,000 rows.
        const auto result = relaydesk::find::replace_all(rows(), query, with, use_regex);
        changed = result.changed_count;
        benchmark::DoNotOptimize(result.items.data());
    }
    // Every iteration reads the same unchanged rows, so the last changed_count stands for all of
    // them.
    state.counters["rows_changed"] = static_cast<double>(changed);
}
BENCHMARK_CAPTURE(BM_ReplaceAll, plain_every_row, std::string("--namespace"), std::string("-n"), false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReplaceAll, regex_every_row_with_groups, std::string(R"(team-(\d+))"), std::string(R"(\1-team)"),
                  true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
