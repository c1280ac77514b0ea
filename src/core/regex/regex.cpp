/*
 * Wraps PCRE2 behind Regex, Match, MatchScanner and find_all. compile first runs the user's
 * pattern through translate_pattern, then compiles it in UTF mode with LF newlines and invalid-UTF
 * matching and tries the JIT. The result is an immutable Impl shared by copies of the Regex and
 * kept alive by scanners. search and MatchScanner::next both go through run_match, which uses one
 * process-wide match context carrying the runaway limits and retries once on a larger JIT stack.
 * result_of turns PCRE2's return code into a SearchResult. Compile errors are reported as
 * code-point positions in the user's source, using the translator's offset map.
 */
#include "core/regex/regex.hpp"

#include <pcre2.h>

#include <algorithm>

#include "core/text/utf8.hpp"

namespace relaydesk::regex {

namespace {

// Runaway guards. A normal search over a few megabytes of text stays far below these; a
// catastrophic backtrack reaches them within a fraction of a second.
constexpr std::uint32_t MATCH_LIMIT = 5'000'000;
// PCRE2's depth limit on backtracking.
constexpr std::uint32_t DEPTH_LIMIT = 250'000;
// The heap limit is counted in KiB, so this allows 64 MiB.
constexpr std::uint32_t HEAP_LIMIT_KIB = 64 * 1024;
// The retry stack starts at 32 KiB and may grow up to JIT_STACK_MAX.
constexpr std::size_t JIT_STACK_START = 32 * 1024;
constexpr std::size_t JIT_STACK_MAX = 8 * 1024 * 1024;  // reserved, committed as used

// These deleters let unique_ptr release PCRE2 objects through PCRE2's own free functions.
struct CodeDeleter {
    void operator()(pcre2_code* p) const { pcre2_code_free(p); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
};
struct CompileContextDeleter {
    void operator()(pcre2_compile_context* p) const { pcre2_compile_context_free(p); }
};
using CodePtr = std::unique_ptr<pcre2_code, CodeDeleter>;
using MatchDataPtr = std::unique_ptr<pcre2_match_data, MatchDataDeleter>;

// The limits, shared read-only by every search in every thread.
class SharedMatchContext {
public:
    // If creation fails, context_ stays null, and matches then pass a null context.
    SharedMatchContext() : context_(pcre2_match_context_create(nullptr)) {
        if (!context_) return;  // PCRE2's defaults still bound a runaway search
        pcre2_set_match_limit(context_, MATCH_LIMIT);
        pcre2_set_depth_limit(context_, DEPTH_LIMIT);
        pcre2_set_heap_limit(context_, HEAP_LIMIT_KIB);
    }
    ~SharedMatchContext() { pcre2_match_context_free(context_); }
    SharedMatchContext(const SharedMatchContext&) = delete;
    SharedMatchContext& operator=(const SharedMatchContext&) = delete;
    pcre2_match_context* get() const { return context_; }

private:
    pcre2_match_context* context_ = nullptr;
};

// A function-local static, so it is built once on first use even with several threads, and only
// read afterwards.
pcre2_match_context* shared_match_context() {
    static const SharedMatchContext context;
    return context.get();
}

// JIT code runs on 32 KiB of the machine stack unless given a stack of its own. Deeply nested
// matches that run out of it retry once with a larger stack, created on demand, so the common
// search allocates nothing. (Not a thread_local stack: with mingw-w64 a thread_local object
// with a destructor crashed the thread at exit.)
class LargeJitStack {
public:
    // Copying the shared context keeps the same limits on the retry. If the copy or the stack
    // cannot be made, usable() is false.
    LargeJitStack() {
        pcre2_match_context* shared = shared_match_context();
        context_ = shared ? pcre2_match_context_copy(shared) : pcre2_match_context_create(nullptr);
        stack_ = pcre2_jit_stack_create(JIT_STACK_START, JIT_STACK_MAX, nullptr);
        if (context_ && stack_) pcre2_jit_stack_assign(context_, nullptr, stack_);
    }
    ~LargeJitStack() {
        pcre2_jit_stack_free(stack_);
        pcre2_match_context_free(context_);
    }
    LargeJitStack(const LargeJitStack&) = delete;
    LargeJitStack& operator=(const LargeJitStack&) = delete;
    bool usable() const { return context_ && stack_; }
    pcre2_match_context* get() const { return context_; }

private:
    pcre2_match_context* context_ = nullptr;
    pcre2_jit_stack* stack_ = nullptr;
};

// On an unknown code or a message that does not fit, pcre2_get_error_message returns a negative
// value, and the numeric fallback is used.
std::string error_message(int code) {
    PCRE2_UCHAR buffer[256];
    const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (n < 0) return "regular expression error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
}

// Maps a byte offset in the translated pattern back to one in the source (see translate_pattern).
std::size_t source_offset(const TranslatedPattern& t, std::size_t offset) {
    // upper_bound finds the first pair that starts past `offset`, so the pair before it is the
    // last one at or before it. For "a\sb", an offset inside the set maps to 1 (the escape), and
    // offset 1+L maps to 3 + 0 = 3 (the "b"). Offsets before any rewrite map to themselves.
    const auto& map = t.offset_map;
    const auto it = std::upper_bound(map.begin(), map.end(), offset,
                                     [](std::size_t o, const auto& p) { return o < p.first; });
    if (it == map.begin()) return offset;
    const auto index = static_cast<std::size_t>(it - map.begin()) - 1;
    const auto& [out, in] = map[index];
    if (index % 2 == 0) return in;  // inside a rewritten escape: point at the escape
    return in + (offset - out);
}

// `large_stack` keeps a large JIT stack across calls (a scanner's); null means make one if needed.
int run_match(const pcre2_code* code, std::string_view subject, std::size_t start,
              std::uint32_t options, pcre2_match_data* data,
              std::unique_ptr<LargeJitStack>* large_stack = nullptr) {
    const auto match = [&](pcre2_match_context* context) {
        return pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                           start, options, data, context);
    };
    // The first attempt uses the shared context and allocates no stack; only
    // PCRE2_ERROR_JIT_STACKLIMIT leads to the retry.
    const int rc = match(shared_match_context());
    if (rc != PCRE2_ERROR_JIT_STACKLIMIT) return rc;
    std::unique_ptr<LargeJitStack> local;
    // With a caller-owned slot, the large stack outlives this call and serves later ones;
    // otherwise it is freed on return. If it is unusable, the original stack-limit code is
    // returned.
    std::unique_ptr<LargeJitStack>& stack = large_stack ? *large_stack : local;
    if (!stack) stack = std::make_unique<LargeJitStack>();
    return stack->usable() ? match(stack->get()) : rc;
}

Match to_match(pcre2_match_data* data, int rc) {
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
    const std::uint32_t pairs = pcre2_get_ovector_count(data);
    Match m;
    m.begin = ov[0];
    // The end is clamped to at least the begin, so end - begin cannot wrap; the same holds for
    // each group.
    m.end = std::max(ov[0], ov[1]);
    m.groups.resize(pairs);
    for (std::uint32_t g = 0; g < pairs; ++g) {
        // Pairs at or beyond rc, and pairs PCRE2 left unset, stay empty, so group_matched tells
        // "did not take part" apart from an empty capture.
        if (static_cast<int>(g) < rc && ov[2 * g] != PCRE2_UNSET)
            m.groups[g] = std::make_pair(ov[2 * g], std::max(ov[2 * g], ov[2 * g + 1]));
    }
    return m;
}

SearchResult result_of(pcre2_match_data* data, int rc) {
    SearchResult r;
    // A partial result counts as no match.
    if (rc == PCRE2_ERROR_NOMATCH || rc == PCRE2_ERROR_PARTIAL) {
        r.status = SearchStatus::NoMatch;
    } else if (rc < 0) {
        r.status = SearchStatus::Error;
        r.error = error_message(rc);
    } else {
        r.status = SearchStatus::Match;
        // A return code of 0 is treated as though every ovector pair was filled.
        r.match = to_match(data, rc == 0 ? static_cast<int>(pcre2_get_ovector_count(data)) : rc);
    }
    return r;
}

// A start offset inside a well-formed code point moves on to the end of that code point, so
// no match ever begins inside one.
std::size_t align_start(std::string_view subject, std::size_t start) {
    // Walks back over up to three continuation bytes to find a lead. For "é" (C3 A9) with start 1,
    // the lead is at 0 and decoding ends at 2, so the search starts at 2. A stray continuation
    // byte decodes as one byte and leaves start unchanged.
    if (start == 0 || start >= subject.size()) return start;
    std::size_t lead = start;
    while (lead > 0 && start - lead < 3 && (static_cast<unsigned char>(subject[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead == start) return start;
    std::size_t end = lead;
    text::decode_next(subject, end);
    const bool well_formed = end - lead > 1;
    return well_formed && end > start ? end : start;
}

}  // namespace

// Filled once by compile and never changed afterwards; copies of a Regex and live scanners share
// it.
struct Regex::Impl {
    std::string pattern;
    RegexOptions options;
    CodePtr code;
    std::size_t group_count = 0;
    std::vector<std::pair<std::string, std::size_t>> names;  // in name-table order
};

std::string_view Match::group_text(std::string_view subject, std::size_t index) const {
    // Returns an empty view for an unknown index, a group that did not take part, or offsets past
    // the end of `subject`.
    if (index >= groups.size() || !groups[index]) return {};
    const auto [b, e] = *groups[index];
    if (b > subject.size() || e > subject.size()) return {};
    return subject.substr(b, e - b);
}

bool Match::group_matched(std::size_t index) const {
    return index < groups.size() && groups[index].has_value();
}

Regex::Regex(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

CompileResult Regex::compile(std::string_view pattern, RegexOptions options) {
    CompileResult result;
    // Translating first makes \s and \S mean the program's 29 white-space characters rather than
    // PCRE2's own set.
    const TranslatedPattern translated = translate_pattern(pattern);
    std::unique_ptr<pcre2_compile_context, CompileContextDeleter> context(
        pcre2_compile_context_create(nullptr));
    if (!context) {
        result.error = "out of memory";
        return result;
    }
    // Only LF ends a line for "$", "^" in multiline mode, and ".", matching how the parser splits
    // lines.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);

    // ALT_CIRCUMFLEX lets a multiline "^" match after a final newline, NEVER_BACKSLASH_C rejects
    // \C, and MATCH_INVALID_UTF searches subjects holding invalid UTF-8 instead of failing on
    // them.
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_ALT_CIRCUMFLEX | PCRE2_NEVER_BACKSLASH_C |
                          PCRE2_MATCH_INVALID_UTF;
    if (options.ignore_case) flags |= PCRE2_CASELESS;
    if (options.multiline) flags |= PCRE2_MULTILINE;
    if (options.dot_matches_newline) flags |= PCRE2_DOTALL;

    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.pattern.data()),
                               translated.pattern.size(), flags, &error_code, &error_offset,
                               context.get()));
    if (!code) {
        // The error offset is mapped back into the user's text, clamped to its length, and counted
        // in code points: byte 3 of "é(x" is reported as position 2.
        const std::size_t byte = std::min(source_offset(translated, error_offset), pattern.size());
        result.error = error_message(error_code) + " at position " +
                       std::to_string(text::cp_length(pattern.substr(0, byte)));
        return result;
    }
    // JIT is an optimisation only; where it is unavailable the interpreter runs the same code.
    pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);

