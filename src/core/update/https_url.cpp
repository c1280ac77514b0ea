/*
 * Splits an https address into host, port and path-and-query. It refuses anything that is not
 * https and anything with characters a reader could not see. A redirect is resolved against the
 * current address and then parsed again. The target is returned only when that resolved string
 * itself parses, so every target meets the same rules as parse_https_url.
 */
#include "core/update/https_url.hpp"

#include <algorithm>
#include <charconv>

#include "core/text/unicode.hpp"
#include "core/text/utf8.hpp"

namespace relaydesk::update {
namespace {

constexpr std::string_view SCHEME = "https://";

// White space and control or format characters of any script (a right-to-left override can make an
// address read as another), and bytes that are no UTF-8.
bool has_unsafe_characters(std::string_view s) {
    // Checked first, so decode_next only ever sees well-formed sequences.
    if (!text::is_valid_utf8(s)) return true;
    for (std::size_t pos = 0; pos < s.size();) {
        const char32_t c = text::decode_next(s, pos);
        if (c <= 0x20 || c == 0x7F) return true;
        if (c < 0x80) continue;
        if (text::is_white_space(c)) return true;
        const std::string_view category = text::general_category(c);
        if (category == "Cc" || category == "Cf" || category == "Zs" || category == "Zl" || category == "Zp")
            return true;
    }
    return false;
}

bool starts_with_scheme(std::string_view s) {
    if (s.size() < SCHEME.size()) return false;
    for (std::size_t i = 0; i < SCHEME.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != SCHEME[i]) return false;
    }
    return true;
}

std::string origin_of(const HttpsUrl& url) {
    std::string out(SCHEME);
    out += url.host;
    if (url.port != 443) {
        out += ':';
        out += std::to_string(url.port);
    }
    return out;
}

}  // namespace

std::optional<HttpsUrl> parse_https_url(std::string_view url) {
    if (!starts_with_scheme(url) || has_unsafe_characters(url)) return std::nullopt;
    std::string_view rest = url.substr(SCHEME.size());
    // The fragment is cut first, so a '/', '?' or '@' inside it cannot change the authority or the
    // path.
    if (const std::size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
    const std::size_t path_start = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, path_start);
    std::string path(path_start == std::string_view::npos ? std::string_view{} : rest.substr(path_start));
    // An '@' in the authority means user information, which is refused outright.
    if (authority.find('@') != std::string_view::npos) return std::nullopt;

    HttpsUrl out;
    std::string_view host = authority;
    std::string_view port;
    // A bracketed host keeps its brackets: "[::1]:8443" gives host "[::1]" and port 8443. "[::1]x"
    // and "[::1]:" are absent.
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        const std::string_view after = host.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
            if (port.empty()) return std::nullopt;
        }
        host = host.substr(0, close + 1);
        if (host.size() <= 2) return std::nullopt;
    } else if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
        if (port.empty()) return std::nullopt;
    }
    if (host.empty()) return std::nullopt;
    if (!port.empty()) {
        if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars reports too many digits as out of range, and 0 and values above 65535 are
        // refused as well.
        if (ec != std::errc{} || end != port.data() + port.size() || value == 0 || value > 65535) return std::nullopt;
        out.port = static_cast<std::uint16_t>(value);
    }
    out.host = std::string(host);
    if (path.empty()) path = "/";
    if (path.front() == '?') path.insert(path.begin(), '/');
    out.path_and_query = std::move(path);
    return out;
}

std::optional<std::string> https_redirect_target(std::string_view current, std::string_view location) {
    const auto from = parse_https_url(current);
    if (!from) return std::nullopt;
    // starts_with_scheme matches only https, so an absolute http or other scheme falls through and
    // ends absent; an accepted absolute address is returned as written.
    if (starts_with_scheme(location)) {
        if (!parse_https_url(location)) return std::nullopt;
        return std::string(location);
    }
    // "//host/path" keeps the current scheme, which is https; "/path" stays on this host.
    if (!location.empty() && location.front() == '/') {
        std::string target = location.starts_with("//") ? "https:" + std::string(location)
                                                        : origin_of(*from) + std::string(location);
        if (!parse_https_url(target)) return std::nullopt;
        return target;
    }
    return std::nullopt;
}

}  // namespace relaydesk::update
