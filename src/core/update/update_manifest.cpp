#include "core/update/update_manifest.hpp"

#include "core/files/file_io.hpp"
#include "core/json/json.hpp"
#include "core/text/utf8.hpp"
#include "core/update/https_url.hpp"
#include "core/update/version.hpp"

namespace relaydesk::update {

std::optional<LatestVersion> read_update_manifest(std::string_view body, std::string_view default_page_url) noexcept {
    try {
        body = files::strip_utf8_bom(body);
        if (!text::is_valid_utf8(body)) return std::nullopt;
        const json::ParseResult parsed = json::parse(body);
        if (!parsed.ok() || !parsed.value->is_object()) return std::nullopt;
        const json::Value* version = parsed.value->find("version");
        if (version == nullptr || !version->is_string() || version->as_string().empty()) return std::nullopt;
        LatestVersion latest{version->as_string(), std::string(default_page_url)};
        const json::Value* page = parsed.value->find("update_page_url");
        // The page goes to the browser: only an address our own parser accepts as https.
        if (page != nullptr && page->is_string() && page->as_string().starts_with("https://") &&
            parse_https_url(page->as_string())) {
            latest.page_url = page->as_string();
        }
        return latest;
    } catch (...) {
        // A manifest that cannot be read is no update, never a failure of the check.
        return std::nullopt;
    }
}

std::optional<LatestVersion> newer_version(const std::optional<LatestVersion>& latest,
                                           std::string_view current_version) {
    if (!latest || is_newer(latest->version, current_version) != true) return std::nullopt;
    return latest;
}

}  // namespace relaydesk::update
