// Secret masking: masking two rows with one masker and unmasking each must give the rows back,
// with the built-in shapes or with user patterns taken from the input.
//
// Input layout: byte 0 chooses the mode (odd: user patterns); with user patterns, the bytes up
// to the first NUL are a pattern file. The rest is two rows separated by a NUL. Bytes 0x01-0x08
// and 0x0E-0x12 in the rows stand for fragments of secrets, so that the fuzzer reaches the
// shapes quickly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/masking/secret_masker.hpp"
#include "core/patterns/pattern_file.hpp"

namespace {

std::string expand_fragments(std::string_view raw) {
    static constexpr std::array<std::string_view, 13> fragments = {
        "sk-ant-",
        "sk-",
        "AKIA",
        "ghp_",
        "github_pat_",
        "AIza",
        "xoxb-",
        "eyJ",
        "-----BEGIN RSA PRIVATE KEY-----",
        "-----END PRIVATE KEY-----",
        "AAAAAAAAAAAAAAAAAAAA",
        "[MASKED-",
        "0123456789"};
    std::string out;
    for (const char c : raw) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x01 && b <= 0x08) {
            out.append(fragments[b - 0x01]);
        } else if (b >= 0x0E && b <= 0x12) {
            out.append(fragments[8 + (b - 0x0E)]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// A row that already holds a placeholder's shape cannot round-trip: unmask cannot tell it
// from one the masker issued.
bool holds_placeholder_shape(std::string_view s) {
    std::size_t pos = 0;
    while ((pos = s.find(relaydesk::masking::MASK_PREFIX, pos)) != std::string_view::npos) {
        std::size_t stop = pos + relaydesk::masking::MASK_PREFIX.size();
        const std::size_t digits = stop;
        while (stop < s.size() && s[stop] >= '0' && s[stop] <= '9') ++stop;
        if (stop > digits && stop < s.size() && s[stop] == ']') return true;
        pos = digits;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::optional<std::vector<std::string>> patterns;
    if (data[0] & 1) {
        const std::size_t nul = input.find('\0');
        if (nul == std::string_view::npos) return 0;
        patterns = relaydesk::patterns::parse_pattern_lines(input.substr(0, nul));
        if (!patterns) return 0;
        input.remove_prefix(nul + 1);
    }
    const std::size_t split = input.find('\0');
    const std::string first = expand_fragments(input.substr(0, split));
    const std::string second =
        split == std::string_view::npos ? std::string() : expand_fragments(input.substr(split + 1));

    relaydesk::masking::SecretMasker masker(patterns);
    std::string masked_first, masked_second;
    try {
        masked_first = masker.mask(first);
    } catch (const relaydesk::masking::MaskingError&) {
        // A user pattern that hit the engine's limits: the call leaves no placeholder behind.
        if (!masker.mapping().empty()) std::abort();
        return 0;
    }
    const auto held_after_first = masker.mapping();
    try {
        masked_second = masker.mask(second);
    } catch (const relaydesk::masking::MaskingError&) {
        if (masker.mapping() != held_after_first) std::abort();
        return 0;
    }

    // Placeholders are numbered 1..n in order and no two hold the same secret.
    std::set<std::string> secrets;
    for (std::size_t i = 0; i < masker.mapping().size(); ++i) {
        const auto& [placeholder, secret] = masker.mapping()[i];
        if (placeholder != "[MASKED-" + std::to_string(i + 1) + "]") std::abort();
        if (secret.empty() || !secrets.insert(secret).second) std::abort();
    }
    if (!holds_placeholder_shape(first) && !holds_placeholder_shape(second)) {
        if (masker.unmask(masked_first) != first) std::abort();
        if (masker.unmask(masked_second) != second) std::abort();
    }
    const std::size_t held = masker.mapping().size();
    if (masker.clear() != held || !masker.mapping().empty()) std::abort();
    return 0;
}
