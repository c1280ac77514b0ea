#pragma once
// Opening an address in the user's default web browser.
#include <string>

namespace relaydesk::win32 {

// True when the shell accepted the address.
bool open_in_browser(const std::string& url);

}  // namespace relaydesk::win32
