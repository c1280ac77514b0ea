// JSON reading and writing of a state-file-sized document (~20 MB), against a plain pass over
// the same bytes as the baseline.
#include <benchmark/benchmark.h>

#include <string>

#include "core/json/json.hpp"
#include "core/text/utf8.hpp"

using namespace relaydesk;

namespace {

// Built once: 100,000 row objects, each mixing an int, an escaped non-ASCII string, a double, an
// oversized integer and a small array, dumped with a 2-space indent and CR LF breaks.
const std::string& large_document() {
    static const std::string text = [] {
        json::Array rows;
        for (int i = 0; i < 100000; ++i) {
            json::Object row;
            row.emplace_back("id", json::Value(i));
            // "é" takes two UTF-8 bytes and the emoji four, while the quotes and the tab need
            // escapes when dumped.
            row.emplace_back("text", json::Value("row " + std::to_string(i) + " é 😀 \"quoted\"\t"));
            row.emplace_back("weight", json::Value(i * 0.37));
            // At least 22 digits, past the 20-digit range of a 64-bit integer, so the value goes
            // in as a json::Integer digit string.
            row.emplace_back("big", json::Value(json::Integer{"1000000000000000000000" + std::to_string(i)}));
            row.emplace_back("flags", json::Value(json::Array{json::Value(true), json::Value(), json::Value("x")}));
            rows.emplace_back(std::move(row));
        }
        json::DumpOptions options;
        options.indent = 2;
        options.newline = "\r\n";
        return json::dump(json::Value(std::move(rows)), options);
    }();
    return text;
}

// One pass over every byte that only counts code points, the floor that the parse and dump times
// are read against.
void BM_Baseline_CountCodePoints(benchmark::State& state) {
    const std::string& text = large_document();
    for (auto _ : state) benchmark::DoNotOptimize(text::cp_length(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_Parse(benchmark::State& state) {
    const std::string& text = large_document();
    for (auto _ : state) {
        json::ParseResult r = json::parse(text);
        benchmark::DoNotOptimize(r.value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_DumpPretty(benchmark::State& state) {
    const std::string& text = large_document();
    // Parsed once outside the loop, so the loop times only dump; the dereference relies on parse
    // accepting dump's own output.
    const json::Value value = *json::parse(text).value;
    json::DumpOptions options;
    options.indent = 2;
    options.newline = "\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(json::dump(value, options));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Many members with repeated keys: the duplicate-key rule must keep this linear.
void BM_ParseObjectWithDuplicateKeys(benchmark::State& state) {
    std::string text = "{";
    // 200,000 members over 100,000 keys: k5 gets 5 and later 100005, so every key repeats once,
    // and "end" closes the object without a trailing comma.
    for (int i = 0; i < 200000; ++i) text += "\"k" + std::to_string(i % 100000) + "\":" + std::to_string(i) + ",";
    text += "\"end\":0}";
    for (auto _ : state) {
        json::ParseResult r = json::parse(text);
        benchmark::DoNotOptimize(r.value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_Baseline_CountCodePoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DumpPretty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseObjectWithDuplicateKeys)->Unit(benchmark::kMillisecond);
