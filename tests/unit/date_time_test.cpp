/*
 * Checks the ISO date-time parser, its conversion to UTC and the two formatters. Each accepted
 * text must give exact local fields and an optional offset in microseconds, and each malformed
 * text must give an empty result. Formatting a parsed UTC value must give back the original text.
 */
#include "core/datetime/date_time.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace relaydesk::datetime {
namespace {

using std::chrono::microseconds;

TEST(DateTime, ParsesIsoForms) {
    struct Case {
        std::string text;
        LocalDateTime local;
        std::optional<std::int64_t> offset_us;
    };
    // One hour in microseconds, 3600 seconds times 1 000 000. The offsets below are built from it,
    // so "+05:30" is 5*H plus 30 minutes, 19 800 000 000.
    constexpr std::int64_t H = 3'600'000'000;
    // Only six fraction digits are kept and the rest are cut, so ".1234567891" gives 123456 with
    // no rounding up. A comma separates the fraction as well as a dot, and an offset may carry
    // seconds: "+01:00:30.5" is H plus 30 500 000.
    const Case cases[] = {
        {"2025-01-31T12:34:56.789012+00:00", {2025, 1, 31, 12, 34, 56, 789012}, 0},
        {"2025-01-31T12:34:56+00:00", {2025, 1, 31, 12, 34, 56, 0}, 0},
        {"2025-01-31T12:34:56", {2025, 1, 31, 12, 34, 56, 0}, std::nullopt},
        {"2025-01-31 12:34:56.5", {2025, 1, 31, 12, 34, 56, 500000}, std::nullopt},
        {"2025-01-31T12:34:56,25Z", {2025, 1, 31, 12, 34, 56, 250000}, 0},
        {"2025-01-31T12:34:56.1234567891+05:30", {2025, 1, 31, 12, 34, 56, 123456}, 5 * H + 30 * 60'000'000LL},
        {"2025-01-31T12:34-08:00", {2025, 1, 31, 12, 34, 0, 0}, -8 * H},
        {"2025-01-31T12+0100", {2025, 1, 31, 12, 0, 0, 0}, 1 * H},
        {"2025-01-31T12:00:00-03", {2025, 1, 31, 12, 0, 0, 0}, -3 * H},
        {"2025-01-31T12:00:00+01:00:30.5", {2025, 1, 31, 12, 0, 0, 0}, H + 30'500'000},
        {"20250131T123456Z", {2025, 1, 31, 12, 34, 56, 0}, 0},
        {"2024-02-29", {2024, 2, 29, 0, 0, 0, 0}, std::nullopt},
        {"0001-01-01T00:00:00", {1, 1, 1, 0, 0, 0, 0}, std::nullopt},
        {"9999-12-31T23:59:59.999999z", {9999, 12, 31, 23, 59, 59, 999999}, 0},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_iso_datetime(c.text);
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(parsed->local, c.local) << c.text;
        // Presence is compared on its own, so a missing offset and a zero offset stay different
        // results.
        EXPECT_EQ(parsed->utc_offset.has_value(), c.offset_us.has_value()) << c.text;
        if (parsed->utc_offset && c.offset_us) {
            EXPECT_EQ(parsed->utc_offset->count(), *c.offset_us) << c.text;
        }
    }
}

// "2023-02-29" fails while "2024-02-29" passes above, so the leap-year rule is applied. Year 0000,
// hour 24, minute or second 60 and an offset of 24:00 are all out of range.
TEST(DateTime, RejectsMalformedText) {
    for (const std::string text :
         {"", "garbage", "2025", "2025-01", "2025-1-31", "2023-02-29", "2025-04-31", "2025-00-10", "0000-01-01",
          "2025-01-31T", "2025-01-31T24:00:00", "2025-01-31T12:60", "2025-01-31T12:00:60", "2025-01-31T12:00:00.",
          "2025-01-31T12:00:00+24:00", "2025-01-31T12:00:00+5", "2025-01-31T12:00:00 +00:00", " 2025-01-31",
          "2025-01-31T12:00:00Zjunk", "2025-01-31x12:00", "2025-01-3112:00", "2025-01-31T1:00", "2025-01-31T12:3",
          "2025-01-31T12:34:5", "2025-01-31T12:3456", "\uFF12025-01-31", "2025-01-31T12.5"}) {
        EXPECT_FALSE(parse_iso_datetime(text)) << text;
    }
}

TEST(DateTime, UtcConversionAndFormatting) {
    const auto parsed = parse_iso_datetime("2025-03-01T01:30:00+02:00");
    ASSERT_TRUE(parsed);
    const UtcTime t = to_utc(*parsed);
    // 01:30 at +02:00 less two hours is 23:30 the day before. Because 2025 is not a leap year,
    // this crosses into February 28.
    EXPECT_EQ(utc_fields(t), (LocalDateTime{2025, 2, 28, 23, 30, 0, 0}));
    EXPECT_EQ(format_utc_iso(t), "2025-02-28T23:30:00+00:00");
    EXPECT_EQ(format_utc_iso(t + microseconds{789012}), "2025-02-28T23:30:00.789012+00:00");
    EXPECT_EQ(format_utc_iso(t + microseconds{500000}), "2025-02-28T23:30:00.500000+00:00");
    EXPECT_EQ(format_utc_iso(UtcTime{}), "1970-01-01T00:00:00+00:00");
    // One microsecond before the epoch lands on the previous day with fraction 999999, so negative
    // times round down, not toward zero.
    EXPECT_EQ(format_utc_iso(UtcTime{microseconds{-1}}), "1969-12-31T23:59:59.999999+00:00");
    // The microseconds and the offset are dropped, and 999999 does not round the seconds up.
    EXPECT_EQ(format_iso_seconds({2025, 3, 2, 14, 5, 9, 999999}), "2025-03-02T14:05:09");
    // What is written reads back to the same moment.
    for (const std::string text : {"2025-01-31T12:34:56.789012+00:00", "2024-02-29T00:00:00+00:00",
                                   "0001-01-01T00:00:00+00:00", "9999-12-31T23:59:59.000001+00:00"}) {
        const auto back = parse_iso_datetime(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(format_utc_iso(to_utc(*back)), text);
    }
}

}  // namespace
}  // namespace relaydesk::datetime
