/*
 * Converts BGRA icon pixels to RGB composited over white in a single pass, dropping alpha.
 */
#include "core/window/icon_pixels.hpp"

namespace relaydesk::layout {

std::vector<std::uint8_t> composite_bgra_onto_white(std::span<const std::uint8_t> bgra) {
    const std::size_t pixels = bgra.size() / 4;
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels * 3);
    const auto over_white = [](unsigned value, unsigned alpha) {
        // Alpha 255 keeps the value and alpha 0 gives 255. For example, value 0 at alpha 128 gives
        // 255 * 127 / 255 = 127.
        return static_cast<std::uint8_t>((value * alpha + 255u * (255u - alpha)) / 255u);
    };
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = bgra.data() + 4 * i;
        // Reading p[2] first reverses the byte order from blue-green-red to red-green-blue.
        rgb.push_back(over_white(p[2], p[3]));
        rgb.push_back(over_white(p[1], p[3]));
        rgb.push_back(over_white(p[0], p[3]));
    }
    return rgb;
}

}  // namespace relaydesk::layout
