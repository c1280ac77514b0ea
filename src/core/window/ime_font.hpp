#pragma once
// The record that asks an input method to draw its composition text in an entry's own font.
#include <string>
#include <string_view>

namespace relaydesk::window {

inline constexpr int FW_NORMAL_WEIGHT = 400;
inline constexpr int FW_BOLD_WEIGHT = 700;
inline constexpr std::size_t MAX_FONT_FACE_UNITS = 31;  // LOGFONTW.lfFaceName holds 32 with its NUL

struct CompositionFont {
    long height = 0;    // lfHeight: negative character height in pixels
    long weight = FW_NORMAL_WEIGHT;
    std::u16string face;  // at most 31 UTF-16 units
};

// A font of `size_points` (sign ignored) at `dpi` pixels per inch: -(|size| x dpi / 72) rounded
// to the nearest integer, exact halves to the even neighbour.
long composition_font_height(double size_points, int dpi) noexcept;

CompositionFont composition_font(std::u16string_view family, double size_points, bool bold, int dpi);

}  // namespace relaydesk::window
