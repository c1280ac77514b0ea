// Secret masking of 1 MB of text with secrets sprinkled in (a fresh masker each run, so every
// secret is new), against a memchr scan and copy of the same buffer.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "core/masking/secret_masker.hpp"

namespace {

const std::string& text_with_secrets() {
    static const std::string text = [] {
        constexpr std::array<std::string_view, 8> secrets = {
            "sk-ant-api03-Ab_cD-ef0123456789ghijKL",
            "sk-abcdefghij0123456789",
            "AKIAIOSFODNN7EXAMPLE",
            "ghp_0123456789ABCDEFghijklmnopqrstuvwxyz",
            "AIzaSyA-1234567890abcdefghijklmnopq_rst",
            "xoxb-1234567890-abcdef",
            "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_"
            "XgL0n3I9PlFUP0THsR8U",
            "-----BEGIN RSA PRIVATE KEY-----\nMIIEowIBAAKCAQEA7b3BlbnNzaC1rZXk\n-----END RSA "
            "PRIVATE KEY-----"};
        constexpr std::string_view prose =
            "export PATH=/usr/local/bin:$PATH; curl -s https://example.com/api/v1/items?page=2 | "
            "jq .\n"
            "Please summarise the attached log, skipping lines that start with DEBUG or TRACE.\n";
        std::string out;
        out.reserve(1024 * 1024 + 256);
        std::size_t i = 0;
        while (out.size() < 1024 * 1024) {
            out.append(prose);
            if (i % 4 == 0) {
                out.append("key=").append(secrets[(i / 4) % secrets.size()]);
                // A digit makes each occurrence a different secret.
                out.append(std::to_string(i % 10)).append("\n");
            }
            ++i;
        }
        return out;
    }();
    return text;
}

void BM_Baseline_MemchrScanCopy(benchmark::State& state) {
    const std::string& text = text_with_secrets();
    for (auto _ : state) {
        std::string out;
        out.reserve(text.size());
        const char* p = text.data();
        const char* end = p + text.size();
        while (p < end) {
            const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            const char* stop = hit ? static_cast<const char*>(hit) + 1 : end;
            out.append(p, stop);
            p = stop;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Baseline_MemchrScanCopy)->Unit(benchmark::kMillisecond);

void BM_Mask_BuiltInPatterns(benchmark::State& state) {
    const std::string& text = text_with_secrets();
    for (auto _ : state) {
        relaydesk::masking::SecretMasker masker;
        std::string out = masker.mask(text);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Mask_BuiltInPatterns)->Unit(benchmark::kMillisecond);

void BM_Unmask(benchmark::State& state) {
    const std::string& text = text_with_secrets();
    relaydesk::masking::SecretMasker masker;
    const std::string masked = masker.mask(text);
    for (auto _ : state) {
        std::string out = masker.unmask(masked);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * masked.size()));
}
BENCHMARK(BM_Unmask)->Unit(benchmark::kMillisecond);

}  // namespace
