#include "core/tabs/tab_export.hpp"

#include <optional>

#include "core/files/file_io.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Byte offset of the first malformed UTF-8 sequence, if any.
std::optional<std::size_t> first_invalid_utf8(std::string_view bytes) {
    if (text::is_valid_utf8(bytes)) return std::nullopt;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t at = pos;
        if (text::decode_next(bytes, pos) == text::REPLACEMENT_CHARACTER && bytes.substr(at, 3) != "\xEF\xBF\xBD")
            return at;
    }
    return bytes.size();
}

std::string not_utf8_error(std::size_t offset) {
    return "The file is not valid UTF-8 text (invalid byte at offset " + std::to_string(offset) + ").";
}

std::string unreadable_error(const std::filesystem::path& path) {
    return "The file could not be read (" + files::path_to_utf8(path) + ").";
}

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
            if (tabs.size() == TAB_COUNT) break;
            ExportedTab& tab = tabs.emplace_back();
            if (!element.is_object()) continue;
            if (const json::Value* name = element.find("name"); name != nullptr && name->is_string())
                tab.name = name->as_string();
            if (const json::Value* items = element.find("items"); items != nullptr && items->is_array()) {
                tab.items.reserve(items->as_array().size());
                for (const json::Value& item : items->as_array()) tab.items.push_back(row_text(item));
            }
            if (const json::Value* transform = element.find("transform"); transform != nullptr)
                tab.transform = transform_from_json(*transform);
        }
    }
    tabs.resize(TAB_COUNT);
    return tabs;
}

std::string tab_export_bytes(std::span<const TabState> tabs) {
    return json::dump(tabs_to_export_dict(tabs), json::DumpOptions{.indent = 2, .newline = "\r\n", .ensure_ascii = false});
}

TabExportRead read_tab_export(std::string_view bytes) {
    TabExportRead read;
    if (const auto bad = first_invalid_utf8(bytes)) {
        read.error = not_utf8_error(*bad);
        return read;
    }
    if (bytes.starts_with(UTF8_BOM)) {
        read.error = "Unexpected UTF-8 byte-order mark at the start of the file: line 1 column 1 (char 0)";
        return read;
    }
    const json::ParseResult parsed = json::parse(bytes);
    if (!parsed.ok()) {
        read.error = parsed.error.to_string();
        return read;
    }
    read.tabs = tabs_from_export_dict(*parsed.value);
    return read;
}

TabExportRead read_tab_export_file(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = files::read_file(path);
    if (!bytes) return TabExportRead{{}, unreadable_error(path)};
    return read_tab_export(*bytes);
}

void write_tab_export_file(const std::filesystem::path& path, std::span<const TabState> tabs) {
    files::write_file_atomic(path, tab_export_bytes(tabs));
}

std::vector<std::string> clamp_imported_items(std::span<const std::string> items, std::size_t max_items,
                                              std::size_t max_line_chars) {
    std::vector<std::string> kept;
    const std::size_t count = std::min(items.size(), max_items);
    kept.reserve(count);
    for (std::size_t n = 0; n < count; ++n) kept.emplace_back(text::cp_prefix(items[n], max_line_chars));
    return kept;
}

std::vector<TabState> tabs_from_exported(std::span<const ExportedTab> exported, std::size_t max_items,
                                         std::size_t max_line_chars) {
    std::vector<TabState> tabs;
    tabs.reserve(exported.size());
    for (const ExportedTab& record : exported) {
        TabState& tab = tabs.emplace_back();
        tab.items = clamp_imported_items(record.items, max_items, max_line_chars);
        tab.name = record.name;
        tab.transform = record.transform;
    }
    return tabs;
}

std::string tab_text_export_bytes(std::span<const std::string> items) {
    std::string bytes;
    for (std::size_t n = 0; n < items.size(); ++n) {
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
    if (const auto bad = first_invalid_utf8(bytes)) {
        read.error = not_utf8_error(*bad);
        return read;
    }
    bytes = files::strip_utf8_bom(bytes);
    read.text.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        if (bytes[pos] != '\r') {
            read.text += bytes[pos];
            continue;
        }
        read.text += '\n';
        if (pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
    }
    return read;
}

TabTextRead read_tab_text_file(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = files::read_file(path);
    if (!bytes) return TabTextRead{{}, unreadable_error(path)};
    return read_tab_text(*bytes);
}

}  // namespace relaydesk
