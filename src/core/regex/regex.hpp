#pragma once
// Regular expressions for the danger check, secret masking, find/replace and templates: a thin
// RAII wrapper over PCRE2 (8-bit code units, UTF + UCP, JIT where available).
//
// Dialect. Perl syntax as PCRE2 implements it, compiled with UTF, UCP, ALT_CIRCUMFLEX,
// NEVER_BACKSLASH_C and MATCH_INVALID_UTF, newline = LF only. What that means for user patterns:
// - \d is the Unicode general category Nd; \w is letters (L*), numbers (N*) and "_" (PCRE2
//   10.42; from 10.43 on PCRE2 adds Mn and Pc); \b is the boundary between \w and non-\w.
// - \s and \S are rewritten before compiling (translate_pattern) into explicit classes of the
//   program's 29 white-space characters, both outside and inside character classes. PCRE2's own
//   \s would miss U+001C..U+001F and U+0085. \h, \v, \p{Xsp} and [[:space:]] keep PCRE2's meaning.
// - "^" and "$" with `multiline` match at every LF (and "^" also after a final LF); "." never
//   matches LF unless `dot_matches_newline`. CR is an ordinary character.
// - \Z matches at the end or before a final LF (Perl); \z is the absolute end.
// - Caseless matching uses simple case folding: "(?i)ß" does not match "SS".
// - \C is refused (it could split a code point). "a{,3}" is the literal text (PCRE2 10.42).
// - Matching a subject that is not valid UTF-8 is safe: malformed bytes match nothing.
// - Runaway patterns stop at a match limit, a depth limit, a heap limit or the end of the JIT
//   stack and report SearchStatus::Error instead of running for minutes. A pattern may lower
//   these limits with (*LIMIT_MATCH=n) and the like, never raise them.
// Offsets in Match are byte offsets into the subject; in a well-formed subject they always fall
// on code-point boundaries.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace relaydesk::regex {

struct RegexOptions {
    bool ignore_case = false;
    bool multiline = false;            // "^" and "$" at every LF
    bool dot_matches_newline = false;
};

struct Match {
    std::size_t begin = 0, end = 0;  // byte offsets of the whole match
    // Index 0 is the whole match; an absent entry is a group that did not take part.
    std::vector<std::optional<std::pair<std::size_t, std::size_t>>> groups;

    // The text of group `index` (empty when it did not take part or does not exist).
    std::string_view group_text(std::string_view subject, std::size_t index) const;
    bool group_matched(std::size_t index) const;
};

enum class SearchStatus { Match, NoMatch, Error };  // Error: match/depth/heap limit or other failure

struct SearchResult {
    SearchStatus status = SearchStatus::NoMatch;
    Match match;
    std::string error;
};

struct CompileResult;

// A search that could not decide (a limit was hit, or memory ran out): neither a match nor the
// absence of one.
class SearchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Regex {
public:
    // Compiles `pattern` (after translate_pattern). Errors carry PCRE2's message and the position
    // in code points of the original pattern, e.g. "missing closing parenthesis at position 9".
    static CompileResult compile(std::string_view pattern, RegexOptions options = {});

    // First match at or after byte offset `start`; text before `start` is still seen by
    // look-behind and \b. A `start` inside a code point means the end of that code point; a
    // `start` beyond the subject is an Error.
    SearchResult search(std::string_view subject, std::size_t start = 0) const;

    // True when the expression is found anywhere in `subject`. A search that ends in an error
    // throws SearchError: a caller that guards something must not read it as "not found".
    bool matches(std::string_view subject) const;

    // Number of capturing groups (not counting the whole match).
    std::size_t group_count() const;
    // Number of the group called `name`; absent when there is none.
    std::optional<std::size_t> group_index(std::string_view name) const;

    const std::string& pattern() const;  // the source text as given
    RegexOptions options() const;

    struct Impl;

private:
    explicit Regex(std::shared_ptr<const Impl> impl);
    // The compiled code is immutable and shared between copies; every search uses its own
    // match data, so one Regex may be searched from several threads at once.
    std::shared_ptr<const Impl> impl_;
    friend class MatchScanner;
};

