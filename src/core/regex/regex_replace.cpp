// Replacement templates and replace-all over a MatchScanner.
#include <string>

#include "core/regex/regex.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::regex {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_octal(char c) { return c >= '0' && c <= '7'; }

// Returns the character for a one-letter escape, or '\0' for any other letter; the caller uses
// that '\0' as false, so no real escape can map to NUL.
char simple_escape(char c) {
    switch (c) {
        case 'a': return '\a';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'v': return '\v';
        case '\\': return '\\';
        default: return '\0';
    }
}

// A group name as patterns spell them: word characters, not starting with a digit.
bool is_group_name(std::string_view name) {
    // Bytes of 0x80 and above pass unchecked, so non-ASCII names are accepted; only ASCII bytes
    // must be letters, digits or "_". The result only chooses which error message a failed name
    // lookup reports.
    if (name.empty() || is_digit(name[0])) return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && c != '_' && !is_digit(c) && !text::is_ascii_letter(c)) return false;
    }
    return true;
}

// Walks the template once, gathering literal text and flushing it as a piece before every group
// reference, so adjacent literals always merge into one piece.
class TemplateParser {
public:
    TemplateParser(const Regex& regex, std::string_view text) : regex_(regex), text_(text) {}

    // Fills `pieces`; returns an error text, empty on success.
    template <typename Pieces>
    std::string parse(Pieces& pieces) {
        std::string literal;
        // clear() after the move returns the moved-from string to a known empty state before it is
        // reused.
        const auto flush = [&] {
            if (!literal.empty()) pieces.push_back({std::move(literal), -1});
            literal.clear();
        };
        const auto add_group = [&](std::size_t group) {
            flush();
            pieces.push_back({std::string(), static_cast<int>(group)});
        };
        std::size_t i = 0;
        while (i < text_.size()) {
            // Text up to the next backslash is copied in one append; the loop only stops at
            // backslashes.
            const std::size_t next_backslash = text_.find('\\', i);
            if (next_backslash == std::string_view::npos) {
                literal.append(text_.substr(i));
                break;
            }
            literal.append(text_.substr(i, next_backslash - i));
            i = next_backslash;
            // A lone final backslash is an error, reported at the backslash itself.
            if (i + 1 >= text_.size()) return error("bad escape (end of pattern)", i);
            const char c = text_[i + 1];
            if (c == 'g') {
                std::size_t group = 0;
                std::string message = named_reference(i, group);
                if (!message.empty()) return message;
                add_group(group);
            } else if (c == '0') {
                // "\0" takes at most two more octal digits: "\012" gives 1*8+2 = 10 (LF), "\0"
                // alone appends NUL, and "\0123" reads "\012" and then the literal "3".
                std::size_t k = i + 2;
                unsigned value = 0;
                while (k < text_.size() && k < i + 4 && is_octal(text_[k])) value = value * 8 + (text_[k++] - '0');
                text::append_utf8(literal, value);
                i = k;
            } else if (is_digit(c)) {
                // Out-of-range digits read as '\0', which is neither a digit nor octal.
                const char d2 = i + 2 < text_.size() ? text_[i + 2] : '\0';
                const char d3 = i + 3 < text_.size() ? text_[i + 3] : '\0';
                // Three octal digits beat a group reference: "\101" is 64+0+1 = 65, "A"; "\400" is
                // 256, above 0377, so it is an error.
                if (is_octal(c) && is_octal(d2) && is_octal(d3)) {
                    const unsigned value = (c - '0') * 64u + (d2 - '0') * 8u + (d3 - '0');
                    if (value > 0377) {
                        return error("octal escape value \\" + std::string(text_.substr(i + 1, 3)) +
                                         " outside of range 0-0o377",
                                     i);
                    }
                    text::append_utf8(literal, value);
                    i += 4;
                } else {
                    // Otherwise one or two decimal digits name a group, and a third digit stays
                    // literal: "\128" is group 12 followed by "8". "\0" never reaches here, so
                    // group 0 is only reachable as \g<0>.
                    std::size_t group = static_cast<std::size_t>(c - '0');
                    std::size_t length = 2;
                    if (is_digit(d2)) {
                        group = group * 10 + static_cast<std::size_t>(d2 - '0');
                        length = 3;
                    }
                    // group_count excludes the whole match, so a number equal to it is still the
                    // last group.
                    if (group > regex_.group_count())
                        return error("invalid group reference " + std::to_string(group), i + 1);
                    add_group(group);
                    i += length;
                }
            } else if (const char e = simple_escape(c)) {
                literal += e;
                i += 2;
            } else if (text::is_ascii_letter(c)) {
                return error(std::string("bad escape \\") + c, i);
            } else {
                // Only the backslash is consumed here; the next pass copies the following
                // character as ordinary text, so "\." yields "\.".
                literal += '\\';  // an escaped non-letter keeps its backslash
                i += 1;
            }
        }
        flush();
        return {};
    }

private:
    // \g<number> or \g<name> starting at `i`.
    std::string named_reference(std::size_t& i, std::size_t& group) {
        // The '<' must follow the "g" directly; a template ending in "\g" reports "missing <".
        const std::size_t open = i + 2;
        if (open >= text_.size() || text_[open] != '<') return error("missing <", open);
        const std::size_t close = text_.find('>', open + 1);
        if (close == std::string_view::npos) return error("missing >, unterminated name", open + 1);
        const std::string_view name = text_.substr(open + 1, close - open - 1);
        if (name.empty()) return error("missing group name", open + 1);
        bool all_digits = true;
        for (const char c : name) all_digits = all_digits && is_digit(c);
        if (all_digits) {
            const std::size_t digits = name.find_first_not_of('0');
            // Leading zeros are ignored, and more than nine significant digits are refused before
            // the loop accumulates the number, so the sum stays small: "\g<00012>" is group 12.
            if (digits != std::string_view::npos && name.size() - digits > 9) {
                return error("invalid group reference " + std::string(name), open + 1);
            }
            group = 0;
            for (const char c : name) group = group * 10 + static_cast<std::size_t>(c - '0');
            if (group > regex_.group_count())
                return error("invalid group reference " + std::to_string(group), open + 1);
        } else if (const auto index = regex_.group_index(name)) {
            group = *index;
        } else if (is_group_name(name)) {
            return error("unknown group name '" + std::string(name) + "'", open + 1);
        } else {
            return error("bad character in group name '" + std::string(name) + "'", open + 1);
        }
        i = close + 1;
        return {};
    }

