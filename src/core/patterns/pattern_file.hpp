#pragma once
// User pattern files ("danger_patterns.txt", "secret_patterns.txt"): UTF-8 text, one regular
// expression per line. Lines are trimmed; blank lines and lines starting with "#" are ignored.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace relaydesk::patterns {

// The patterns of a file's bytes, in file order; absent when the bytes are not valid UTF-8 or
// hold no pattern. Lines break at LF, CR, CR LF, VT, FF, U+001C..U+001E, U+0085, U+2028 and
// U+2029. A leading byte-order mark is dropped so that editors that write one do not turn the
// first line into a pattern that can never match. Never fails.
std::optional<std::vector<std::string>> parse_pattern_lines(std::string_view bytes);

// Reads and parses a pattern file; absent when it is missing, unreadable, undecodable or holds
// no pattern (the caller then uses its built-in list). Never fails.
std::optional<std::vector<std::string>> load_pattern_lines(const std::filesystem::path& path);

// A user pattern file as the danger check and secret masking load it.
struct LoadedPatterns {
    // The user's patterns; absent when the file is missing, undecodable or holds none (the
    // built-in list then applies).
    std::optional<std::vector<std::string>> patterns;
    // The system's reason when the file is there but could not be read (after a brief retry):
    // the built-in list must then not stand in for what the user asked for.
    std::optional<std::string> read_error;
};

// The loader both the danger check and secret masking use for their user files. Never fails.
LoadedPatterns load_custom_patterns(const std::filesystem::path& path);

}  // namespace relaydesk::patterns
