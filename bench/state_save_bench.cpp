// Preparing a state save with 10 tabs x 10,000 rows of 100 characters (an 11 MB file), against a
// plain memcpy of the serialised state: after a selection change (cached rows re-used), after a
// one-row edit (one tab, or only the edited row's block, serialised again), and the full
// serialisation (also against a copy of the row texts from where they live).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "core/state/state_file.hpp"
#include "core/state/state_file_image.hpp"

namespace {

const relaydesk::AppState& big_state() {
    static const relaydesk::AppState state = [] {
        relaydesk::AppState s;
        for (std::size_t t = 0; t < relaydesk::TAB_COUNT; ++t) {
            s.tabs[t].items.reserve(10000);
            for (std::size_t i = 0; i < 10000; ++i) {
                std::string row = "tab " + std::to_string(t) + " row " + std::to_string(i) + " ";
                while (row.size() < 100) row += "echo --flag value | grep pattern; ";
                row.resize(100);
                s.tabs[t].items.push_back(std::move(row));
            }
            for (std::size_t i = 0; i < 10000; i += 3) s.tabs[t].sent_indices.push_back(i);
        }
        return s;
    }();
    return state;
}

void BM_Baseline_MemcpySerialisedState(benchmark::State& st) {
    const std::string bytes = relaydesk::state_to_bytes(big_state());
    std::string copy(bytes.size(), '\0');
    for (auto _ : st) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * bytes.size()));
}
BENCHMARK(BM_Baseline_MemcpySerialisedState)->Unit(benchmark::kMicrosecond);

// The same copy into a new buffer, as a serialisation must produce one.
void BM_Baseline_MemcpyIntoNewBuffer(benchmark::State& st) {
    const std::string bytes = relaydesk::state_to_bytes(big_state());
    for (auto _ : st) {
        std::string copy(bytes);
        benchmark::DoNotOptimize(copy.data());
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * bytes.size()));
}
BENCHMARK(BM_Baseline_MemcpyIntoNewBuffer)->Unit(benchmark::kMicrosecond);

// The floor for any serialisation of this state: each row's text lives in an allocation of its own,
// so even a plain copy of the rows, one after the other into one buffer, reads scattered memory.
void BM_Baseline_CopyRowTextsIntoOneBuffer(benchmark::State& st) {
    const relaydesk::AppState& state = big_state();
    std::size_t size = 0;
    for (const relaydesk::TabState& tab : state.tabs)
        for (const std::string& row : tab.items) size += row.size();
    std::string copy(size, '\0');
    for (auto _ : st) {
        char* w = copy.data();
        for (const relaydesk::TabState& tab : state.tabs)
            for (const std::string& row : tab.items) {
                std::memcpy(w, row.data(), row.size());
                w += row.size();
            }
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * size));
}
BENCHMARK(BM_Baseline_CopyRowTextsIntoOneBuffer)->Unit(benchmark::kMicrosecond);

void BM_FullSerialisation(benchmark::State& st) {
    std::size_t size = 0;
    for (auto _ : st) {
        relaydesk::ByteBuffer bytes = relaydesk::serialise_state(big_state());
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * size));
}
BENCHMARK(BM_FullSerialisation)->Unit(benchmark::kMicrosecond);

void BM_PrepareSave_AfterSelectionChange(benchmark::State& st) {
    relaydesk::AppState state = big_state();
    relaydesk::StateFileCache cache;
    cache.prepare(state);
    std::size_t i = 0;
    for (auto _ : st) {
        state.tabs[4].selected_index = ++i % 10000;
        relaydesk::StateFileImage image = cache.prepare(state);
        benchmark::DoNotOptimize(image.pieces.data());
    }
}
BENCHMARK(BM_PrepareSave_AfterSelectionChange)->Unit(benchmark::kMicrosecond);

void BM_PrepareSave_AfterOneRowEdit(benchmark::State& st) {
    relaydesk::AppState state = big_state();
    relaydesk::StateFileCache cache;
    cache.prepare(state);
    std::size_t i = 0;
    for (auto _ : st) {
        state.tabs[4].items[++i % 10000][0] = static_cast<char>('a' + i % 26);
        cache.rows_changed(4);
        relaydesk::StateFileImage image = cache.prepare(state);
        benchmark::DoNotOptimize(image.pieces.data());
    }
}
BENCHMARK(BM_PrepareSave_AfterOneRowEdit)->Unit(benchmark::kMicrosecond);

// The same edit as the row commands report it (a move, an edit, a mark taken off): only the
// block of rows holding it is serialised again.
void BM_PrepareSave_AfterOneRowEditOfThatRow(benchmark::State& st) {
    relaydesk::AppState state = big_state();
    relaydesk::StateFileCache cache;
    cache.prepare(state);
    std::size_t i = 0;
    for (auto _ : st) {
        const std::size_t row = ++i % 10000;
        state.tabs[4].items[row][0] = static_cast<char>('a' + i % 26);
        cache.row_changed(4, row);
        relaydesk::StateFileImage image = cache.prepare(state);
        benchmark::DoNotOptimize(image.pieces.data());
    }
}
BENCHMARK(BM_PrepareSave_AfterOneRowEditOfThatRow)->Unit(benchmark::kMicrosecond);

// What the writer thread does with a prepared save before writing it.
void BM_WriterJoinsPreparedPieces(benchmark::State& st) {
    relaydesk::StateFileCache cache;
    const relaydesk::StateFileImage image = cache.prepare(big_state());
    for (auto _ : st) {
        std::string bytes = image.bytes();
        benchmark::DoNotOptimize(bytes.data());
    }
    st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * image.size()));
}
BENCHMARK(BM_WriterJoinsPreparedPieces)->Unit(benchmark::kMicrosecond);

}  // namespace
