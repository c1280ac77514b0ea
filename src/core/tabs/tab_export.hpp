#pragma once
// Tab export files: all ten tabs as JSON (name, rows, transform; no sent marks or selection)
// and one tab as plain text, one row per line.
#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/import_file.hpp"
#include "core/json/json.hpp"
#include "core/state/app_state.hpp"
#include "core/state/text_transform.hpp"

namespace relaydesk {

inline constexpr std::string_view DEFAULT_TAB_EXPORT_FILE_NAME = "Relaydesk_tabs.json";

// One tab as read from an export file.
struct ExportedTab {
    std::string name;
    std::vector<std::string> items;
    TextTransform transform;

    friend bool operator==(const ExportedTab&, const ExportedTab&) = default;
};

// {"tabs": [{"name", "items", "transform"}, ...]} for the given tabs, in order. An unnamed tab
// is written with an empty name, not its default one.
json::Value tabs_to_export_dict(std::span<const TabState> tabs);

// Exactly TAB_COUNT records from any JSON value; never fails. What cannot be understood gives
// empty tabs, names and rows or identity transforms; elements after the tenth are ignored.
std::vector<ExportedTab> tabs_from_export_dict(const json::Value& raw);

// The export file's bytes: pretty JSON, two-space indent, CR LF, non-ASCII as is, no final break.
std::string tab_export_bytes(std::span<const TabState> tabs);

struct TabExportRead {
    std::vector<ExportedTab> tabs;  // TAB_COUNT records when ok
    files::ImportError error;       // why the file was refused
    bool ok() const noexcept { return !error; }
};

// Reads an export file's bytes; never throws. Bytes that are not UTF-8 text, start with a
// byte-order mark or do not parse as JSON are refused, and so is JSON without a non-empty
// "tabs" array: importing it would only empty every tab. Inside the array anything goes.
TabExportRead read_tab_export(std::string_view bytes);
TabExportRead read_tab_export_file(const std::filesystem::path& path);

// Writes atomically; throws files::FileError.
void write_tab_export_file(const std::filesystem::path& path, std::span<const TabState> tabs);

// At most the first `max_items` rows, each cut to its first `max_line_chars` code points.
std::vector<std::string> clamp_imported_items(std::span<const std::string> items, std::size_t max_items,
                                              std::size_t max_line_chars);

// Fresh tabs from imported records: clamped rows, the record's name and transform, no sent
// marks, selected index 0.
std::vector<TabState> tabs_from_exported(std::span<const ExportedTab> exported, std::size_t max_items,
                                         std::size_t max_line_chars);

// The file name the export dialog proposes for a tab: its display name with the characters
// Windows refuses in file names replaced by "_", and ".txt".
std::string proposed_tab_file_name(std::string_view display_name);

// The one-tab text file: the rows joined by CR LF, no break after the last row.
std::string tab_text_export_bytes(std::span<const std::string> items);
void write_tab_text_file(const std::filesystem::path& path, std::span<const std::string> items);

struct TabTextRead {
    std::string text;          // LF line breaks only
    files::ImportError error;  // why the file was refused
    bool ok() const noexcept { return !error; }
};

// A text file for import into one tab; never throws. Must be UTF-8 text (no zero bytes); a
// leading byte-order mark is dropped (it would otherwise stick, invisible, to the first row);
// CR LF and lone CR become LF.
TabTextRead read_tab_text(std::string_view bytes);
TabTextRead read_tab_text_file(const std::filesystem::path& path);

}  // namespace relaydesk
