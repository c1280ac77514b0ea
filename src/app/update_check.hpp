#pragma once
// Fetching the update manifest through the Network port. Runs on the update-check worker: it
// reads no settings and touches no application state.
#include <optional>
#include <string>
#include <string_view>

#include "app/ports/network.hpp"
#include "core/update/update_manifest.hpp"

namespace relaydesk {

// Where the manifest and the default update page live. Fixed when the program is built; only a
// test build takes other addresses.
struct UpdateEndpoints {
    std::string manifest_url{update::VERSION_MANIFEST_URL};
    std::string page_url{update::UPDATE_PAGE_URL};
};

inline constexpr std::string_view UPDATE_CHECK_THREAD_NAME = "trelly-update-check";
inline constexpr std::string_view UPDATE_CHECK_USER_AGENT = "Relaydesk-update-check";
// A manifest is a few hundred bytes; anything much larger is not one.
inline constexpr std::size_t UPDATE_MANIFEST_MAX_BYTES = 64 * 1024;

// The request the check sends: GET with "Accept" and "User-Agent", 5 s time-outs, the body cap.
HttpsRequest update_manifest_request(const UpdateEndpoints& endpoints);

// The published version, or absent on any failure (no answer, a status other than 200, a body
// that is no manifest). Never throws.
std::optional<update::LatestVersion> fetch_latest_version(Network& network, const UpdateEndpoints& endpoints) noexcept;

// The published version when it is newer than `current_version`, otherwise absent.
std::optional<update::LatestVersion> check_for_update(Network& network, const UpdateEndpoints& endpoints,
                                                      std::string_view current_version) noexcept;

}  // namespace relaydesk
