#pragma once
// One HTTPS GET through WinHTTP, loaded from the system directory. The certificate is verified
// (WinHTTP's default, never switched off); redirects are followed here, one by one, and only to
// https addresses; the body stops at the request's cap.
#include "app/ports/desktop.hpp"

namespace relaydesk::win32 {

HttpsResponse https_get(const HttpsRequest& request) noexcept;

}  // namespace relaydesk::win32
