#pragma once
// The update manifest: a JSON object naming the newest published version and its page.
#include <optional>
#include <string>
#include <string_view>

namespace relaydesk::update {

// Deployment settings; a build may set them with the matching RELAYDESK_* definitions.
#ifdef RELAYDESK_VERSION_MANIFEST_URL
inline constexpr std::string_view VERSION_MANIFEST_URL = RELAYDESK_VERSION_MANIFEST_URL;
#else
inline constexpr std::string_view VERSION_MANIFEST_URL = "https://relaydesk.app/version.json";
#endif
#ifdef RELAYDESK_UPDATE_PAGE_URL
inline constexpr std::string_view UPDATE_PAGE_URL = RELAYDESK_UPDATE_PAGE_URL;
#else
inline constexpr std::string_view UPDATE_PAGE_URL = "https://relaydesk.app/download";
#endif

inline constexpr int REQUEST_TIMEOUT_SECONDS = 5;

struct LatestVersion {
    std::string version;   // the published tag, as written
    std::string page_url;  // where to send the user

    friend bool operator==(const LatestVersion&, const LatestVersion&) = default;
};

// Reads the manifest body. Absent unless it is UTF-8 JSON (a leading byte-order mark is
// tolerated) whose top level is an object with a non-empty string "version". The page is
// "update_page_url" when that is a string beginning with "https://", otherwise
// `default_page_url`. Never throws.
std::optional<LatestVersion> read_update_manifest(std::string_view body,
                                                  std::string_view default_page_url = UPDATE_PAGE_URL) noexcept;

// The fetched version when it is newer than `current_version`; absent when it is not, when
// nothing was fetched, or when either tag does not parse.
std::optional<LatestVersion> newer_version(const std::optional<LatestVersion>& latest,
                                           std::string_view current_version);

}  // namespace relaydesk::update
