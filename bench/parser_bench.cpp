// Clipboard parser against a plain memchr line split of the same 20 MB, 200,000-line text.
// At the end the parser's times are printed as multiples of the baseline's, measured in the same
// run. Goals: clean-ups off within 10x, everything on within 40x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/parsing/clipboard_parser.hpp"

namespace {

// The generator emits exactly this many CR LF lines and sizes them to land near TARGET_BYTES.
constexpr std::size_t LINE_COUNT = 200000;
constexpr std::size_t TARGET_BYTES = 20 * 1000 * 1000;

// A chat-assistant reply as it lands on the Windows clipboard (CR LF line breaks): paragraphs of
// prose with some non-ASCII, numbered and bulleted lists, prompt lines and fenced code blocks.
std::string make_clipboard_text() {
    // Several words are multi-byte UTF-8, so prose lines carry non-ASCII bytes.
    static const std::vector<std::string> words = {
        "the",     "server",  "returns", "a",        "list",    "of",      "files",  "and",
        "you",     "can",     "run",     "command",  "again",   "with",    "--force", "café",
        "naïve",   "“quoted”", "—",      "日本語",   "テキスト", "😀",      "résumé", "Straße",
        "config",  "value",   "which",   "should",   "be",      "checked", "before", "deploy",
    };
    static const std::vector<std::string> code = {
        "for i in range(10):", "    print(i)", "ls -la /var/log", "git commit -m \"fix\"",
        "{ \"key\": [1, 2, 3] }", "\tif (x) { return y; }", "echo $HOME  # comment",
    };
    // Indented, non-ASCII and parenthesis forms are mixed with plain ones for the list-marker
    // clean-up.
    static const std::vector<std::string> markers = {"1. ", "2) ", "- ", "* ", "\u2022 ",
                                                     "  10. ", "\uFF13. "};
    // Fixed seed: every run builds the same bytes, so times and ratios compare across runs.
    std::mt19937 rng(7);
    const auto pick = [&](const std::vector<std::string>& v) -> const std::string& {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
    };
    const auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(rng) < percent;
    };
    // Whole words are appended until the length is reached, so a line can overshoot by one word
    // and its space.
    const auto fill_to = [&](std::string& line, std::size_t length) {
        while (line.size() < length) {
            line += pick(words);
            line += ' ';
        }
    };
    std::string text;
    text.reserve(TARGET_BYTES + TARGET_BYTES / 10);
    std::size_t lines = 0;
    const auto emit = [&](const std::string& line) {
        text += line;
        text += "\r\n";
        ++lines;
    };
    // Line lengths vary around what the remaining lines need on average to reach the target.
    const auto length = [&] {
        // Clamped to 0 once the text passes the target, which leaves mean at its floor of 20.
        const std::size_t left = TARGET_BYTES > text.size() ? TARGET_BYTES - text.size() : 0;
        // At the start 20,000,000 / 200,000 + 20 = 120, so lengths are drawn from 40 to 200; the
        // divisor stays at least 1 because every call happens while lines < LINE_COUNT.
        const std::size_t mean = left / (LINE_COUNT - lines) + 20;
        return std::uniform_int_distribution<std::size_t>(mean / 3, mean * 5 / 3)(rng);
    };
    while (lines < LINE_COUNT) {
        // Kinds 0-7 give a fenced block, 8-19 a blank line, 20-34 a list item, 35-39 a prompt
        // line, and the rest prose.
        const int kind = std::uniform_int_distribution<int>(0, 99)(rng);
        std::string line;
        // A block adds at most 10 lines, so this guard keeps it from passing LINE_COUNT; near the
        // end, kinds 0-7 fall through to a blank line.
        if (kind < 8 && lines + 12 < LINE_COUNT) {  // a fenced block of a few code lines
            // Opening and closing fences are drawn independently, so a "```bash" block may close
            // with "~~~".
            emit(chance(80) ? "```bash" : "~~~");
            const int n = std::uniform_int_distribution<int>(2, 8)(rng);
            for (int i = 0; i < n; ++i) {
                line = pick(code);
                fill_to(line, length() / 2);
                emit(line);
            }
            emit(chance(80) ? "```" : "~~~");
            continue;
        }
        if (kind < 20) {
            // Three in ten breaks are two spaces rather than empty.
            emit(chance(70) ? "" : "  ");  // paragraph break
            continue;
        }
        if (kind < 35) line = pick(markers);
        else if (kind < 40) line = chance(50) ? "$ " : "> ";
        fill_to(line, length());
        emit(line);
    }
    return text;
}

