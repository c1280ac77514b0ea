/*
 * Checks two label formatters. seconds_text writes a millisecond count as seconds in its shortest
 * decimal form, and grouped_thousands puts a comma between each group of three digits.
 */
#include "core/menus/preset_labels.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace relaydesk::menus {
namespace {

TEST(PresetLabels, SecondsInTheirShortestDecimalForm) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "0"},     {100, "0.1"},  {200, "0.2"},    {500, "0.5"},     {1000, "1"},   {1500, "1.5"},
        {3000, "3"},  {1234, "1.234"}, {1020, "1.02"}, {5, "0.005"},   {60000, "60"}, {-250, "-0.25"},
    };
    // 1020 gives "1.02" and 5 gives "0.005": up to three decimals, with trailing zeros and a bare
    // dot dropped.
    for (const auto& [ms, text] : cases) EXPECT_EQ(seconds_text(ms), text) << ms;
}

TEST(PresetLabels, ThousandsGroupedWithCommas) {
    // The int64 minimum has no positive counterpart, so its digits cannot be found by negating the
    // value first.
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {0, "0"},           {999, "999"},         {1000, "1,000"},    {5000, "5,000"},
        {10000, "10,000"},  {100000, "100,000"},  {1234567, "1,234,567"}, {-1000, "-1,000"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(grouped_thousands(value), text) << value;
}

}  // namespace
}  // namespace relaydesk::menus
