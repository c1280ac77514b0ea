#include "core/logs/send_log.hpp"

namespace relaydesk::logs {
namespace {

void append_field(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string _escape_csv_formula(std::string_view text) {
    std::string out;
    if (!text.empty() && FORMULA_LEADING_CHARS.find(text.front()) != std::string_view::npos) out += '\'';
    out += text;
    return out;
}

std::string format_send_log_csv(std::span<const SendLogEntry> entries) {
    std::string out = "timestamp,tab,item_index,text,method\n";
    for (const SendLogEntry& e : entries) {
        append_field(out, datetime::format_iso_seconds(e.timestamp));
        out += ',';
        append_field(out, _escape_csv_formula(e.tab_name));
        out += ',';
        out += std::to_string(e.item_index);
        out += ',';
        append_field(out, _escape_csv_formula(e.text));
        out += ',';
        append_field(out, send_method_name(e.method));
        out += '\n';
    }
    return out;
}

}  // namespace relaydesk::logs
