// The parser matches its three line patterns by hand for speed. These tests hold the hand-written
// matchers against the patterns themselves, run by PCRE2 with the program's white-space class, on
// many generated lines.
#include <gtest/gtest.h>
#include <pcre2.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/parsing/code_fences.hpp"
#include "core/parsing/line_cleanup.hpp"

namespace relaydesk {
namespace {

// \s as the program's 29 white-space characters; \d under UCP is already general category Nd.
std::string with_white_space_class(std::string_view pattern) {
    static constexpr std::string_view WS =
        "[\\t-\\r\\x{1c}-\\x{20}\\x{85}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}"
        "\\x{202f}\\x{205f}\\x{3000}]";
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.substr(i, 2) == "\\s") {
            out += WS;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

class Pcre2Pattern {
public:
    explicit Pcre2Pattern(std::string_view pattern) {
        const std::string translated = with_white_space_class(pattern);
        std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
            pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
        pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
        int error = 0;
        PCRE2_SIZE offset = 0;
        code_.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.data()),
                                  translated.size(), PCRE2_UTF | PCRE2_UCP, &error, &offset,
                                  context.get()));
        data_.reset(pcre2_match_data_create(4, nullptr));
    }
    bool ok() const { return code_ != nullptr; }

    // Byte ranges of the whole match and the groups; absent when there is no match.
    std::optional<std::vector<std::pair<std::size_t, std::size_t>>> match(std::string_view s) {
        const int rc = pcre2_match(code_.get(), reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(),
                                   0, 0, data_.get(), nullptr);
        if (rc < 0) return std::nullopt;
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data_.get());
        std::vector<std::pair<std::size_t, std::size_t>> groups;
        for (int i = 0; i < rc; ++i) groups.emplace_back(ov[2 * i], ov[2 * i + 1]);
        return groups;
    }

private:
    std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code_{nullptr, pcre2_code_free};
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data_{
        nullptr, pcre2_match_data_free};
};

// Lines built from pieces that matter to the patterns, white space and digits of several kinds
// among them. (Digits only from the Unicode versions that PCRE2 and our tables share.)
std::vector<std::string> generated_lines(std::size_t count) {
    static const std::vector<std::string> pieces = {
        " ", "\t", "\r", "\x1c", "\x1f", "\v", "\u3000", "\u0085", "\u00a0", "\u2028", "\u202f",
        "\u2009", "1", "0", "9", "\uFF11", "\u0663", "\u09EA", "\U0001D7D8", "\u00b9", "\u2163",
        ".", ")", "(", "-", "*", "\u2022", "\u2023", "+", "$", ">", "#", "`", "``", "```", "~",
        "~~~", "a", "x y", "\U0001F600", "\u200b", "\u00e9",
    };
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::size_t> length(0, 7);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        std::string line;
        for (std::size_t n = length(rng); n > 0; --n) line += pieces[pick(rng)];
        lines.push_back(std::move(line));
    }
    return lines;
}

TEST(ParserLinePatternsTest, PrefixMatchersAgreeWithTheirPatterns) {
    struct Matcher {
        std::string_view pattern;
        std::size_t (*length)(std::string_view) noexcept;
    };
    for (const Matcher& m : {Matcher{LIST_MARKER_RE, list_marker_length},
                             Matcher{PROMPT_SYMBOL_RE, prompt_symbol_length}}) {
        SCOPED_TRACE(m.pattern);
        Pcre2Pattern re(m.pattern);
        ASSERT_TRUE(re.ok());
        std::size_t matched = 0;
        for (const std::string& line : generated_lines(60000)) {
            const auto groups = re.match(line);
            const std::size_t expected = groups ? (*groups)[0].second : 0;
            ASSERT_EQ(m.length(line), expected) << testing::PrintToString(line);
            matched += expected != 0;
        }
        EXPECT_GT(matched, 300u);  // the generator reaches the interesting lines
    }
}

TEST(ParserLinePatternsTest, FenceMatcherAgreesWithItsPattern) {
    Pcre2Pattern re(FENCE_LINE_RE);
    ASSERT_TRUE(re.ok());
    std::size_t matched = 0;
    for (const std::string& line : generated_lines(60000)) {
        SCOPED_TRACE(testing::PrintToString(line));
        const auto groups = re.match(line);
        const std::optional<FenceRun> run = match_fence_line(line);
        ASSERT_EQ(run.has_value(), groups.has_value());
        if (!run) continue;
        ++matched;
        ASSERT_EQ(groups->size(), 3u);
        const auto [run_begin, run_end] = (*groups)[1];
        EXPECT_EQ(run->ch, line[run_begin]);
        EXPECT_EQ(run->length, run_end - run_begin);
        EXPECT_EQ(run->rest, std::string_view(line).substr((*groups)[2].first));
    }
    EXPECT_GT(matched, 300u);
}

}  // namespace
}  // namespace relaydesk
