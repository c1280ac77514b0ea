// Keeping sent marks after a tab-editor apply on a full tab (100,000 rows), against copying
// and hashing the rows once.
#include <benchmark/benchmark.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/rows/tab_text_editor.hpp"

namespace {

using Rows = std::vector<std::string>;
constexpr std::size_t ROWS = 100000;

enum class Shape { Replaced, Mixed, BlankRich };

struct Fixture {
    Rows old_rows, new_rows;
    std::vector<std::size_t> sent;
};

// 1% of the rows edited: replaced in place, or a mix of replacements, insertions and deletions.
// BlankRich: a fifth of the rows are blank and a tenth are a closing brace, as in code or prose.
Fixture make_fixture(Shape shape) {
    std::mt19937 rng(12345);
    Fixture f;
    f.old_rows.reserve(ROWS);
    for (std::size_t n = 0; n < ROWS; ++n) {
        const unsigned pick = rng() % 10;
        if (shape == Shape::BlankRich && pick < 2) {
            f.old_rows.emplace_back();
        } else if (shape == Shape::BlankRich && pick == 2) {
            f.old_rows.emplace_back("}");
        } else {
            f.old_rows.push_back("kubectl get pods --namespace team-" + std::to_string(n) + " -o wide");
        }
    }
    for (std::size_t n = 0; n < ROWS; n += 2) f.sent.push_back(n);
    f.new_rows = f.old_rows;
    for (std::size_t e = 0; e < ROWS / 100; ++e) {
        const std::size_t at = rng() % f.new_rows.size();
        const std::string edited = "edited row " + std::to_string(e);
        switch (shape == Shape::Replaced ? 0 : rng() % 3) {
            case 0: f.new_rows[at] = edited; break;
            case 1: f.new_rows.insert(f.new_rows.begin() + static_cast<std::ptrdiff_t>(at), edited); break;
            default: f.new_rows.erase(f.new_rows.begin() + static_cast<std::ptrdiff_t>(at)); break;
        }
    }
    return f;
}

void BM_Baseline_CopyAndHashRows(benchmark::State& state) {
    const Fixture f = make_fixture(Shape::Replaced);
    for (auto _ : state) {
        Rows copy = f.new_rows;
        std::size_t h = 0;
        for (const std::string& row : copy) h ^= std::hash<std::string>{}(row);
        benchmark::DoNotOptimize(h);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_Baseline_CopyAndHashRows)->Unit(benchmark::kMillisecond);

void BM_RemapSentMarks(benchmark::State& state, Shape shape) {
    const Fixture f = make_fixture(shape);
    std::size_t kept = 0;
    for (auto _ : state) {
        const auto marks = relaydesk::remap_sent_indices_after_text_edit(f.old_rows, f.sent, f.new_rows);
        kept = marks.size();
        benchmark::DoNotOptimize(marks.data());
    }
    state.counters["marks_kept"] = static_cast<double>(kept);
}
BENCHMARK_CAPTURE(BM_RemapSentMarks, one_percent_replaced, Shape::Replaced)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RemapSentMarks, one_percent_mixed_edits, Shape::Mixed)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RemapSentMarks, blank_rich_mixed_edits, Shape::BlankRich)->Unit(benchmark::kMillisecond);

}  // namespace
