/*
 * Checks should_check_now, which decides from the stored last-check timestamp whether an update
 * check is due at a fixed moment. A check is due once the interval, 24 hours by default, has fully
 * passed, and it is also due whenever the stamp cannot be read. Offsets are applied before
 * comparing.
 */
#include "core/update/check_schedule.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace relaydesk::update {
namespace {

using namespace std::chrono_literals;

// 2025-01-31T12:00:00 UTC.
const datetime::UtcTime NOW = datetime::to_utc(*datetime::parse_iso_datetime("2025-01-31T12:00:00+00:00"));

TEST(CheckSchedule, DueAfterTheInterval) {
    struct Case {
        std::string last;
        bool due;
    };
    const Case cases[] = {
        {"", true},
        {"garbage", true},
        {"2025-13-01T00:00:00", true},            // unreadable: check
        {"2025-01-30T13:00:00+00:00", false},     // 23 hours ago
        {"2025-01-30T12:00:00+00:00", true},      // exactly 24 hours
        {"2025-01-30T12:00:00.000001+00:00", false},
        {"2025-01-30T11:59:59.999999+00:00", true},
        {"2025-01-30T12:00:00", true},            // without offset: taken as UTC
        {"2025-01-30T12:00:01", false},
        {"2025-01-30T14:00:00+02:00", true},      // 12:00 UTC the day before
        {"2025-01-30T14:00:01+02:00", false},
        {"2025-01-30T08:00:00-05:00", false},     // 13:00 UTC: 23 hours ago
        {"2025-01-30T07:00:00-05:00", true},
        {"2025-01-30T12:00:00Z", true},
        {"2025-01-31T13:00:00+00:00", false},     // in the future
        {"2030-01-01T00:00:00+00:00", false},
        {"2000-01-01", true},
    };
    // A stamp later than now is never due. A stamp without an offset is read as UTC, so 12:00:01
    // the day before is only 23:59:59 old and not yet due.
    for (const auto& c : cases) EXPECT_EQ(should_check_now(c.last, NOW), c.due) << c.last;
}

TEST(CheckSchedule, CustomInterval) {
    // The third argument is the interval in hours. A stamp one hour back is exactly due, and an
    // interval of zero makes a stamp equal to now already due.
    EXPECT_TRUE(should_check_now("2025-01-31T11:00:00+00:00", NOW, 1.0));
    EXPECT_FALSE(should_check_now("2025-01-31T11:00:01+00:00", NOW, 1.0));
    EXPECT_TRUE(should_check_now("2025-01-31T11:30:00+00:00", NOW, 0.5));
    EXPECT_TRUE(should_check_now("2025-01-31T12:00:00+00:00", NOW, 0.0));
}

}  // namespace
}  // namespace relaydesk::update
