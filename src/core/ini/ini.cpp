/*
 * Turns INI text into a Document of ordered sections and key/value entries, and writes a Document
 * back out. parse splits the text at any of the three line-end styles. It then walks the lines
 * keeping the index of the current section and of one open entry, whose value grows by lines
 * indented deeper than its key line. close_value stores the joined lines in that entry before any
 * new key or section begins and once more at the end. Document::section and Document::get find
 * names by linear scan: section names exactly, keys without regard to ASCII case.
 */
#include "core/ini/ini.hpp"

#include <unordered_set>

#include "core/text/utf8.hpp"

namespace relaydesk::ini {

// Exact, case-sensitive comparison; the first section with the name is returned, and parse never
// produces two with the same name.
const Section* Document::section(std::string_view name) const noexcept {
    for (const Section& s : sections)
        if (s.name == name) return &s;
    return nullptr;
}

std::optional<std::string_view> Document::get(std::string_view section_name, std::string_view key) const noexcept {
    const Section* s = section(section_name);
    if (s == nullptr) return std::nullopt;
    // Parsed keys are already lower-cased, so the case-insensitive test matters for the caller's
    // key and for entries added in code.
    for (const auto& [k, v] : s->entries)
        if (text::ascii_iequals(k, key)) return std::string_view(v);
    return std::nullopt;
}

namespace {

// A CR LF pair is one line end, and a lone CR or LF is one each, so "a\r\nb\n" gives "a" and "b".
// A final line end adds no empty last line, while "a\n\nb" keeps its empty middle line.
std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            // Skip the LF of a CR LF pair so that it does not end a second, empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// Byte offset of the first non-white-space character (the line's indentation).
std::size_t indent_of(std::string_view line) { return line.size() - text::trim_left(line).size(); }

struct OpenValue {
    Section* section = nullptr;
    std::size_t entry = 0;
    std::vector<std::string> lines;
};

// Joins the lines with LF and trims only trailing white space, so blank lines recorded after the
// last text line vanish: {"a", "", "b", ""} gives "a\n\nb".
std::string join_value(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return std::string(text::trim_right(out));
}

}  // namespace

ParseResult parse(std::string_view text) {
    Document doc;
    // Sections and entries are appended while values are still open: keep indices, not pointers.
    std::optional<std::size_t> current;
    std::unordered_set<std::string> seen_sections;
    std::unordered_set<std::string> seen_keys;  // keys of the current section
    // Entry of the current section whose value may continue; NO_ENTRY when none (a plain index, not an
    // optional: GCC cannot follow an optional through the lambda below and warns it may be unset).
    constexpr std::size_t NO_ENTRY = static_cast<std::size_t>(-1);
    std::size_t open_entry = NO_ENTRY;
    std::vector<std::string> value_lines;
    // Indentation of the line that opened the current entry; a later line continues the value only
    // when indented strictly deeper.
    std::size_t indent_level = 0;

    const auto close_value = [&] {
        if (open_entry != NO_ENTRY && current) doc.sections[*current].entries[open_entry].second = join_value(value_lines);
        open_entry = NO_ENTRY;
        value_lines.clear();
    };

    const auto fail = [&](std::size_t line_no, std::string message) {
        ParseResult r;
        r.error = ParseError{line_no, std::move(message)};
        return r;
    };

    const std::vector<std::string_view> lines = split_lines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const std::string_view value = text::trim(line);
        const bool comment = !value.empty() && (value.front() == '#' || value.front() == ';');
        if (value.empty() || comment) {
            // A blank line may belong to a value that continues below; a comment line never does.
            if (!comment && open_entry != NO_ENTRY) value_lines.emplace_back();
            continue;
        }
        const std::size_t indent = indent_of(line);
        // A deeper line counts as value text even when it looks like a key or a section, and it is
        // stored trimmed, so its own indentation is lost.
        if (open_entry != NO_ENTRY && indent > indent_level) {
            value_lines.emplace_back(value);
            continue;
        }
        // Any other non-blank line ends the open value first, so that entry holds its final text
        // before the next line is read.
        close_value();
        indent_level = indent;

        if (value.front() == '[') {
            // rfind takes the last ']', so a name may itself hold brackets. close > 1 refuses
            // "[]", which, like a "[" with no "]", falls through and is read as a key line.
            const std::size_t close = value.rfind(']');
            if (close != std::string_view::npos && close > 1) {
                std::string name(value.substr(1, close - 1));
                // Section names are compared with case kept, so "[A]" and "[a]" may both appear.
                if (!seen_sections.insert(name).second) return fail(n + 1, "Section [" + name + "] occurs twice");
                doc.sections.push_back(Section{std::move(name), {}});
                current = doc.sections.size() - 1;
                // Keys need only be unique within one section.
                seen_keys.clear();
                continue;
            }
        }
        if (!current) return fail(n + 1, "Line before the first section");

        // The first '=' or ':' splits key from value, so "time: 12:30" keeps "12:30" as its value.
        const std::size_t delim = value.find_first_of("=:");
        if (delim == std::string_view::npos) return fail(n + 1, "Line is neither a section nor a key");
        const std::string_view raw_key = text::trim_right(value.substr(0, delim));
        if (raw_key.empty()) return fail(n + 1, "Key line without a key");
        // Lower-casing before the duplicate check makes "Name" and "name" clash.
        std::string key = text::ascii_lower(raw_key);
        if (!seen_keys.insert(key).second) return fail(n + 1, "Key " + key + " occurs twice");
        Section& section = doc.sections[*current];
        section.entries.emplace_back(std::move(key), std::string());
        open_entry = section.entries.size() - 1;
        // First line of the value; more deeply indented lines that follow are appended until
        // close_value joins them.
        value_lines.assign(1, std::string(text::trim(value.substr(delim + 1))));
    }
    // Stores the value of the last entry when the text ends while that entry is still open.
    close_value();
    ParseResult r;
    r.document = std::move(doc);
    return r;
}

// Keys, names and values are written as stored, without escaping. Each CR LF, CR or LF inside a
// value becomes `newline` plus a tab. Because the key line itself has no indentation, parse reads
// that tabbed line back as a continuation.
std::string write(const Document& doc, std::string_view newline) {
    std::string out;
    for (const Section& section : doc.sections) {
        out += '[';
        out += section.name;
        out += ']';
        out += newline;
        for (const auto& [key, value] : section.entries) {
            out += key;
            out += " = ";
            for (std::size_t i = 0; i < value.size(); ++i) {
                const char c = value[i];
                if (c == '\r' || c == '\n') {
                    // A CR LF pair inside a value is one break, not two.
                    if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
                    out += newline;
                    out += '\t';
                } else {
                    out += c;
                }
            }
            out += newline;
        }
        // parse adds this blank line to the open value as an empty line, and join_value's right
        // trim then drops it.
        out += newline;
    }
    return out;
}

}  // namespace relaydesk::ini
