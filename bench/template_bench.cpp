// Collecting the {{name}} placeholders of a full tab (100,000 rows), against a plain scan for
// "{{" over the same rows.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/templates/template_variables.hpp"

namespace {

using Rows = std::vector<std::string>;
constexpr std::size_t ROWS = 100000;

// Every tenth row holds two placeholders out of twenty names; the others hold none.
const Rows& rows() {
    static const Rows r = [] {
        Rows out;
        out.reserve(ROWS);
        for (std::size_t n = 0; n < ROWS; ++n) {
            if (n % 10 == 0)
                out.push_back("ssh {{user" + std::to_string(n % 20) + "}}@{{host}} -p 22 # row " + std::to_string(n));
            else
                out.push_back("kubectl get pods --namespace team-" + std::to_string(n) + " -o wide");
        }
        return out;
    }();
    return r;
}

void BM_Baseline_ScanForOpeningBraces(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t found = 0;
        for (const std::string& row : rows())
            for (std::size_t at = row.find("{{"); at != std::string::npos; at = row.find("{{", at + 2)) ++found;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_Baseline_ScanForOpeningBraces)->Unit(benchmark::kMillisecond);

void BM_ExtractTemplateVariables(benchmark::State& state) {
    std::size_t names = 0;
    for (auto _ : state) {
        const auto found = relaydesk::templates::extract_template_variables(rows());
        names = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["names"] = static_cast<double>(names);
}
BENCHMARK(BM_ExtractTemplateVariables)->Unit(benchmark::kMillisecond);

}  // namespace
