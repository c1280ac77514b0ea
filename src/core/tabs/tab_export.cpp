/*
 * Writes and reads the two tab export formats: a JSON document with every tab's name, rows and
 * transform, and a plain-text file with one tab's rows. Export builds a json::Value with
 * tabs_to_export_dict and dumps it. Import checks the raw bytes in read_tab_export, then
 * tabs_from_export_dict turns the JSON into exactly TAB_COUNT records, and tabs_from_exported
 * clamps them into fresh TabState values. Text export joins rows with CR LF, and text import turns
 * every line break into LF. Disk access goes through files::read_import_file and
 * files::write_file_atomic.
 */
#include "core/tabs/tab_export.hpp"

#include "core/files/file_io.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// A non-string row is kept through json::text_form instead of being dropped, so the row count of
// the file is preserved.
std::string row_text(const json::Value& v) { return v.is_string() ? v.as_string() : json::text_form(v); }

}  // namespace

json::Value tabs_to_export_dict(std::span<const TabState> tabs) {
    json::Array out;
    out.reserve(tabs.size());
    for (const TabState& tab : tabs) {
        json::Array items(tab.items.begin(), tab.items.end());
        out.emplace_back(json::Object{
            {"name", tab.name},
            {"items", std::move(items)},
            {"transform", tab.transform.to_json()},
        });
    }
    return json::Value(json::Object{{"tabs", std::move(out)}});
}

std::vector<ExportedTab> tabs_from_export_dict(const json::Value& raw) {
    std::vector<ExportedTab> tabs;
    tabs.reserve(TAB_COUNT);
    const json::Value* list = raw.find("tabs");
    if (list != nullptr && list->is_array()) {
        for (const json::Value& element : list->as_array()) {
            // Stops at TAB_COUNT records. The record is emplaced before the object check, so an
            // element that is not an object still takes its slot and later tabs keep their
            // positions.
            if (tabs.size() == TAB_COUNT) break;
            ExportedTab& tab = tabs.emplace_back();
            if (!element.is_object()) continue;
            if (const json::Value* name = element.find("name"); name != nullptr && name->is_string())
                tab.name = name->as_string();
            if (const json::Value* items = element.find("items"); items != nullptr && items->is_array()) {
                tab.items.reserve(items->as_array().size());
                for (const json::Value& item : items->as_array()) tab.items.push_back(row_text(item));
            }
            // A transform that is present but malformed still goes through transform_from_json,
            // which gives the identity for it.
            if (const json::Value* transform = element.find("transform"); transform != nullptr)
                tab.transform = transform_from_json(*transform);
        }
    }
    // Pads with empty default records, so a file with 3 tabs yields those 3 followed by 7 empty
    // ones when TAB_COUNT is 10.
    tabs.resize(TAB_COUNT);
    return tabs;
}

std::string tab_export_bytes(std::span<const TabState> tabs) {
    return json::dump(tabs_to_export_dict(tabs), json::DumpOptions{.indent = 2, .newline = "\r\n", .ensure_ascii = false});
}

TabExportRead read_tab_export(std::string_view bytes) {
    TabExportRead read;
    // Checked before the UTF-8 test, so these bytes are reported as byte_order_mark; read_tab_text
    // strips the mark instead.
    if (bytes.starts_with(UTF8_BOM)) {
        read.error.problem = files::ImportProblem::byte_order_mark;
        return read;
    }
    // The assignment keeps the check's ImportError, and that error is returned as is when it
    // reports a problem.
    if ((read.error = files::check_utf8_text(bytes))) return read;
    const json::ParseResult parsed = json::parse(bytes);
    if (!parsed.ok()) {
        read.error = files::ImportError{files::ImportProblem::not_json, 0, parsed.error.to_string()};
        return read;
    }
    const json::Value* list = parsed.value->find("tabs");
    if (list == nullptr || !list->is_array() || list->as_array().empty()) {
        read.error.problem = files::ImportProblem::not_ours;
        return read;
    }
    // Only the presence of the array was required; its contents are read leniently, so from here
    // the read succeeds.
    read.tabs = tabs_from_export_dict(*parsed.value);
    return read;
}

TabExportRead read_tab_export_file(const std::filesystem::path& path) {
    files::ImportBytes file = files::read_import_file(path);
    // A read failure is returned with no tabs, and the bytes are parsed only when the file could
    // be read.
    if (file.error) return TabExportRead{{}, std::move(file.error)};
    return read_tab_export(file.bytes);
}

