#pragma once
// The dangerous-command check: a row is flagged when one of a list of expressions matches at the
// start of one of its lines or right after a shell command separator.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/regex/regex.hpp"

namespace relaydesk::danger {

// Built-in list, used unless the user's pattern file yields patterns (it then replaces the list).
inline constexpr std::array<std::string_view, 13> DEFAULT_DANGER_PATTERNS = {
    R"(rm\s+-rf)",
    R"(mkfs(\.\w+)?\b)",
    R"(dd\s+if=)",
    R"(shutdown\b)",
    R"(reboot\b)",
    R"(format\s+[a-z]:)",
    R"(del\s+/s\b)",
    R"(rd\s+/s\b)",
    R"(remove-item\b.*-recurse)",
    R"(drop\s+(table|database)\b)",
    R"(truncate\s+table\b)",
    R"(git\s+push\s+.*--force)",
    R"(git\s+reset\s+--hard)",
};

// Start of a line, or "&&", "||", ";" or "|", then optional white space: put in front of every
// pattern so that a command merely mentioning a dangerous word further on is not flagged.
inline constexpr std::string_view SEPARATOR = R"((?:^|&&|\|\||;|\|)\s*)";

inline constexpr std::string_view DANGER_PATTERNS_FILE_NAME = "danger_patterns.txt";

// One source pattern and its compiled expression (absent when it does not compile).
struct CompiledDangerPattern {
    std::string source;
    std::optional<regex::Regex> expression;
};
using CompiledDangerPatterns = std::vector<CompiledDangerPattern>;

// Compiles each pattern behind SEPARATOR, case-insensitive, "^" at every line start, "." not
// across LF. Patterns that do not compile are kept with an absent expression.
CompiledDangerPatterns compile_danger_patterns(const std::vector<std::string>& patterns);

// The built-in list, compiled once.
const CompiledDangerPatterns& default_compiled_danger_patterns();

// What the check found: the pattern that decided, and whether it decided by matching or by
// failing to decide (the engine hit a limit on this text). A check that cannot decide says
// "dangerous": a guard that is unsure must not let a row through unasked.
struct DangerFinding {
    std::string pattern;
    bool undecided = false;
    std::string error;  // the engine's message when undecided
};

// The first pattern, in list order, that matches the trimmed text; when none matches but one
// could not decide, the first such pattern, marked undecided; absent when every pattern decided
// "no match" or the text is blank.
std::optional<DangerFinding> check_danger(std::string_view text, const CompiledDangerPatterns& compiled);

// The source text of the pattern check_danger reports (a match, or a pattern that could not
// decide); absent when the text is not dangerous. Absent `patterns` means the built-in list;
// user patterns replace it and are compiled on every call. Never fails: when even the check
// cannot run (out of memory), the text counts as dangerous.
std::optional<std::string> is_dangerous_line(
    std::string_view text, const std::optional<std::vector<std::string>>& patterns = std::nullopt);
std::optional<std::string> is_dangerous_line(std::string_view text,
                                             const CompiledDangerPatterns& compiled);

// `data_dir` joined with "danger_patterns.txt".
std::filesystem::path default_danger_patterns_path(const std::filesystem::path& data_dir);

}  // namespace relaydesk::danger
