// Send-time transform over 5 MB of mixed text (ASCII, full-width ASCII, half-width kana with
// voiced marks, CR LF, tabs, ideographic spaces, accented letters, emoji), every option on with
// upper case, against a plain copy of the same buffer.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "core/text/unicode.hpp"
#include "core/transform/send_transform.hpp"
#include "core/transform/width_conversion.hpp"
#include "reference_send_transform.hpp"

namespace {

// Builds the text once, on first use, as a function-local static, so every benchmark in the run
// reads the same bytes and none of them times the building.
const std::string& mixed_text() {
    static const std::string text = [] {
        constexpr std::array<std::string_view, 12> pieces = {
            "git status --short ",
            "ｌｓ　－ｌａ ",
            "ﾊﾝｶｸ ｶﾞｷﾞ ﾊﾟ ",
            "\r\n",
            "\t  ",
            "straße ",
            "Ｈｅｌｌｏ，　ｗｏｒｌｄ！ ",
            "naïve café ",
            "😀 ",
            "echo $HOME && ls\n",
            "  ",
            "The quick brown fox jumps over the lazy dog. "};
        std::string out;
        // The loop stops at the first size of at least 5 MiB, so the last piece can overshoot. The
        // longest piece is 45 bytes, so the extra 64 bytes keep the whole build in one allocation.
        out.reserve(5 * 1024 * 1024 + 64);
        std::size_t i = 0;
        while (out.size() < 5 * 1024 * 1024) {
            // The index (i * 7 + i / 3) % 12 scatters the pieces instead of cycling them in order.
            // For i = 0, 1, 2, 3 it gives 0, 7, 2 and 10.
            out.append(pieces[(i * 7 + i / 3) % pieces.size()]);
            ++i;
        }
        return out;
    }();
    return text;
}

void BM_Baseline_Copy(benchmark::State& state) {
    const std::string& text = mixed_text();
    for (auto _ : state) {
        // The destination is allocated and zero-filled inside the loop, as the transform must
        // build its own output. The baseline therefore times allocation as well as the copy.
        std::string copy(text.size(), '\0');
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    // Throughput counts input bytes, so the copy and the transforms share one scale.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Baseline_Copy)->Unit(benchmark::kMillisecond);

// Turns every option on, with upper case, so the run goes through each step of the transform.
relaydesk::TextTransform all_on_upper() {
    relaydesk::TextTransform transform;
    transform.fullwidth_ascii_to_halfwidth = true;
    transform.halfwidth_kana_to_fullwidth = true;
    transform.remove_line_breaks = true;
    transform.collapse_whitespace = true;
    transform.trim = true;
    transform.case_ = "upper";
    return transform;
}

void BM_ApplyTransform_AllOnUpper(benchmark::State& state) {
    const std::string& text = mixed_text();
    const relaydesk::TextTransform transform = all_on_upper();
    // Compares the output with the reference once, before any timing. If they differ, the
    // benchmark reports an error and records no figure.
    if (relaydesk::transform::apply_transform(text, transform) !=
        relaydesk::transform::reference::apply_transform(text, transform)) {
        state.SkipWithError("the transform and its reference differ");
        return;
    }
    for (auto _ : state) {
        std::string out = relaydesk::transform::apply_transform(text, transform);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts input bytes, not output bytes. Line breaks and runs of spaces are removed, so the
    // output is shorter than the input.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ApplyTransform_AllOnUpper)->Unit(benchmark::kMillisecond);

// The same transform as it was before its fast paths: the figure above divided into this one is
// the speed-up.
void BM_Reference_ApplyTransform_AllOnUpper(benchmark::State& state) {
    const std::string& text = mixed_text();
    const relaydesk::TextTransform transform = all_on_upper();
    for (auto _ : state) {
        std::string out = relaydesk::transform::reference::apply_transform(text, transform);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Reference_ApplyTransform_AllOnUpper)->Unit(benchmark::kMillisecond);

// Each step alone, to show where the time of the full transform goes.
template <std::string (*Step)(std::string_view)>
void BM_Step(benchmark::State& state) {
    // The step is a template argument, so each function gets its own registered benchmark over the
    // same text.
    const std::string& text = mixed_text();
    for (auto _ : state) {
        std::string out = Step(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
// Each registration names one step, taking a string_view and returning a new string, to be timed
// alone.
BENCHMARK(BM_Step<relaydesk::transform::fullwidth_ascii_to_halfwidth>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step<relaydesk::transform::halfwidth_kana_to_fullwidth>)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step<relaydesk::transform::remove_line_breaks>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step<relaydesk::transform::collapse_white_space>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step<relaydesk::text::to_upper>)->Unit(benchmark::kMillisecond);

}  // namespace