struct CompileResult {
    std::optional<Regex> regex;
    std::string error;  // empty on success
};

// Successive non-overlapping matches, left to right, like Python's re.finditer: after an empty
// match the next match may start at the same position only if it is not empty, so the scan
// advances by whole code points and never splits UTF-8.
class MatchScanner {
public:
    MatchScanner(const Regex& regex, std::string_view subject, std::size_t start = 0);
    ~MatchScanner();
    MatchScanner(const MatchScanner&) = delete;
    MatchScanner& operator=(const MatchScanner&) = delete;

    // The next match; NoMatch once the subject is exhausted (and on every call after that);
    // Error when a limit is hit, after which the scanner is exhausted too.
    SearchResult next();

private:
    struct State;
    std::unique_ptr<State> state_;
};

struct FindAllResult {
    SearchStatus status = SearchStatus::NoMatch;  // Match when at least one match was found
    std::vector<Match> matches;
    std::string error;
};
FindAllResult find_all(const Regex& regex, std::string_view subject);

// A parsed replacement template. Syntax (Python's re.sub): \1..\99 and \g<number> insert a group
// by number, \g<name> by name; \a \b \f \n \r \t \v \\ are the usual characters; \0 and
// three-digit octal escapes (\101) insert that code point (at most \377); a backslash before any
// other non-letter is kept with the backslash; a backslash before another ASCII letter, a lone
// final backslash, and references to groups that do not exist are errors. A group that did not
// take part in the match expands to nothing.
class ReplacementTemplate {
public:
    struct ParseResult;
    static ParseResult parse(const Regex& regex, std::string_view replacement_template);

    void expand(std::string_view subject, const Match& match, std::string& out) const;
    std::string expand(std::string_view subject, const Match& match) const;

private:
    struct Piece {
        std::string literal;  // used when group < 0
        int group = -1;
    };
    std::vector<Piece> pieces_;
};

struct ReplacementTemplate::ParseResult {
    std::optional<ReplacementTemplate> replacement;
    std::string error;  // e.g. "invalid group reference 9 at position 1"
};

struct ExpandResult {
    bool ok = false;
    std::string text;
    std::string error;
};
// Expands `replacement_template` for one match of `regex` in `subject`.
ExpandResult expand_template(const Regex& regex, std::string_view subject, const Match& match,
                             std::string_view replacement_template);

struct ReplaceResult {
    bool ok = false;
    std::string text;       // the subject with every match replaced (the subject itself when !ok)
    std::size_t count = 0;  // number of replacements
    std::string error;
};
// Replaces every non-overlapping match (same scan as MatchScanner). Fails on an invalid template
// or when a limit is hit.
ReplaceResult replace_all(const Regex& regex, std::string_view subject,
                          std::string_view replacement_template);
// Same scan, with the replacement of each match computed by `replacer`.
using MatchReplacer = std::function<std::string(std::string_view subject, const Match& match)>;
ReplaceResult replace_all_with(const Regex& regex, std::string_view subject,
                               const MatchReplacer& replacer);

// `text` as a pattern that matches exactly that text: every ASCII character other than a letter,
// a digit or "_" is preceded by a backslash; other characters are unchanged.
std::string escape(std::string_view text);

// The rewrite that compile() applies: every \s becomes an explicit class of the 29 white-space
// characters and every \S its complement, inside and outside character classes. Escaped
// backslashes, \Q...\E, comments ((?#...) and, under (?x), "#" to end of line) and verb names
// are left alone. Exposed for tests and diagnostics.
struct TranslatedPattern {
    std::string pattern;
    // (offset in the translated pattern, offset in the source) at every point where the two
    // shift against each other; used to report error positions in the user's own text.
    std::vector<std::pair<std::size_t, std::size_t>> offset_map;
};
TranslatedPattern translate_pattern(std::string_view pattern);

}  // namespace relaydesk::regex
