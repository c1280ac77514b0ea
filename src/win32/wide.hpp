#pragma once
// The one pair of conversions between the program's UTF-8 and Windows' UTF-16. Lone
// surrogates coming from outside become U+FFFD.
#include <string>
#include <string_view>

namespace relaydesk::win32 {

std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view utf16);

}  // namespace relaydesk::win32
