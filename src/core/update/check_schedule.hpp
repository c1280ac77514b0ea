#pragma once
// Whether the start-up update check is due: at most once per interval.
#include <string_view>

#include "core/datetime/date_time.hpp"

namespace relaydesk::update {

inline constexpr double DEFAULT_CHECK_INTERVAL_HOURS = 24.0;

// True when `last_check_iso` is empty or not an ISO 8601 date-time, or when at least
// `min_interval_hours` have passed from it to `now`. A time without offset is taken as UTC;
// a last check in the future gives false.
bool should_check_now(std::string_view last_check_iso, datetime::UtcTime now,
                      double min_interval_hours = DEFAULT_CHECK_INTERVAL_HOURS);

}  // namespace relaydesk::update
