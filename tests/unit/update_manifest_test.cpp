/*
 * Tests reading the downloaded version manifest and deciding whether it announces an update.
 * read_update_manifest accepts only a JSON object whose "version" key, matched case-sensitively,
 * holds a non-empty string. A leading byte order mark and surrounding white space are tolerated.
 * update_page_url is kept only when it passes the https checks shown in the cases, and otherwise
 * the fallback page is used. newer_version then passes a result on only when it is newer than the
 * running version.
 */
#include "core/update/update_manifest.hpp"

#include <gtest/gtest.h>

#include <string>

namespace relaydesk::update {
namespace {

// Fallback page passed to read_update_manifest; every page URL rejected in the cases below comes
// back as this value.
constexpr std::string_view DEFAULT_PAGE = "https://example.invalid/download";

TEST(UpdateManifest, ReadsVersionAndPage) {
    struct Case {
        std::string body;
        std::optional<LatestVersion> latest;
    };
    // A page URL that is not a string, is not lowercase https, holds spaces, control or direction
    // characters, holds credentials or has no host falls back to the default page without failing
    // the manifest. A body that is invalid JSON or invalid UTF-8 fails the manifest as a whole.
    const Case cases[] = {
        {R"({"version": "1.9.3"})", LatestVersion{"1.9.3", std::string(DEFAULT_PAGE)}},
        {R"({"version": "v2.0", "update_page_url": "https://x.example/r"})", LatestVersion{"v2.0", "https://x.example/r"}},
        {R"({"version": "v2.0", "update_page_url": "http://x.example/r"})", LatestVersion{"v2.0", std::string(DEFAULT_PAGE)}},
        {R"({"version": "2", "update_page_url": 5})", LatestVersion{"2", std::string(DEFAULT_PAGE)}},
        {R"({"version": "2", "update_page_url": "HTTPS://x"})", LatestVersion{"2", std::string(DEFAULT_PAGE)}},
        // The page goes to the shell: our own parser must take it as https.
        {R"({"version": "2", "update_page_url": "https://x.example/a b"})", LatestVersion{"2", std::string(DEFAULT_PAGE)}},
        {R"({"version": "2", "update_page_url": "https://x.example/\u0000\r\n"})", LatestVersion{"2", std::string(DEFAULT_PAGE)}},
        {R"({"version": "2", "update_page_url": "https://user:pw@x.example/"})", LatestVersion{"2", std::string(DEFAULT_PAGE)}},
        {R"({"version": "2", "update_page_url": "https://"})", LatestVersion{"2", std::string(DEFAULT_PAGE)}},
        {R"({"version": "2", "update_page_url": "https://x.example/\u202Eexe.txt"})", LatestVersion{"2", std::string(DEFAULT_PAGE)}},
        {R"({"notes": [1, 2], "version": "3.1", "extra": null})", LatestVersion{"3.1", std::string(DEFAULT_PAGE)}},
        {R"({"version": "1", "version": "4"})", LatestVersion{"4", std::string(DEFAULT_PAGE)}},  // last value wins
        {"\xEF\xBB\xBF{\"version\": \"1.0\"}", LatestVersion{"1.0", std::string(DEFAULT_PAGE)}},
        {"  {\"version\": \"1.9.3-beta\"}\r\n", LatestVersion{"1.9.3-beta", std::string(DEFAULT_PAGE)}},
        {R"({"version": ""})", std::nullopt},
        {R"({"version": 193})", std::nullopt},
        {R"({"version": null})", std::nullopt},
        {R"({"Version": "1.0"})", std::nullopt},
        {R"(["1.9.3"])", std::nullopt},
        {R"("1.9.3")", std::nullopt},
        {"<html><body>404 Not Found</body></html>", std::nullopt},
        {"", std::nullopt},
        {R"({"version": "1.0")", std::nullopt},
        {"{\"version\": \"1.\xFF\"}", std::nullopt},  // not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(read_update_manifest(c.body, DEFAULT_PAGE), c.latest) << c.body;
}

TEST(UpdateManifest, DefaultPageIsTheConfiguredOne) {
    // The one-argument overload falls back to the built-in UPDATE_PAGE_URL.
    const auto latest = read_update_manifest(R"({"version": "1.9.3"})");
    ASSERT_TRUE(latest);
    EXPECT_EQ(latest->page_url, UPDATE_PAGE_URL);
    EXPECT_TRUE(UPDATE_PAGE_URL.starts_with("https://"));
    EXPECT_TRUE(VERSION_MANIFEST_URL.starts_with("https://"));
    EXPECT_TRUE(VERSION_MANIFEST_URL.ends_with("/version.json"));
}

TEST(UpdateManifest, ReportsOnlyNewerVersions) {
    const LatestVersion v193{"1.9.3", "https://p"};
    // Only a strictly newer version is reported: an equal or older one, a manifest version that
    // does not parse, an unparsable own version or no manifest at all gives nullopt.
    EXPECT_EQ(newer_version(v193, "1.9.2"), v193);
    EXPECT_EQ(newer_version(v193, "1.9.3"), std::nullopt);
    EXPECT_EQ(newer_version(v193, "2.0"), std::nullopt);
    EXPECT_EQ(newer_version(LatestVersion{"1.9.3-beta", "https://p"}, "1.9.2"), std::nullopt);
    EXPECT_EQ(newer_version(v193, "not-a-version"), std::nullopt);
    EXPECT_EQ(newer_version(std::nullopt, "1.9.2"), std::nullopt);
}

}  // namespace
}  // namespace relaydesk::update
