#include "win32/browser.hpp"

#include <windows.h>

#include <shellapi.h>

#include "win32/wide.hpp"

namespace relaydesk::win32 {

bool open_in_browser(const std::string& url) {
    const std::wstring address = to_wide(url);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

}  // namespace relaydesk::win32
