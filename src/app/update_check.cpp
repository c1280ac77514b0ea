/*
 * Builds the manifest request, sends it through the Network port, reads the reply into a version
 * and compares that version with the running one. Every failure, whether thrown or returned, ends
 * as absent.
 */
#include "app/update_check.hpp"

namespace relaydesk {

HttpsRequest update_manifest_request(const UpdateEndpoints& endpoints) {
    HttpsRequest request;
    request.url = endpoints.manifest_url;
    request.headers = {{"Accept", "application/json"}, {"User-Agent", std::string(UPDATE_CHECK_USER_AGENT)}};
    // The constant is in seconds and the request field is in milliseconds.
    request.timeout_ms = update::REQUEST_TIMEOUT_SECONDS * 1000;
    request.max_body_bytes = UPDATE_MANIFEST_MAX_BYTES;
    return request;
}

std::optional<update::LatestVersion> fetch_latest_version(Network& network, const UpdateEndpoints& endpoints) noexcept {
    try {
        const HttpsResponse response = network.https_get(update_manifest_request(endpoints));
        // A transport failure or any status outside 200 to 299 gives absent before the body is
        // read.
        if (!response.ok || response.status < 200 || response.status > 299) return std::nullopt;
        return update::read_update_manifest(response.body, endpoints.page_url);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<update::LatestVersion> check_for_update(Network& network, const UpdateEndpoints& endpoints,
                                                      std::string_view current_version) noexcept {
    try {
        return update::newer_version(fetch_latest_version(network, endpoints), current_version);
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace relaydesk
