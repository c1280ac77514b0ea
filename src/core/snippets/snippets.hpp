#pragma once
// Snippets: named, saved lists of rows, kept in their own file in the data directory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace relaydesk {

inline constexpr std::string_view SNIPPETS_FILE_NAME = "RelaydeskSnippets.json";
inline constexpr std::size_t MAX_SNIPPET_NAME_LENGTH = 60;  // code points, before a "(n)" suffix

struct Snippet {
    std::string name;  // never blank
    std::vector<std::string> items;

    friend bool operator==(const Snippet&, const Snippet&) = default;
};

// `data_dir` joined with SNIPPETS_FILE_NAME.
std::filesystem::path default_snippets_path(const std::filesystem::path& data_dir);

struct LoadedSnippets {
    std::vector<Snippet> snippets;
    // A file existed but held no usable snippet list (not UTF-8, not JSON, no "snippets"
    // array): the caller keeps it aside before the next save replaces it.
    bool unreadable = false;
};

// The snippets in the bytes of a snippets file; never fails. A leading UTF-8 byte-order mark is
// accepted. Elements that are not objects or whose name is missing, not a string or blank are
// skipped; names are kept as stored.
LoadedSnippets snippets_from_bytes(std::string_view bytes);

// Never fails: a missing or unusable file gives an empty list.
LoadedSnippets load_snippets_file(const std::filesystem::path& path);
std::vector<Snippet> load_snippets(const std::filesystem::path& path);

// {"snippets": [{"name", "items"}, ...]}: pretty JSON, two-space indent, CR LF, non-ASCII as
// is, no final line break.
std::string snippets_to_bytes(std::span<const Snippet> snippets);

// Writes atomically, creating the directory; throws files::FileError.
void save_snippets(std::span<const Snippet> snippets, const std::filesystem::path& path);

// The name a user's entry gives: trimmed and cut to MAX_SNIPPET_NAME_LENGTH; nothing when blank.
std::optional<std::string> normalized_snippet_name(std::string_view entered);

// `desired`, or the first of "desired (2)", "desired (3)", ... that matches none of `existing`
// under full Unicode case folding.
std::string unique_snippet_name(std::span<const std::string> existing, std::string_view desired);

// A name as a menu entry or list line shows it: control characters (tabs, line breaks from a
// hand-edited file) become spaces and a very long name is cut with an ellipsis.
std::string snippet_label(std::string_view name);
// The manager's line for a snippet: "Deploy steps (12)".
std::string snippet_manager_line(const Snippet& snippet);

}  // namespace relaydesk
