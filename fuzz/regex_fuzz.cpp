// Any pattern, subject and replacement template: compiling, scanning and replacing never crash,
// and every match lies inside the subject, on code-point boundaries, in order, without overlap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/regex/regex.hpp"
#include "core/text/utf8.hpp"

using namespace relaydesk;

namespace {

// Splits off the text before the next NUL byte.
std::string_view take_part(std::string_view& rest) {
    // Without a NUL the whole rest is the part and rest becomes empty, so missing parts come out
    // empty. For "a\0b" the three calls give "a", "b" and "".
    const std::size_t nul = rest.find('\0');
    const std::string_view part = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    return part;
}

bool on_boundary(std::string_view s, std::size_t offset) {
    // A byte of the form 10xxxxxx continues a code point. Both ends count as boundaries, and the
    // || stops s[offset] from being read at size.
    return offset == 0 || offset == s.size() || (static_cast<unsigned char>(s[offset]) & 0xC0) != 0x80;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t flags = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view pattern = take_part(rest);
    const std::string_view subject = take_part(rest);
    const std::string_view replacement = take_part(rest);

    // Flag bits 1, 2 and 4 set the three options in their declared order.
    const regex::RegexOptions options{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
    const regex::CompileResult compiled = regex::Regex::compile(pattern, options);
    if (!compiled.regex) {
        // A failed compile must say why.
        if (compiled.error.empty()) std::abort();
        return 0;
    }
    const regex::Regex& re = *compiled.regex;
    const bool valid_subject = text::is_valid_utf8(subject);

    const regex::FindAllResult all = regex::find_all(re, subject);
    std::size_t previous_end = 0;
    for (std::size_t i = 0; i < all.matches.size(); ++i) {
        const regex::Match& m = all.matches[i];
        if (m.begin > m.end || m.end > subject.size()) std::abort();
        // A match may begin where the previous one ended, but not before.
        if (i > 0 && m.begin < previous_end) std::abort();
        // Every match has one more group slot than group_count, whether or not the groups took
        // part.
        if (m.groups.size() != re.group_count() + 1) std::abort();
        // Code-point boundaries are only checked when the subject is valid UTF-8.
        if (valid_subject && (!on_boundary(subject, m.begin) || !on_boundary(subject, m.end)))
            std::abort();
        for (const auto& g : m.groups)
            if (g && (g->first > g->second || g->second > subject.size())) std::abort();
        previous_end = m.end;
    }

    const regex::ReplaceResult replaced = regex::replace_all(re, subject, replacement);
    const bool template_ok = regex::ReplacementTemplate::parse(re, replacement).replacement.has_value();
    // The replacement count must equal the match count only when the search did not error and the
    // template parses.
    if (all.status != regex::SearchStatus::Error && template_ok) {
        if (!replaced.ok || replaced.count != all.matches.size()) std::abort();
    }
    // A failed replacement must return the subject unchanged.
    if (!replaced.ok && replaced.text != subject) std::abort();
    return 0;
}
