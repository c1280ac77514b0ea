// Case mapping over a large, mostly ASCII text, against a plain ASCII-only loop over the same
// text in the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "core/text/unicode.hpp"

namespace {

using namespace relaydesk;

// About 5 MB: log-like English lines with an accented word or a Greek one now and then.
const std::string& sample_text(bool mixed) {
    static const std::string ascii = [] {
        std::string s;
        while (s.size() < 5'000'000) s += "2024-05-17 INFO Request served in 12 ms from cache\n";
        return s;
    }();
    static const std::string with_others = [] {
        std::string s;
        while (s.size() < 5'000'000)
            s += "2024-05-17 INFO Café served Straße ΟΔΥΣΣΕΥΣ in 12 ms from cache\n";
        return s;
    }();
    return mixed ? with_others : ascii;
}

void BM_AsciiUpperBaseline(benchmark::State& state) {
    const std::string& text = sample_text(state.range(0) != 0);
    for (auto _ : state) {
        std::string out(text.size(), '\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            out[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ToUpper(benchmark::State& state) {
    const std::string& text = sample_text(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(text::to_upper(text).data());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_ToLower(benchmark::State& state) {
    const std::string& text = sample_text(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(text::to_lower(text).data());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_CaseFold(benchmark::State& state) {
    const std::string& text = sample_text(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(text::case_fold(text).data());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Argument 0: ASCII only; 1: with other scripts in every line.
BENCHMARK(BM_AsciiUpperBaseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToUpper)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToLower)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaseFold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
