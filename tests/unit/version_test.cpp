/*
 * Tests parsing version tags into groups of digits and the comparison built on them. parse_version
 * allows surrounding white space and one leading v or V, then needs one or more dot-separated runs
 * of decimal digits. The digits are stored by value with leading zeros dropped and no size limit,
 * and anything else gives nullopt. is_newer gives nullopt when either side fails to parse;
 * otherwise it compares the groups numerically from the left.
 */
#include "core/update/version.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk::update {
namespace {

using Parts = std::vector<std::string>;

TEST(Version, ParsesTags) {
    struct Case {
        std::string tag;
        std::optional<Parts> parts;
    };
    // Full-width digits are read by their values, while a superscript two is rejected because it
    // is not a decimal digit. The 30-digit group shows that no integer type bounds a group.
    const Case cases[] = {
        {"1.9.3", Parts{"1", "9", "3"}},
        {"v1.9.3", Parts{"1", "9", "3"}},
        {"V2.0", Parts{"2", "0"}},
        {"  v2 \n", Parts{"2"}},
        {"01.009.3", Parts{"1", "9", "3"}},
        {"0.00", Parts{"0", "0"}},
        {"123456789012345678901234567890", Parts{"123456789012345678901234567890"}},
        {"\uFF11.\uFF12", Parts{"1", "2"}},  // full-width digits by their values
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"v", std::nullopt},
        {"vv1", std::nullopt},
        {"1..2", std::nullopt},
        {"1.2-beta", std::nullopt},
        {".1", std::nullopt},
        {"1.", std::nullopt},
        {"v 1", std::nullopt},
        {"1. 2", std::nullopt},
        {"+1", std::nullopt},
        {"1.2.3a", std::nullopt},
        {"\u00B2", std::nullopt},  // superscript two is a number but not a decimal digit
    };
    for (const auto& c : cases) EXPECT_EQ(parse_version(c.tag), c.parts) << c.tag;
}

TEST(Version, Comparison) {
    struct Case {
        std::string latest;
        std::string current;
        std::optional<bool> newer;
    };
    // When one sequence is a prefix of the other, the longer one is newer even if its extra group
    // is 0. Oversized groups still compare by value, so the 21-digit number beats the 20 nines.
    const Case cases[] = {
        {"1.9.3", "1.9.2", true},
        {"1.9.2", "1.9.2", false},
        {"1.9.2.0", "1.9.2", true},  // the longer sequence is newer
        {"1.9.2", "1.9.2.0", false},
        {"1.10", "1.9.2", true},
        {"01.9.3", "1.9.2", true},
        {"v2.0", "1.9.2", true},
        {"1.9.1", "1.9.2", false},
        {"1.8.99", "1.9", false},
        {"2", "1.99.99", true},
        {"100000000000000000000001", "100000000000000000000000", true},
        {"99999999999999999999", "100000000000000000000", false},
        {"1.9.3-beta", "1.9.2", std::nullopt},
        {"", "1.9.2", std::nullopt},
        {"1.9.3", "dev", std::nullopt},  // an unparsable own version never reports an update
    };
    for (const auto& c : cases) EXPECT_EQ(is_newer(c.latest, c.current), c.newer) << c.latest << " vs " << c.current;
}

}  // namespace
}  // namespace relaydesk::update
