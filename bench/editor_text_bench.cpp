// The tab editor's text to rows on a full tab (100,000 lines), against a memchr split at LF that
// copies each line into a row.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/rows/tab_text_editor.hpp"

namespace {

constexpr std::size_t LINES = 100000;

const std::string& text() {
    static const std::string t = [] {
        std::string out;
        for (std::size_t n = 0; n < LINES; ++n)
            out += "kubectl get pods --namespace team-" + std::to_string(n) + " -o wide\n";
        return out;
    }();
    return t;
}

void BM_Baseline_MemchrSplit(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<std::string> rows;
        const char* p = text().data();
        const char* end = p + text().size();
        while (p < end) {
            const auto* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* stop = nl != nullptr ? nl : end;
            rows.emplace_back(p, stop);
            p = stop + 1;
        }
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_Baseline_MemchrSplit)->Unit(benchmark::kMillisecond);

void BM_EditorTextToItems(benchmark::State& state) {
    for (auto _ : state) {
        const auto rows = relaydesk::editor_text_to_items(text(), LINES, 5000);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_EditorTextToItems)->Unit(benchmark::kMillisecond);

// The live count label runs this after typing pauses.
void BM_EditorLineCount(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(relaydesk::editor_line_count(text()));
}
BENCHMARK(BM_EditorLineCount)->Unit(benchmark::kMillisecond);

}  // namespace
