// translate_pattern and escape: the source-level steps between the user's pattern and PCRE2.
#include <string>
#include <vector>

#include "core/regex/regex.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::regex {

namespace {

// The 29 white-space characters, as class items, and their complement over all code points.
// Neither set has case partners, so caseless matching leaves them as they are.
constexpr std::string_view WHITE_SPACE_ITEMS =
    "\\t-\\r\\x{1c}-\\x{20}\\x{85}\\x{a0}\\x{1680}\\x{2000}-\\x{200a}\\x{2028}\\x{2029}"
    "\\x{202f}\\x{205f}\\x{3000}";
// Each range fills exactly one gap between the items above; for example, \x{21}-\x{84} lies
// between \x{20} and \x{85}. This lets \S inside a bracket class be spelled out as plain items.
constexpr std::string_view NON_WHITE_SPACE_ITEMS =
    "\\x{0}-\\x{8}\\x{e}-\\x{1b}\\x{21}-\\x{84}\\x{86}-\\x{9f}\\x{a1}-\\x{167f}\\x{1681}-\\x{1fff}"
    "\\x{200b}-\\x{2027}\\x{202a}-\\x{202e}\\x{2030}-\\x{205e}\\x{2060}-\\x{2fff}"
    "\\x{3001}-\\x{10ffff}";


// Makes one left-to-right pass that copies the source verbatim, except that \s and \S are replaced
// by explicit sets of the program's white space. To tell whether a backslash, "#" or bracket is
// syntax, it tracks whether it is inside a class and the extended-mode flag of every open group.
class Translator {
public:
    explicit Translator(std::string_view source) : src_(source) {}

    // Moves the output out, so each Translator serves a single run.
    TranslatedPattern run() {
        out_.pattern.reserve(src_.size() + 16);
        while (i_ < src_.size()) {
            if (in_class_) class_step();
            else outside_step();
        }
        return std::move(out_);
    }

private:
    void copy(std::size_t n) {
        // The clamp handles escapes cut off by the end of the pattern: a lone trailing backslash
        // asks for 2 bytes but copies only the 1 that remains.
        n = std::min(n, src_.size() - i_);
        out_.pattern.append(src_.substr(i_, n));
        i_ += n;
    }
    // Reading past the end yields NUL, so lookahead needs no bounds checks; a real NUL byte in the
    // pattern looks the same.
    char at(std::size_t k) const { return k < src_.size() ? src_[k] : '\0'; }
    bool extended() const { return scopes_.back(); }

    void rewrite(std::size_t source_length, std::string_view prefix, std::string_view items,
                 std::string_view suffix) {
        // Records two (output, source) pairs, one before and one after the replacement. For "a\sb"
        // these are (1,1) and (1+L,3), where L is the length of the bracketed set; source_offset
        // relies on this even/odd pairing.
        out_.offset_map.emplace_back(out_.pattern.size(), i_);
        out_.pattern.append(prefix);
        out_.pattern.append(items);
        out_.pattern.append(suffix);
        i_ += source_length;
        out_.offset_map.emplace_back(out_.pattern.size(), i_);
    }

    // \Q...\E: everything up to \E (or the end) is literal.
    void copy_quoted() {
        // The search starts after "\Q"; without a closing "\E" the rest of the pattern is copied
        // as quoted.
        const std::size_t end = src_.find("\\E", i_ + 2);
        copy(end == std::string_view::npos ? src_.size() - i_ : end + 2 - i_);
    }

    // One escape at i_ (a backslash). Returns false when it is \s or \S, which the caller rewrites.
    bool copy_escape() {
        const char next = at(i_ + 1);
        if (next == 'Q') copy_quoted();
        else if (next == 's' || next == 'S') return false;
        else if (next == 'c') copy(3);  // \cX: X is taken literally, even a backslash
        else copy(2);
        return true;
    }

    void outside_step() {
        const char c = src_[i_];
        if (c == '\\') {
            if (!copy_escape()) {
                if (at(i_ + 1) == 's') rewrite(2, "[", WHITE_SPACE_ITEMS, "]");
                else rewrite(2, "[^", WHITE_SPACE_ITEMS, "]");
            }
        } else if (c == '[') {
            open_class();
        } else if (c == '(') {
            open_group();
        } else if (c == ')') {
            // The bottom scope is never popped, so scopes_.back() stays valid even after an
            // unbalanced ")"; PCRE2 reports that error when compiling.
            if (scopes_.size() > 1) scopes_.pop_back();
            copy(1);
        } else if (c == '#' && extended()) {
            const std::size_t end = src_.find('\n', i_);
            copy(end == std::string_view::npos ? src_.size() - i_ : end + 1 - i_);
        } else {
            copy(1);
        }
    }

    void open_class() {
        copy(1);
        // In "[]a]" and "[^]a]", the "]" right after the opening is a member, not the end of the
        // class.
        if (at(i_) == '^') copy(1);
        if (at(i_) == ']') copy(1);  // a leading "]" is a literal
        in_class_ = true;
    }

