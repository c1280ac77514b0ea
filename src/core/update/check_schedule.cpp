#include "core/update/check_schedule.hpp"

namespace relaydesk::update {

bool should_check_now(std::string_view last_check_iso, datetime::UtcTime now, double min_interval_hours) {
    if (last_check_iso.empty()) return true;
    const auto last = datetime::parse_iso_datetime(last_check_iso);
    if (!last) return true;
    const auto elapsed = now - datetime::to_utc(*last);
    // Compared in microseconds as doubles: exact for any realistic span.
    return static_cast<double>(elapsed.count()) >= min_interval_hours * 3600.0 * 1e6;
}

}  // namespace relaydesk::update
