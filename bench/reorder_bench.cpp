// One motion of a row drag over 100,000 rows with 1,000 dragged: the preview view reads only
// the rows on screen, against computing the whole arrangement (what a refill would need), and
// the drop itself.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/rows/reorder.hpp"
#include "core/rows/reorder_view.hpp"

using namespace relaydesk;

namespace {

constexpr std::size_t ROWS = 100'000;
constexpr std::size_t SHOWN = 40;  // rows on screen

const std::vector<std::size_t>& dragged() {
    static const std::vector<std::size_t> positions = [] {
        std::vector<std::size_t> p;
        for (std::size_t i = 0; i < 1000; ++i) p.push_back(40'000 + i * 3);
        return p;
    }();
    return positions;
}

// Baseline: the full arrangement for the slot, as a refilled list would need it.
void BM_Baseline_FullArrangement(benchmark::State& state) {
    std::size_t slot = 50'000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(compute_reorder(ROWS, dragged(), slot));
        slot = slot == 50'000 ? 50'001 : 50'000;
    }
}

void BM_PreviewViewOfShownRows(benchmark::State& state) {
    std::size_t slot = 50'000;
    for (auto _ : state) {
        const ReorderView view(ROWS, dragged(), slot);
        std::size_t sum = 0;
        for (std::size_t n = 49'990; n < 49'990 + SHOWN; ++n) sum += view.is_dragged_at(n) ? 0 : view.old_position(n);
        benchmark::DoNotOptimize(sum);
        slot = slot == 50'000 ? 50'001 : 50'000;
    }
}

void BM_DropInPlace(benchmark::State& state) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < ROWS; ++i) rows.push_back("row number " + std::to_string(i) + " with some text");
    std::vector<std::size_t> sent;
    for (std::size_t i = 0; i < ROWS; i += 5) sent.push_back(i);
    std::size_t slot = 90'000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(reorder_rows_in_place(rows, sent, dragged(), slot));
        slot = slot == 90'000 ? 10'000 : 90'000;
    }
}

}  // namespace

BENCHMARK(BM_Baseline_FullArrangement)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewViewOfShownRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropInPlace)->Unit(benchmark::kMillisecond);
