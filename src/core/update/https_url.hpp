#pragma once
// The https addresses the update check may talk to, taken apart for the HTTP client, and the
// rule for following a redirect: only ever to another https address.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace relaydesk::update {

struct HttpsUrl {
    std::string host;           // a name or an IPv4 address; "[...]" kept for IPv6
    std::uint16_t port = 443;
    std::string path_and_query = "/";  // starts with "/"; a fragment is dropped

    friend bool operator==(const HttpsUrl&, const HttpsUrl&) = default;
};

// Absent unless `url` is "https://host[:port][/path][?query][#fragment]" (scheme in any case)
// with a non-empty host, a port of 1..65535, no user name and password, and no white space,
// control or format characters anywhere (in any script; the text must be UTF-8).
std::optional<HttpsUrl> parse_https_url(std::string_view url);

// The address a redirect from `current` to `location` leads to: an absolute https address, or
// a path ("/...") on the same host, or "//host/..." (which keeps https). Absent for anything else (plain http, other schemes,
// relative paths without a leading "/", addresses that do not parse).
std::optional<std::string> https_redirect_target(std::string_view current, std::string_view location);

}  // namespace relaydesk::update
