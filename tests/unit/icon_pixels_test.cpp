#include "core/window/icon_pixels.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace relaydesk::layout {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(IconPixels, CompositesEachPixelOntoWhiteAndSwapsToRgb) {
    const Bytes bgra = {
        10, 20, 30, 0,     // fully transparent: white
        10, 20, 30, 255,   // opaque: its own colour, red first
        0, 0, 0, 128,      // half over black: (0 * 128 + 255 * 127) / 255 = 127
        255, 0, 0, 64,     // blue at a quarter: blue stays 255, red and green 191
        1, 2, 3,           // a partial pixel is ignored
    };
    EXPECT_EQ(composite_bgra_onto_white(bgra), (Bytes{255, 255, 255, 30, 20, 10, 127, 127, 127, 191, 191, 255}));
    EXPECT_TRUE(composite_bgra_onto_white({}).empty());
}

}  // namespace
}  // namespace relaydesk::layout
