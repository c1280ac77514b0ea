/*
 * Opens an address through the shell's "open" verb, which sends a web address to the default
 * browser.
 */
#include "win32/network.hpp"

#include <windows.h>

#include <shellapi.h>

#include "win32/wide.hpp"

namespace relaydesk::win32 {

bool Win32Network::open_url(const std::string& url) {
    const std::wstring address = to_wide(url);
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecuteW returns a value above 32 on success; 32 or less is an error code.
    return result > 32;
}

}  // namespace relaydesk::win32
