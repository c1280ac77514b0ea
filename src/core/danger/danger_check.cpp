#include "core/danger/danger_check.hpp"

#include <exception>

#include "core/text/utf8.hpp"

namespace relaydesk::danger {
namespace {

constexpr regex::RegexOptions DANGER_OPTIONS{.ignore_case = true, .multiline = true};

std::optional<regex::Regex> compile_one(std::string_view pattern) {
    // A pattern that is invalid on its own stays invalid, even where the grouping below would
    // happen to balance a stray parenthesis.
    if (!regex::Regex::compile(pattern, DANGER_OPTIONS).regex) return std::nullopt;
    // Grouped so that a top-level alternation ("a|b") stays behind the separator as a whole.
    std::string grouped(SEPARATOR);
    grouped.append("(?:").append(pattern).append(")");
    if (auto compiled = regex::Regex::compile(grouped, DANGER_OPTIONS).regex) return compiled;
    // Grouping can fail where plain concatenation works, e.g. an extended-mode comment that
    // would swallow the closing parenthesis.
    std::string plain(SEPARATOR);
    plain.append(pattern);
    return regex::Regex::compile(plain, DANGER_OPTIONS).regex;
}

}  // namespace

CompiledDangerPatterns compile_danger_patterns(const std::vector<std::string>& patterns) {
    CompiledDangerPatterns compiled;
    compiled.reserve(patterns.size());
    for (const std::string& pattern : patterns) {
        compiled.push_back({pattern, compile_one(pattern)});
    }
    return compiled;
}

const CompiledDangerPatterns& default_compiled_danger_patterns() {
    static const CompiledDangerPatterns compiled =
        compile_danger_patterns({DEFAULT_DANGER_PATTERNS.begin(), DEFAULT_DANGER_PATTERNS.end()});
    return compiled;
}

std::optional<DangerFinding> check_danger(std::string_view text, const CompiledDangerPatterns& compiled) {
    const std::string_view trimmed = text::trim(text);
    if (trimmed.empty()) return std::nullopt;
    std::optional<DangerFinding> undecided;
    for (const CompiledDangerPattern& pattern : compiled) {
        if (!pattern.expression) continue;
        try {
            if (pattern.expression->matches(trimmed)) return DangerFinding{pattern.source, false, {}};
        } catch (const regex::SearchError& e) {
            // A later pattern may still match for sure; that one is the better reason to give.
            if (!undecided) undecided = DangerFinding{pattern.source, true, e.what()};
        }
    }
    return undecided;
}

std::optional<std::string> is_dangerous_line(std::string_view text,
                                             const CompiledDangerPatterns& compiled) {
    std::optional<DangerFinding> found = check_danger(text, compiled);
    if (!found) return std::nullopt;
    return std::move(found->pattern);
}

std::optional<std::string> is_dangerous_line(
    std::string_view text, const std::optional<std::vector<std::string>>& patterns) {
    if (text::is_blank(text)) return std::nullopt;
    try {
        if (!patterns) return is_dangerous_line(text, default_compiled_danger_patterns());
        return is_dangerous_line(text, compile_danger_patterns(*patterns));
    } catch (const std::exception&) {
        // Only allocation can fail here; a check that could not run does not let the row pass.
        return std::string();
    }
}

std::filesystem::path default_danger_patterns_path(const std::filesystem::path& data_dir) {
    return data_dir / DANGER_PATTERNS_FILE_NAME;
}

}  // namespace relaydesk::danger