    auto impl = std::make_shared<Impl>();
    impl->pattern = std::string(pattern);
    impl->options = options;
    std::uint32_t captures = 0;
    pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &captures);
    impl->group_count = captures;
    std::uint32_t name_count = 0, entry_size = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(code.get(), PCRE2_INFO_NAMECOUNT, &name_count);
    pcre2_pattern_info(code.get(), PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
    pcre2_pattern_info(code.get(), PCRE2_INFO_NAMETABLE, &table);
    // Each entry holds a big-endian two-byte group number followed by the NUL-terminated name,
    // padded to entry_size. The bytes 00 02 "year" give ("year", 2).
    for (std::uint32_t i = 0; i < name_count && table; ++i) {
        const PCRE2_SPTR entry = table + static_cast<std::size_t>(i) * entry_size;
        const std::size_t number = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
        impl->names.emplace_back(std::string(reinterpret_cast<const char*>(entry + 2)), number);
    }
    impl->code = std::move(code);
    result.regex = Regex(std::move(impl));
    return result;
}

SearchResult Regex::search(std::string_view subject, std::size_t start) const {
    // A start exactly at the end is allowed, so an empty match there can still be found.
    if (start > subject.size()) {
        return {SearchStatus::Error, {}, "start offset beyond the end of the text"};
    }
    // The match data is created for each call, so concurrent searches on one Regex never share it.
    MatchDataPtr data(pcre2_match_data_create_from_pattern(impl_->code.get(), nullptr));
    if (!data) return {SearchStatus::Error, {}, "out of memory"};
    return result_of(data.get(), run_match(impl_->code.get(), subject, align_start(subject, start),
                                           0, data.get()));
}

bool Regex::matches(std::string_view subject) const {
    SearchResult r = search(subject);
    if (r.status == SearchStatus::Error) throw SearchError(std::move(r.error));
    return r.status == SearchStatus::Match;
}

std::size_t Regex::group_count() const { return impl_->group_count; }

std::optional<std::size_t> Regex::group_index(std::string_view name) const {
    std::optional<std::size_t> found;
    for (const auto& [n, number] : impl_->names) {
        // With duplicate names, the lowest group number wins, whatever order the table lists them
        // in.
        if (n == name && (!found || number < *found)) found = number;
    }
    return found;
}

const std::string& Regex::pattern() const { return impl_->pattern; }
RegexOptions Regex::options() const { return impl_->options; }

struct MatchScanner::State {
    const pcre2_code* code = nullptr;
    // Holds the Impl so that `code` stays valid even if the Regex is destroyed first. The subject
    // is only viewed, so it must outlive the scanner.
    std::shared_ptr<const Regex::Impl> keep_alive;
    std::string_view subject;
    std::size_t position = 0;
    bool last_was_empty = false;
    bool done = false;
    MatchDataPtr data;
    std::unique_ptr<LargeJitStack> large_stack;
};

MatchScanner::MatchScanner(const Regex& regex, std::string_view subject, std::size_t start)
    : state_(std::make_unique<State>()) {
    state_->keep_alive = regex.impl_;
    state_->code = regex.impl_->code.get();
    state_->subject = subject;
    state_->position = align_start(subject, start);
    state_->data.reset(pcre2_match_data_create_from_pattern(state_->code, nullptr));
    // The check uses the original start; align_start leaves an offset past the end unchanged.
    state_->done = start > subject.size();
}

MatchScanner::~MatchScanner() = default;

SearchResult MatchScanner::next() {
    State& s = *state_;
    // Once finished, every call returns a default SearchResult.
    if (s.done) return {};
    if (!s.data) {
        s.done = true;
        return {SearchStatus::Error, {}, "out of memory"};
    }
    for (;;) {
        // After an empty match the next one may start at the same place only if it is not empty.
        const std::uint32_t options = s.last_was_empty ? PCRE2_NOTEMPTY_ATSTART : 0;
        SearchResult r = result_of(
            s.data.get(), run_match(s.code, s.subject, s.position, options, s.data.get(),
                                         &s.large_stack));
        if (r.status != SearchStatus::Match) {
            s.done = true;
            return r;
        }
        const bool empty = r.match.begin == r.match.end;
        // A match is accepted if it ends past the scan position, or ends at it without being a
        // second empty match there.
        if (r.match.end > s.position || (r.match.end == s.position && !(empty && s.last_was_empty))) {
            s.position = r.match.end;
            s.last_was_empty = empty;
            return r;
        }
        // Only \K tricks report a match that ends before the scan position; step over a code
        // point so that the scan still ends.
        if (s.position >= s.subject.size()) {
            s.done = true;
            return {};
        }
        // decode_next moves the position past one code point; the empty-match flag is reset
        // because the position changed.
        text::decode_next(s.subject, s.position);
        s.last_was_empty = false;
    }
}

FindAllResult find_all(const Regex& regex, std::string_view subject) {
    FindAllResult out;
    // The scan starts at offset 0.
    MatchScanner scanner(regex, subject);
    for (;;) {
        SearchResult r = scanner.next();
        if (r.status == SearchStatus::NoMatch) break;
        if (r.status == SearchStatus::Error) {
            // On an error, the matches collected so far stay in `out` alongside the error.
            out.status = SearchStatus::Error;
            out.error = std::move(r.error);
            return out;
        }
        out.matches.push_back(std::move(r.match));
    }
    out.status = out.matches.empty() ? SearchStatus::NoMatch : SearchStatus::Match;
    return out;
}

}  // namespace relaydesk::regex
