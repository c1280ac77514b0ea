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
    const std::size_t start = state.find("\"items\": [");
    if (start == std::string::npos) return rows;
    if (state.compare(start, 12, "\"items\": []") == 0) return rows;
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
    return at == std::string::npos ? -1 : std::stoi(state.substr(at + 18));
}

std::vector<int> first_tab_sent(const std::string& state) {
    std::vector<int> marks;
    std::size_t at = state.find("\"sent_indices\": [");
    if (at == std::string::npos) return marks;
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

}  // namespace relaydesk::e2e
