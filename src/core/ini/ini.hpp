#pragma once
// INI text: sections in brackets, "key = value" or "key: value", keys without regard to case,
// whole-line "#"/";" comments, indented continuation lines, no interpolation. A line before the
// first section, a repeated section or a repeated key in a section makes the text unparsable.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace relaydesk::ini {

struct Section {
    std::string name;                                         // case kept
    std::vector<std::pair<std::string, std::string>> entries;  // key lower-cased, value trimmed
};

struct Document {
    std::vector<Section> sections;

    const Section* section(std::string_view name) const noexcept;
    // The value of `key` in `section`, compared without regard to ASCII case; absent when the
    // section or key is missing.
    std::optional<std::string_view> get(std::string_view section, std::string_view key) const noexcept;
};

struct ParseError {
    std::size_t line = 0;  // 1-based
    std::string message;
};

struct ParseResult {
    std::optional<Document> document;
    ParseError error;
    bool ok() const noexcept { return document.has_value(); }
};

// Parses UTF-8 INI text (LF, CR LF or CR line ends). Continuation lines join with LF.
ParseResult parse(std::string_view text);

// Writes sections in order: "[name]", one "key = value" line each, then an empty line; every
// line ends with `newline`. Line breaks inside a value become a continuation line (a break
// followed by a tab), so a value can never start a new key or section.
std::string write(const Document& doc, std::string_view newline = "\r\n");

}  // namespace relaydesk::ini
