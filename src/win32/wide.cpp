/*
 * Converts between UTF-8 and UTF-16 one code point at a time. to_wide splits code points above
 * U+FFFF into surrogate pairs. to_utf8 joins a high unit followed by a low one back into a single
 * code point before encoding it.
 */
#include "win32/wide.hpp"

#include "core/text/utf8.hpp"

namespace relaydesk::win32 {

std::wstring to_wide(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = text::decode_next(utf8, pos);
        // For U+1F600, v is 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the low unit is
        // 0xDC00 + 0x200 = 0xDE00.
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (v & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(cp));
        }
    }
    return out;
}

std::string to_utf8(std::wstring_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = static_cast<char16_t>(utf16[i]);
        // A high unit at the end of the input, or before a non-low unit, stays unpaired.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size()) {
            const char32_t low = static_cast<char16_t>(utf16[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        text::append_utf8(out, c);  // a lone surrogate is written as U+FFFD
    }
    return out;
}

}  // namespace relaydesk::win32
