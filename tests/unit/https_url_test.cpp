/*
 * Checks which update addresses the parser accepts and how a redirect's Location value is resolved
 * against the address it came from. Each table row pairs an input with the expected result, where
 * an empty optional means the input is refused. Each loop streams the input after EXPECT_EQ, so a
 * failing row names itself in the test output.
 */
#include "core/update/https_url.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace relaydesk::update {
namespace {

// The accepted rows fix what a parsed address keeps. The scheme matches regardless of case, a
// missing port becomes 443 and a missing path becomes "/". The fragment after '#' is dropped while
// the query stays, and a bracketed IPv6 host keeps its brackets. Refusal covers the whole string:
// another scheme, an empty host, user info, port 0 or 65536, an empty or non-digit port, or a
// space or control byte anywhere in the path.
TEST(HttpsUrl, TakesApartOnlyPlainHttpsAddresses) {
    struct Case {
        std::string url;
        // Comparing optionals with EXPECT_EQ needs HttpsUrl to support equality.
        std::optional<HttpsUrl> parsed;
    };
    const Case cases[] = {
        {"https://relaydesk.app/version.json", HttpsUrl{"relaydesk.app", 443, "/version.json"}},
        {"HTTPS://Example.org", HttpsUrl{"Example.org", 443, "/"}},
        {"https://localhost:8443/v.json?x=1#top", HttpsUrl{"localhost", 8443, "/v.json?x=1"}},
        {"https://host?q", HttpsUrl{"host", 443, "/?q"}},
        {"https://[::1]:9000/a", HttpsUrl{"[::1]", 9000, "/a"}},
        {"http://relaydesk.app/version.json", std::nullopt},
        {"ftp://host/", std::nullopt},
        {"https://", std::nullopt},
        {"https:///path", std::nullopt},
        {"https://user:pw@host/", std::nullopt},
        {"https://host:0/", std::nullopt},
        {"https://host:65536/", std::nullopt},
        {"https://host:/", std::nullopt},
        {"https://host:44x3/", std::nullopt},
        {"https://host/a b", std::nullopt},
        {"https://host/a\r\nX-Injected: 1", std::nullopt},
        {"https://[::1/", std::nullopt},
        {"https://[::1]x/", std::nullopt},
        {"https://host/a\tb", std::nullopt},
        {"https://host/a\x7F", std::nullopt},
        // Beyond ASCII: letters pass; white space, control and format characters (a right-to-left
        // override makes an address read as another) and bytes that are no UTF-8 do not.
        {"https://host/caf\xC3\xA9", HttpsUrl{"host", 443, "/caf\xC3\xA9"}},
        {"https://host/a\xC2\xA0" "b", std::nullopt},      // no-break space
        {"https://host/a\xE2\x80\xA8" "b", std::nullopt},  // line separator
        {"https://host/a\xC2\x85" "b", std::nullopt},      // C1 control (next line)
        {"https://host/\xE2\x80\xAEgpj.exe", std::nullopt},  // right-to-left override
        {"https://host/a\xFF" "b", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_https_url(c.url), c.parsed) << c.url;
}

// An absolute https location passes unchanged. A location starting with "/" keeps the origin's
// host and port, so 8443 survives in the second row, and "//" takes the origin's scheme. Plain
// http in any case, other schemes, a bare relative name, an empty value or a space all give no
// target.
TEST(HttpsUrl, RedirectsLeadOnlyToHttps) {
    const std::string from = "https://updates.example:8443/version.json";
    struct Case {
        std::string location;
        std::optional<std::string> target;
    };
    const Case cases[] = {
        {"https://mirror.example/v.json", "https://mirror.example/v.json"},
        {"/moved/version.json", "https://updates.example:8443/moved/version.json"},
        {"//mirror.example/v.json", "https://mirror.example/v.json"},
        {"http://mirror.example/v.json", std::nullopt},
        {"HTTP://mirror.example/v.json", std::nullopt},
        {"file:///C:/Windows/win.ini", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"moved.json", std::nullopt},
        {"", std::nullopt},
        {"https://mirror.example/a b", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(https_redirect_target(from, c.location), c.target) << c.location;
    EXPECT_EQ(https_redirect_target("https://updates.example/version.json", "/x"), "https://updates.example/x");
    // An origin that is itself http yields no target even for a plain path.
    EXPECT_EQ(https_redirect_target("http://updates.example/", "/x"), std::nullopt);
}

}  // namespace
}  // namespace relaydesk::update
