/*
 * Finds {{name}} placeholders in rows of text and either lists their distinct names or substitutes
 * values for them. Both public functions drive the same matcher, find_placeholder, and restart
 * each search at the end of the previous match, so matches never overlap. Names are tested code
 * point by code point through decode_next and is_name_char.
 */
#include "core/templates/template_variables.hpp"

#include <algorithm>
#include <string_view>

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::templates {
namespace {

// Outside ASCII, any letter and any general category beginning with N count, so digits of other
// scripts and numeric symbols are accepted as name characters.
bool is_name_char(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    return text::is_letter(c) || text::general_category(c).starts_with('N');
}

struct Placeholder {
    std::size_t begin = 0;  // at the first "{"
    std::size_t end = 0;    // after the last "}"
    std::string_view name;
};

// Finds the leftmost placeholder starting at or after `from`: "{{", a maximal run of name
// characters (none of which can be "}"), "}}". A failed start moves on by one byte, as a
// left-to-right matcher would.
bool find_placeholder(std::string_view row, std::size_t from, Placeholder& out) {
    // Example: in "{{{a}}" the try at 0 fails because "{" is no name character; the next search
    // starts at 1 and yields begin 1, end 6, name "a".
    for (std::size_t start = row.find("{{", from); start != std::string_view::npos; start = row.find("{{", start + 1)) {
        std::size_t pos = start + 2;
        while (pos < row.size()) {
            std::size_t next = pos;
            if (!is_name_char(text::decode_next(row, next))) break;
            pos = next;
        }
        if (pos > start + 2 && row.substr(pos, 2) == "}}") {
            out = Placeholder{start, pos + 2, row.substr(start + 2, pos - start - 2)};
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> extract_template_variables(std::span<const std::string> items) {
    std::vector<std::string> names;
    for (const std::string& row : items) {
        Placeholder p;
        for (std::size_t from = 0; find_placeholder(row, from, p); from = p.end) {
            // A linear search keeps the names in first-seen order; each repeat costs a scan of the
            // names collected so far.
            if (std::find(names.begin(), names.end(), p.name) == names.end()) names.emplace_back(p.name);
        }
    }
    return names;
}

std::vector<std::string> apply_template_variables(std::span<const std::string> items, const TemplateValues& values) {
    std::vector<std::string> rows;
    rows.reserve(items.size());
    for (const std::string& row : items) {
        std::string out;
        std::size_t copied = 0;
        Placeholder p;
        for (std::size_t from = 0; find_placeholder(row, from, p); from = p.end) {
            const auto value = values.find(p.name);
            // An unknown name leaves copied where it was, so its placeholder text goes out
            // verbatim with the next chunk or the tail. Example: "Hi {{a}} {{b}}" with only a
            // mapped to X gives "Hi X {{b}}".
            if (value == values.end()) continue;
            out.append(row, copied, p.begin - copied);
            out += value->second;
            copied = p.end;
        }
        out.append(row, copied, std::string::npos);
        rows.push_back(std::move(out));
    }
    return rows;
}

}  // namespace relaydesk::templates
