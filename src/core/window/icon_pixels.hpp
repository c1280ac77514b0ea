#pragma once
// Turning an icon's 32-bit pixels into an opaque image on a white background.
#include <cstdint>
#include <span>
#include <vector>

namespace relaydesk::layout {

// Pixels stored as blue, green, red, alpha bytes (four per pixel), composited onto white: each
// colour becomes (value * alpha + 255 * (255 - alpha)) / 255, the remainder dropped. Returns
// red, green, blue bytes in the same pixel order; a trailing partial pixel is ignored.
std::vector<std::uint8_t> composite_bgra_onto_white(std::span<const std::uint8_t> bgra);

}  // namespace relaydesk::layout