    std::string error(const std::string& message, std::size_t byte) const {
        // Positions count code points of the template, not bytes: in "é\q" the backslash is at
        // byte 2 but reported at position 1.
        return message + " at position " + std::to_string(text::cp_length(text_.substr(0, byte)));
    }

    const Regex& regex_;
    std::string_view text_;
};

template <typename Replace>
ReplaceResult replace_matches(const Regex& regex, std::string_view subject, Replace&& replace) {
    ReplaceResult result;
    MatchScanner scanner(regex, subject);
    std::size_t copied = 0;
    for (;;) {
        SearchResult r = scanner.next();
        if (r.status == SearchStatus::NoMatch) break;
        // A search error discards everything built so far and returns the whole subject with count
        // 0 and ok false.
        if (r.status == SearchStatus::Error) {
            result.text = std::string(subject);
            result.count = 0;
            result.error = std::move(r.error);
            return result;
        }
        // Appends the gap from the previous match end to this match's start. For "a-b" with "-"
        // replaced by "+": "a" is copied, "+" is appended, copied becomes 2, and the tail adds
        // "b", giving "a+b".
        if (r.match.begin >= copied) result.text.append(subject.substr(copied, r.match.begin - copied));
        replace(r.match, result.text);
        copied = std::max(copied, r.match.end);
        ++result.count;
    }
    result.text.append(subject.substr(std::min(copied, subject.size())));
    result.ok = true;
    return result;
}

}  // namespace

ReplacementTemplate::ParseResult ReplacementTemplate::parse(const Regex& regex,
                                                            std::string_view replacement_template) {
    ParseResult result;
    ReplacementTemplate t;
    // An empty error text means success, and only then is `replacement` set.
    result.error = TemplateParser(regex, replacement_template).parse(t.pieces_);
    if (result.error.empty()) result.replacement = std::move(t);
    return result;
}

void ReplacementTemplate::expand(std::string_view subject, const Match& match,
                                 std::string& out) const {
    for (const Piece& p : pieces_) {
        // group_text yields empty text for a group that did not take part, so such a group expands
        // to nothing.
        if (p.group < 0) out += p.literal;
        else out += match.group_text(subject, static_cast<std::size_t>(p.group));
    }
}

std::string ReplacementTemplate::expand(std::string_view subject, const Match& match) const {
    std::string out;
    expand(subject, match, out);
    return out;
}

ExpandResult expand_template(const Regex& regex, std::string_view subject, const Match& match,
                             std::string_view replacement_template) {
    // The template is parsed again on every call; replace_all parses it only once per subject.
    auto parsed = ReplacementTemplate::parse(regex, replacement_template);
    if (!parsed.replacement) return {false, {}, std::move(parsed.error)};
    return {true, parsed.replacement->expand(subject, match), {}};
}

ReplaceResult replace_all(const Regex& regex, std::string_view subject,
                          std::string_view replacement_template) {
    auto parsed = ReplacementTemplate::parse(regex, replacement_template);
    // An invalid template fails before any search and returns the subject unchanged.
    if (!parsed.replacement) return {false, std::string(subject), 0, std::move(parsed.error)};
    const ReplacementTemplate& t = *parsed.replacement;
    // `t` refers into `parsed`, which lives until replace_matches returns.
    return replace_matches(regex, subject, [&](const Match& m, std::string& out) {
        t.expand(subject, m, out);
    });
}

ReplaceResult replace_all_with(const Regex& regex, std::string_view subject,
                               const MatchReplacer& replacer) {
    return replace_matches(regex, subject, [&](const Match& m, std::string& out) {
        out += replacer(subject, m);
    });
}

}  // namespace relaydesk::regex