const std::string& clipboard_text() {
    static const std::string text = make_clipboard_text();
    return text;
}

// Copies each line into its own string; the CR stays at the end of each row because only LF is
// split on.
void BM_BaselineMemchrSplit(benchmark::State& state) {
    const std::string& text = clipboard_text();
    for (auto _ : state) {
        std::vector<std::string> rows;
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
            // A final line with no LF runs to the end; p then passes end and the loop stops.
            if (nl == nullptr) nl = end;
            rows.emplace_back(p, nl);
            p = nl + 1;
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// The same split kept as views into the text, with no per-line allocation: the lower bound for
// splitting.
void BM_BaselineMemchrViews(benchmark::State& state) {
    const std::string& text = clipboard_text();
    for (auto _ : state) {
        std::vector<std::string_view> rows;
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (nl == nullptr) nl = end;
            rows.emplace_back(p, static_cast<std::size_t>(nl - p));
            p = nl + 1;
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void run_parse(benchmark::State& state, const relaydesk::ParseOptions& options) {
    const std::string& text = clipboard_text();
    std::size_t rows = 0;
    for (auto _ : state) {
        relaydesk::ParseResult result = relaydesk::parse_clipboard_lines_with_limits(text, options);
        // Kept plus dropped lines, so the parts counter shows the full line count even when limits
        // drop lines.
        rows = result.lines.size() + result.dropped_lines;
        benchmark::DoNotOptimize(result.lines.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["parts"] = static_cast<double>(rows);
}

void BM_ParseCleanupsOff(benchmark::State& state) { run_parse(state, {}); }

void BM_ParseCleanupsOffCaptureLimits(benchmark::State& state) {
    relaydesk::ParseOptions o;
    // Caps the item count and the line length at 5000; dropped lines still count in run_parse's
    // parts.
    o.max_items = 5000;
    o.max_line_chars = 5000;
    run_parse(state, o);
}

void BM_ParseAllCleanups(benchmark::State& state) {
    relaydesk::ParseOptions o;
    // The chained assignment turns all four clean-ups on.
    o.mark_fences = o.strip_list_markers = o.strip_prompt_symbols = o.validate_json = true;
    run_parse(state, o);
}

void BM_ParseAllOnFencesAsItems(benchmark::State& state) {
    relaydesk::ParseOptions o;
    o.mark_fences = o.strip_list_markers = o.strip_prompt_symbols = o.validate_json = true;
    o.fences_as_items = true;
    run_parse(state, o);
}

BENCHMARK(BM_BaselineMemchrSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineMemchrViews)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCleanupsOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCleanupsOffCaptureLimits)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAllCleanups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAllOnFencesAsItems)->Unit(benchmark::kMillisecond);

// Keeps the CPU time per iteration of every run (steadier than wall time on a busy machine) so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Records the times first and then forwards to ConsoleReporter, so the usual table still
    // prints.
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the benchmark; otherwise its single run.
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            // A median replaces any iteration time for the name and marks it, so later single runs
            // cannot replace it.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // All benchmarks here report in milliseconds, so the adjusted times divide into
                // plain ratios.
                times_[name] = run.GetAdjustedCPUTime();
                medians_.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !medians_.count(name)) {
                times_[name] = run.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void print_ratios() const {
        const auto base = times_.find("BM_BaselineMemchrSplit");
        const auto views = times_.find("BM_BaselineMemchrViews");
        // Without the copy baseline no ratio can be formed; a missing views baseline prints 0.00
        // in its column.
        if (base == times_.end()) return;
        const std::string& text = clipboard_text();
        std::printf("\ntext: %zu bytes, %zu lines\n", text.size(),
                    static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
        std::printf("%-36s %14s %14s\n", "benchmark", "x memchr+copy", "x memchr views");
        // std::map orders the rows by name; each baseline shows 1.00 in its own column.
        for (const auto& [name, time] : times_) {
            std::printf("%-36s %14.2f %14.2f\n", name.c_str(), time / base->second,
                        views == times_.end() ? 0.0 : time / views->second);
        }
    }

private:
    // Function name to CPU time per iteration; medians_ holds the names already set from a median.
    std::map<std::string, double> times_;
    std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Unknown flags stop the program before the 20 MB text is built.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Otherwise the first benchmark would time the building of the text.
    clipboard_text();  // generate before timing
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed after all runs, so times_ is complete.
    reporter.print_ratios();
    benchmark::Shutdown();
    return 0;
}