    void class_step() {
        const char c = src_[i_];
        if (c == '\\') {
            if (!copy_escape()) {
                rewrite(2, "", at(i_ + 1) == 's' ? WHITE_SPACE_ITEMS : NON_WHITE_SPACE_ITEMS, "");
            }
        } else if (c == '[' && (at(i_ + 1) == ':' || at(i_ + 1) == '.' || at(i_ + 1) == '=')) {
            // A POSIX item such as [:alpha:] runs to the same punctuation followed by "]".
            const char term[] = {at(i_ + 1), ']', '\0'};
            // The POSIX item is taken only if its terminator comes before any "]" or backslash
            // found after it. For "[[:alpha:]]" the ":]" precedes the first "]", so "[:alpha:]" is
            // copied whole. Otherwise only the "[" is copied, as a class member.
            const std::size_t end = src_.find(term, i_ + 2);
            const std::size_t stop = src_.find_first_of("]\\", i_ + 2);
            if (end != std::string_view::npos && (stop == std::string_view::npos || stop > end))
                copy(end + 2 - i_);
            else copy(1);
        } else if (c == ']') {
            in_class_ = false;
            copy(1);
        } else {
            copy(1);
        }
    }

    void open_group() {
        const char next = at(i_ + 1);
        // Here "(*" starts either an alpha assertion or a verb. An assertion such as "(*pla:"
        // (lowercase first letter, then a colon) opens a group that inherits the mode. Anything
        // else, such as "(*UTF)" or "(*MARK:x)", is copied through its ")".
        if (next == '*') {
            std::size_t k = i_ + 2;
            while (k < src_.size() && (text::is_ascii_letter(src_[k]) || src_[k] == '_')) ++k;
            const bool alpha_assertion = k > i_ + 2 && src_[i_ + 2] >= 'a' &&
                                         src_[i_ + 2] <= 'z' && at(k) == ':';
            if (alpha_assertion) {
                scopes_.push_back(extended());
                copy(k + 1 - i_);
            } else {
                copy_through(')');  // a verb, whose name may hold any character
            }
            return;
        }
        if (next != '?') {
            // A plain group inherits the enclosing extended flag.
            scopes_.push_back(extended());
            copy(1);
            return;
        }
        const char kind = at(i_ + 2);
        if (kind == '#') {
            copy_through(')');
            return;
        }
        if (kind == 'C') {
            copy_callout();
            return;
        }
        // Option setting: (?flags) changes the current scope, (?flags:...) opens a new one.
        std::size_t k = i_ + 2;
        // Scans the flag letters: "^" clears extended mode, "-" makes any later letter unset its
        // flag, and "x" sets or clears extended mode. So "(?x-i)" sets it, "(?-x)" and "(?^)"
        // clear it, and other letters are passed over.
        bool extended_now = extended();
        bool negate = false;
        while (k < src_.size()) {
            const char f = src_[k];
            if (f == '^') {
                extended_now = false;
                negate = false;
            } else if (f == '-') {
                negate = true;
            } else if (f == 'x') {
                extended_now = !negate;
            } else if (!text::is_ascii_letter(f)) {
                break;
            }
            ++k;
        }
        const char end = at(k);
        // When "(?flags)" stands alone, the change lives in the current group's entry, so it ends
        // at that group's ")". The empty "(?)" fails the k > i_ + 2 test and falls to the last
        // branch.
        if (end == ')' && k > i_ + 2) {
            scopes_.back() = extended_now;
            copy(k + 1 - i_);
        } else if (end == ':') {
            scopes_.push_back(extended_now);
            copy(k + 1 - i_);
        } else {
            // Other "(?" forms, such as lookarounds and named groups, push the enclosing mode and
            // copy only "(?"; later steps handle the rest.
            scopes_.push_back(extended());
            copy(2);
        }
    }

    void copy_through(char terminator) {
        const std::size_t end = src_.find(terminator, i_);
        copy(end == std::string_view::npos ? src_.size() - i_ : end + 1 - i_);
    }

    // (?C"text") and its other delimiters; a doubled delimiter stands for itself.
    void copy_callout() {
        const char open = at(i_ + 3);
        const char close = open == '{' ? '}' : open;
        // A delimiter outside this list, as in the numeric "(?C1)", makes the callout be copied
        // through the first ")".
        if (std::string_view("`'\"^%#${").find(open) == std::string_view::npos || open == '\0') {
            copy_through(')');
            return;
        }
        std::size_t k = i_ + 4;
        while (k < src_.size()) {
            if (src_[k] == close) {
                // A doubled closing delimiter, as in (?C'it''s'), is a literal character, so the
                // scan skips both bytes and continues looking for the real close.
                if (at(k + 1) == close) {
                    k += 2;
                    continue;
                }
                break;
            }
            ++k;
        }
        // After the string, everything through the next ")" belongs to the callout.
        const std::size_t end = src_.find(')', std::min(k, src_.size()));
        copy(end == std::string_view::npos ? src_.size() - i_ : end + 1 - i_);
    }

    std::string_view src_;
    std::size_t i_ = 0;
    bool in_class_ = false;
    // Starts with the top-level entry, which is never popped.
    std::vector<bool> scopes_{false};  // extended mode of each open group
    TranslatedPattern out_;
};

}  // namespace

TranslatedPattern translate_pattern(std::string_view pattern) { return Translator(pattern).run(); }

// Every ASCII byte except letters, digits and "_" gets a backslash, so "a.b" becomes "a\.b". Bytes
// 0x80 and above pass unchanged, keeping UTF-8 sequences intact; this is why the output needs at
// most twice the input size.
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = u >= 0x80 || c == '_' || (c >= '0' && c <= '9') || text::is_ascii_letter(c);
        if (!plain) out += '\\';
        out += c;
    }
    return out;
}

}  // namespace relaydesk::regex
