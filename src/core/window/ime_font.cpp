/*
 * Builds the composition font record: the height from points and DPI, the weight from the bold
 * flag, and the face name capped at 31 units.
 */
#include "core/window/ime_font.hpp"

#include <cmath>

namespace relaydesk::window {

long composition_font_height(double size_points, int dpi) noexcept {
    const double pixels = std::fabs(size_points) * dpi / 72.0;
    // For example, 9 points at 96 DPI is 12 pixels, giving -12; an exact 2.5 rounds to 2.
    return -static_cast<long>(std::nearbyint(pixels));  // the default rounding mode rounds halves to even
}

CompositionFont composition_font(std::u16string_view family, double size_points, bool bold, int dpi) {
    CompositionFont f;
    f.height = composition_font_height(size_points, dpi);
    f.weight = bold ? FW_BOLD_WEIGHT : FW_NORMAL_WEIGHT;
    // substr caps the face at 31 units; a shorter family is kept whole.
    f.face = std::u16string(family.substr(0, MAX_FONT_FACE_UNITS));
    return f;
}

}  // namespace relaydesk::window
