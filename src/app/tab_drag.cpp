/*
 * Tracks one tab drag from press to release. Press records the source tab and the start point;
 * motion shows a floating label once tab_drag_has_started accepts the distance, and a scheduler
 * loop advances the label's animation progress until it reaches 1. Release always hides the label,
 * and it moves the tab only when the pointer ends over a different tab.
 */
#include "app/tab_drag.hpp"

#include "core/tabs/tab_drag_float.hpp"

namespace relaydesk {

void TabDrag::press(std::optional<std::size_t> tab, ScreenPoint at) {
    // Clears any label or pending animation left from an earlier drag before a new one starts.
    stop_floating();
    // An absent or out-of-range tab leaves no source, so later motion and release do nothing.
    if (!tab || *tab >= hooks_.tab_count()) {
        drag_.source_index.reset();
        drag_.origin_root_xy.reset();
        return;
    }
    drag_.source_index = *tab;
    drag_.origin_root_xy = at;
}

void TabDrag::motion(ScreenPoint at) {
    if (!drag_.source_index || !drag_.origin_root_xy) return;
    drag_.pointer_root_xy = at;
    if (!drag_.floating_shown) {
        if (!tab_drag_has_started(*drag_.origin_root_xy, at)) return;
        start_floating(*drag_.source_index);
    }
    position_floating();
}

void TabDrag::release(std::optional<std::size_t> tab_under_pointer) {
    const std::optional<std::size_t> source = drag_.source_index;
    // The drag state is cleared before move_tab runs, so whatever move_tab sets off sees no drag
    // in progress.
    drag_.source_index.reset();
    drag_.origin_root_xy.reset();
    stop_floating();
    // Only where the pointer is at release counts, not whether the label was ever shown.
    if (!source || !tab_under_pointer || *tab_under_pointer == *source) return;
    hooks_.move_tab(*source, *tab_under_pointer);
}

void TabDrag::start_floating(std::size_t source) {
    if (drag_.floating_shown) return;
    ui_.show_tab_drag_label(hooks_.tab_name(source));
    drag_.floating_shown = true;
    drag_.animation_progress = 0.0;
    position_floating();
    animate_floating();
}

void TabDrag::animate_floating() {
    // This run is the scheduled callback, so its id is spent; clearing it keeps stop_floating from
    // cancelling an id that is no longer pending.
    drag_.animation_after_id.reset();
    if (!drag_.floating_shown) return;
    drag_.animation_progress = next_tab_drag_float_progress(drag_.animation_progress);
    position_floating();
    if (drag_.animation_progress < 1.0)
        drag_.animation_after_id = scheduler_.after(TAB_DRAG_FLOAT_ANIMATION_MS, [this] { animate_floating(); });
}

void TabDrag::position_floating() {
    if (!drag_.floating_shown || !drag_.pointer_root_xy) return;
    const double progress = drag_.animation_progress;
    ui_.place_tab_drag_label(tab_drag_float_position(*drag_.pointer_root_xy, progress),
                             tab_drag_float_opacity(progress));
}

void TabDrag::stop_floating() {
    if (drag_.animation_after_id) scheduler_.cancel(*drag_.animation_after_id);
    drag_.animation_after_id.reset();
    if (drag_.floating_shown) ui_.hide_tab_drag_label();
    drag_.floating_shown = false;
    drag_.animation_progress = 0.0;
    drag_.pointer_root_xy.reset();
}

}  // namespace relaydesk
