/*
 * Builds state files for tests as JSON text and reads values back out of the state files the
 * program writes. The writers produce compact single-line JSON. The readers do not parse JSON but
 * search for key markers. They rely on the program's layout: each array item and string value on
 * its own CRLF-terminated line, and a space after each colon. Values read back keep their JSON
 * escapes.
 */
#include "harness/state_files.hpp"

#include <cstdio>

namespace relaydesk::e2e {

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Writes one tab holding rows, the sent indices and the selected index, with active_tab 0; e.g.
// rows {"a"} and sent {0} give {"tabs": [{"items": ["a"], "sent_indices": [0], "selected_index":
// 0}], "active_tab": 0}.
std::string state_with_rows(const std::vector<std::string>& rows, std::vector<int> sent, int selected) {
    std::string items;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i) items += ',';
        items += json_string(rows[i]);
    }
    std::string marks;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        if (i) marks += ',';
        marks += std::to_string(sent[i]);
    }
    return R"({"tabs": [{"items": [)" + items + R"(], "sent_indices": [)" + marks +
           R"(], "selected_index": )" + std::to_string(selected) + R"(}], "active_tab": 0})";
}

std::vector<std::string> first_tab_rows(const std::string& state) {
    std::vector<std::string> rows;
    // Only the first items array is read, which is the first tab's.
    const std::size_t start = state.find("\"items\": [");
    if (start == std::string::npos) return rows;
    // The 12 characters compared are the marker plus a closing bracket, the one-line form of an
    // empty array.
    if (state.compare(start, 12, "\"items\": []") == 0) return rows;
    // Items start on the line after the marker; each line with a quote yields the text between its
    // first and last quote, e.g. "a \"b\"", gives a \"b\". The first line without a quote, the
    // closing bracket, ends the list.
    std::size_t pos = state.find("\r\n", start) + 2;
    for (;;) {
        const std::size_t end = state.find("\r\n", pos);
        const std::string line = state.substr(pos, end - pos);
        const std::size_t q = line.find('"');
        if (q == std::string::npos) break;
        const std::size_t last = line.rfind('"');
        rows.push_back(line.substr(q + 1, last - q - 1));
        pos = end + 2;
    }
    return rows;
}

int first_tab_selected(const std::string& state) {
    const std::size_t at = state.find("\"selected_index\": ");
    // 18 is the marker's length; stoi reads the number after it and stops at the first character
    // that is not part of it.
    return at == std::string::npos ? -1 : std::stoi(state.substr(at + 18));
}

// Works on compact and multi-line arrays alike: it skips to each digit, lets stoi consume the
// number, and stops at the first ].
std::vector<int> first_tab_sent(const std::string& state) {
    std::vector<int> marks;
    std::size_t at = state.find("\"sent_indices\": [");
    if (at == std::string::npos) return marks;
    // 17 is the marker's length, so reading starts just inside the bracket.
    at += 17;
    const std::size_t end = state.find(']', at);
    std::size_t pos = at;
    while (pos < end) {
        while (pos < end && !(state[pos] >= '0' && state[pos] <= '9')) ++pos;
        if (pos >= end) break;
        std::size_t used = 0;
        marks.push_back(std::stoi(state.substr(pos), &used));
        pos += used;
    }
    return marks;
}

// Tab t holds the single row "tab t", for t from 1 to 10, with no sent marks and row 0 selected.
std::string state_with_one_row_per_tab(int active_tab) {
    std::string tabs;
    for (int t = 1; t <= 10; ++t) {
        if (t > 1) tabs += ',';
        tabs += R"({"items": ["tab )" + std::to_string(t) + R"("], "sent_indices": [], "selected_index": 0})";
    }
    return R"({"tabs": [)" + tabs + R"(], "active_tab": )" + std::to_string(active_tab) + "}";
}

namespace {
// The string values of every `"key": "..."` in order (the program writes one per line).
std::vector<std::string> string_values(const std::string& state, const std::string& key) {
    std::vector<std::string> out;
    const std::string marker = "\"" + key + "\": \"";
    // Each search starts one past the last hit, so every occurrence is returned once, in file
    // order.
    for (std::size_t at = state.find(marker); at != std::string::npos; at = state.find(marker, at + 1)) {
        const std::size_t start = at + marker.size();
        const std::size_t end = state.find("\r\n", start);
        // The value runs to the last quote before the line end, which leaves out a trailing comma;
        // with nothing between the quotes it is empty.
        const std::size_t last = state.rfind('"', end);
        out.push_back(last > start ? state.substr(start, last - start) : std::string());
    }
    return out;
}
}  // namespace

std::vector<std::string> tab_names(const std::string& state) { return string_values(state, "name"); }

// One entry per tab, in order; a tab whose array is empty, or whose next line has no quote, gives
// an empty string.
std::vector<std::string> tab_first_rows(const std::string& state) {
    std::vector<std::string> out;
    const std::string marker = "\"items\": [";
    for (std::size_t at = state.find(marker); at != std::string::npos; at = state.find(marker, at + 1)) {
        const std::size_t line = state.find("\r\n", at) + 2;
        const std::size_t q = state.find('"', line);
        const std::size_t end = state.find("\r\n", line);
        if (state.compare(at + marker.size(), 1, "]") == 0 || q > end) {
            out.emplace_back();
            continue;
        }
        const std::size_t last = state.rfind('"', end);
        out.push_back(state.substr(q + 1, last - q - 1));
    }
    return out;
}

int active_tab(const std::string& state) {
    const std::size_t at = state.find("\"active_tab\": ");
    // 14 is the marker's length.
    return at == std::string::npos ? -1 : std::stoi(state.substr(at + 14));
}

std::vector<std::vector<int>> tab_sent_marks(const std::string& state) {
    std::vector<std::vector<int>> out;
    const std::string marker = "\"sent_indices\": [";
    for (std::size_t at = state.find(marker); at != std::string::npos; at = state.find(marker, at + 1))
        out.push_back(first_tab_sent(state.substr(at)));
    return out;
}

}  // namespace relaydesk::e2e
