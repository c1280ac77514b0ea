#pragma once
// The Network port on Windows, one class over three files: https_client.cpp (one GET through
// WinHTTP, loaded from the system directory; the certificate is verified, WinHTTP's default,
// never switched off; redirects are followed here, one by one, and only to https addresses; the
// body stops at the request's cap), browser.cpp (the user's default browser through the shell)
// and background_thread.cpp (short-lived named worker threads that never hold the process back
// at exit).
#include <functional>
#include <string>

#include "app/ports/network.hpp"

namespace relaydesk::win32 {

class Win32Network final : public Network {
public:
    HttpsResponse https_get(const HttpsRequest& request) noexcept override;
    // True when the shell accepted the address.
    bool open_url(const std::string& url) override;
    // Starts `work` on a detached thread named `thread_name` (shown by debuggers). A failure to
    // start runs nothing; an exception inside `work` ends only the thread.
    void run_in_background(const std::string& thread_name, std::function<void()> work) override;
};

}  // namespace relaydesk::win32
