/*
 * Computes dialog top-left positions from the main window's client origin and sizes.
 */
#include "core/window/dialog_placement.hpp"

#include <algorithm>

namespace relaydesk::layout {

Point centred_prompt_position(Point client_origin, int main_width, int main_height, int dialog_width,
                              int dialog_height) noexcept {
    // A dialog larger than the main window gets no offset; an 800-wide window and a 600-wide
    // dialog give x + 100.
    return {client_origin.x + std::max(0, (main_width - dialog_width) / 2),
            client_origin.y + std::max(0, (main_height - dialog_height) / 3)};
}

Point near_root_position(Point client_origin, int offset) noexcept {
    return {client_origin.x + offset, client_origin.y + offset};
}

}  // namespace relaydesk::layout
