// Any bytes as an update manifest body, a version tag and a stored check time: nothing crashes,
// an accepted manifest always carries a version and an https page, version comparison is
// consistent, and a readable time survives a write and a second read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/datetime/date_time.hpp"
#include "core/update/check_schedule.hpp"
#include "core/update/update_manifest.hpp"
#include "core/update/version.hpp"

using namespace relaydesk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    if (const auto latest = update::read_update_manifest(input)) {
        if (latest->version.empty() || !latest->page_url.starts_with("https://")) std::abort();
    }

    // Split the bytes into two tags at the first NUL.
    const std::size_t cut = input.find('\0');
    const std::string_view a = input.substr(0, cut);
    const std::string_view b = cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1);
    const auto ab = update::is_newer(a, b);
    const auto ba = update::is_newer(b, a);
    if (ab.has_value() != ba.has_value()) std::abort();
    if (ab && *ab && *ba) std::abort();  // never newer both ways
    if (update::parse_version(a) && update::is_newer(a, a) != false) std::abort();

    if (const auto t = datetime::parse_iso_datetime(input)) {
        const datetime::UtcTime utc = datetime::to_utc(*t);
        // An offset can carry the first or last day past the years 1..9999 that text can hold.
        const int year = datetime::utc_fields(utc).year;
        if (year >= 1 && year <= 9999) {
            const auto back = datetime::parse_iso_datetime(datetime::format_utc_iso(utc));
            if (!back || datetime::to_utc(*back) != utc) std::abort();
        }
        if (update::should_check_now(input, utc)) std::abort();  // zero time has passed
        if (!update::should_check_now(input, utc + std::chrono::hours(24))) std::abort();
    } else if (!update::should_check_now(input, datetime::UtcTime{})) {
        std::abort();
    }
    return 0;
}
