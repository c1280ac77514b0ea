/*
 * Checks the clipboard restore delay: 0.2 s up to 500 characters, then 0.2 ms for each character
 * beyond that, capped at 2.0 s.
 */
#include "core/send/delivery_timing.hpp"

#include <gtest/gtest.h>

#include <string>

namespace relaydesk::send {
namespace {

TEST(DeliveryTiming, ClipboardRestoreDelay) {
    struct Case {
        std::size_t chars;
        double seconds;
    };
    // For example, 5500 characters give 0.2 + 5000 × 0.0002 = 1.2. The cap is reached at 9500
    // characters.
    const Case cases[] = {{0, 0.2}, {500, 0.2}, {501, 0.2002}, {1000, 0.3}, {5500, 1.2}, {9000, 1.9}, {9500, 2.0},
                          {10000, 2.0}, {1000000, 2.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(clipboard_restore_delay_s(std::string(c.chars, 'x')), c.seconds, 1e-12) << c.chars;
    }
    // Length counts characters, not bytes: 600 three-byte characters are 600, not 1800.
    std::string wide;
    for (int i = 0; i < 600; ++i) wide += "\u65E5";
    EXPECT_NEAR(clipboard_restore_delay_s(wide), 0.22, 1e-12);
}

}  // namespace
}  // namespace relaydesk::send