void write_tab_export_file(const std::filesystem::path& path, std::span<const TabState> tabs) {
    files::write_file_atomic(path, tab_export_bytes(tabs));
}

std::vector<std::string> clamp_imported_items(std::span<const std::string> items, std::size_t max_items,
                                              std::size_t max_line_chars) {
    std::vector<std::string> kept;
    // The smaller of the row count and max_items; with max_items 0 the result is empty.
    const std::size_t count = std::min(items.size(), max_items);
    kept.reserve(count);
    // The cut counts code points, not bytes, so a multi-byte character is kept whole or left out
    // entirely.
    for (std::size_t n = 0; n < count; ++n) kept.emplace_back(text::cp_prefix(items[n], max_line_chars));
    return kept;
}

std::vector<TabState> tabs_from_exported(std::span<const ExportedTab> exported, std::size_t max_items,
                                         std::size_t max_line_chars) {
    std::vector<TabState> tabs;
    tabs.reserve(exported.size());
    for (const ExportedTab& record : exported) {
        // One fresh TabState per record, in the same order, so tab n comes from record n.
        TabState& tab = tabs.emplace_back();
        tab.items = clamp_imported_items(record.items, max_items, max_line_chars);
        tab.name = record.name;
        tab.transform = record.transform;
    }
    return tabs;
}

std::string proposed_tab_file_name(std::string_view display_name) {
    std::string name;
    name.reserve(display_name.size() + 4);
    // decode_next reads one code point and advances pos past it.
    for (std::size_t pos = 0; pos < display_name.size();) {
        const char32_t c = text::decode_next(display_name, pos);
        // Covers control characters, DEL and nine punctuation marks; e.g. "a/b?" becomes "a_b_".
        const bool reserved = c < 0x20 || c == 0x7F || std::u32string_view(U"<>:\"/\\|?*").find(c) != std::u32string_view::npos;
        text::append_utf8(name, reserved ? U'_' : c);
    }
    // Windows drops trailing dots and spaces from a name; "TAB. " would lose its extension's dot.
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    if (name.empty()) name.push_back('_');  // (an assignment of "_" trips a false -Wrestrict in GCC 12)
    // Device names stay devices whatever the extension ("CON.txt" is the console).
    const std::string lower = text::ascii_lower(name);
    // COM1 to COM9 and LPT1 to LPT9: exactly four characters and a digit from 1 to 9, so "com0"
    // and "com10" are left alone.
    const bool numbered = lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) &&
                          lower[3] >= '1' && lower[3] <= '9';
    // The suffix goes on the name in its original case: "Con" becomes "Con_.txt".
    if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul" || numbered) name += '_';
    return name + ".txt";
}

std::string tab_text_export_bytes(std::span<const std::string> items) {
    std::string bytes;
    for (std::size_t n = 0; n < items.size(); ++n) {
        // The separator goes before every row except the first, so an empty list gives empty bytes
        // and a single row gives just that row.
        if (n > 0) bytes += "\r\n";
        bytes += items[n];
    }
    return bytes;
}

void write_tab_text_file(const std::filesystem::path& path, std::span<const std::string> items) {
    files::write_file_atomic(path, tab_text_export_bytes(items));
}

TabTextRead read_tab_text(std::string_view bytes) {
    TabTextRead read;
    if ((read.error = files::check_utf8_text(bytes))) return read;
    // The mark is stripped only after the whole input has passed the UTF-8 check.
    bytes = files::strip_utf8_bom(bytes);
    read.text.reserve(bytes.size());
    // Copies byte by byte, because CR and LF bytes never occur inside a multi-byte UTF-8 sequence,
    // so characters pass through whole.
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        if (bytes[pos] != '\r') {
            read.text += bytes[pos];
            continue;
        }
        read.text += '\n';
        // Skips the LF of a CR LF pair so the pair yields one break; e.g. "a\r\nb\rc" becomes
        // "a\nb\nc".
        if (pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
    }
    return read;
}

TabTextRead read_tab_text_file(const std::filesystem::path& path) {
    files::ImportBytes file = files::read_import_file(path);
    if (file.error) return TabTextRead{{}, std::move(file.error)};
    return read_tab_text(file.bytes);
}

}  // namespace relaydesk
