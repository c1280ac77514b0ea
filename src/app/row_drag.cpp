/*
 * Turns the row list's press, motion and release into a row move. A press only picks the dragged
 * rows. The first motion takes the pointer, builds the preview through update_target and
 * render_preview, and shows the floating label; later motions only move the label. An autoscroll
 * timer runs while the pointer stays near an edge and re-arms itself on each tick. release and
 * cancel empty the whole state before anything else reacts, and a press with no motion is treated
 * as a click.
 */
#include "app/row_drag.hpp"

#include <algorithm>

#include "core/i18n/translator.hpp"
#include "core/rows/drag_slots.hpp"

namespace relaydesk {

void RowDrag::press(int y) {
    const std::size_t count = hooks_.rows().size();
    const auto row = row_nearest_y(ui_.row_list_geometry(), count, y);
    // When no row answers to the press, any drag left over is ended instead of kept.
    if (!row) {
        cancel();
        return;
    }
    const std::vector<std::size_t> selected = hooks_.selected();
    // binary_search relies on the selected hook giving indices in ascending order.
    if (selected.size() > 1 && std::binary_search(selected.begin(), selected.end(), *row)) {
        // A press inside a multi-row selection carries all of it.
        drag_.indices = selected;
    } else {
        // Otherwise the press narrows the selection to the pressed row, as a plain click would.
        hooks_.select_pressed(*row);
        drag_.indices = std::vector<std::size_t>{*row};
    }
    drag_.pressed_row = *row;
    drag_.last_target = *row;
}

void RowDrag::motion(int y) {
    if (!drag_.indices) return;
    // A press alone leaves floating_active false, and release reads that as a click.
    const bool first = !drag_.floating_active;
    if (first) {
        capture_mouse();
        drag_.floating_active = true;
    }
    drag_.last_event_y = y;
    maybe_start_autoscroll();
    // Forced on the first motion so the preview is built even when the slot equals last_target,
    // which press set to the pressed row.
    update_target(first);
    if (first) start_floating_label();
    else position_floating_label();
}

void RowDrag::release() {
    if (!drag_.indices) return;
    release_mouse_capture();
    stop_autoscroll();
    const std::vector<std::size_t> dragged = std::move(*drag_.indices);
    const std::optional<std::size_t> slot = drag_.last_target;
    const bool started = drag_.floating_active;
    const std::size_t pressed = drag_.pressed_row;
    // Emptied before the hooks run, so a cancel reached from reorder or a selection hook finds
    // nothing left to end.
    drag_ = RowDragState{};
    if (started) ui_.hide_row_drag_label();

    if (started && !dragged.empty() && slot && hooks_.reorder(dragged, *slot)) return;
    if (started) {
        // The preview goes; the rows that were dragged stay selected where they were.
        ui_.refresh_row_styles();
        hooks_.keep_selected(dragged);
    } else if (dragged.size() > 1) {
        hooks_.select_clicked(pressed);
    }
}

void RowDrag::cancel() {
    if (!drag_.indices && !drag_.preview) return;
    const bool started = drag_.floating_active;
    release_mouse_capture();
    stop_autoscroll();
    drag_ = RowDragState{};
    if (started) {
        ui_.hide_row_drag_label();
        ui_.refresh_row_styles();
    }
}

void RowDrag::update_target(bool force) {
    // The insertion slot under the pointer; the list is redrawn only when the slot changes.
    const std::size_t slot = drop_slot_for_y(ui_.row_list_geometry(), hooks_.rows().size(), drag_.last_event_y);
    if (!force && drag_.last_target == slot) return;
    drag_.last_target = slot;
    render_preview(slot);
}

void RowDrag::render_preview(std::size_t slot) {
    if (!drag_.indices) return;
    drag_.preview.emplace(hooks_.rows().size(), *drag_.indices, slot);
    // The list reads the rows through the preview; only what is on screen is drawn again.
    ui_.refresh_row_styles();
}

void RowDrag::start_floating_label() {
    if (!drag_.indices) return;
    const std::vector<std::size_t>& rows = *drag_.indices;
    const std::string text = rows.size() == 1
                                 ? hooks_.rows().at(rows.front())
                                 : tr("drag_floating_multi_label", {{"count", static_cast<long long>(rows.size())}});
    const RowListGeometry g = ui_.row_list_geometry();
    // A row height of zero or less falls back to FALLBACK_ROW_HEIGHT_PX, so the label still has a
    // size.
    const int height = g.row_height > 0 ? g.row_height : FALLBACK_ROW_HEIGHT_PX;
    ui_.show_row_drag_label(text, drag_label_top(drag_.last_event_y, height), height);
}

void RowDrag::position_floating_label() {
    const RowListGeometry g = ui_.row_list_geometry();
    const int height = g.row_height > 0 ? g.row_height : FALLBACK_ROW_HEIGHT_PX;
    ui_.move_row_drag_label(drag_label_top(drag_.last_event_y, height), height);
}

void RowDrag::maybe_start_autoscroll() {
    if (drag_.scroll_after_id) return;
    const int direction = drag_scroll_direction_for_y(drag_.last_event_y, DRAG_AUTOSCROLL_START_MARGIN_PX,
                                                      ui_.row_list_geometry().height);
    if (direction == 0) return;
    drag_.scroll_direction = direction;
    drag_.scroll_after_id = scheduler_.after(DRAG_AUTOSCROLL_INTERVAL_MS, [this] { autoscroll_tick(); });
}

void RowDrag::autoscroll_tick() {
    // The timer has fired, so its id is dropped first and stop_autoscroll never cancels a spent
    // id.
    drag_.scroll_after_id.reset();
    if (!drag_.indices) return;
    if (!hooks_.left_button_down()) {
        // The release went elsewhere (outside the program): finish the drag as a release would.
        release();
        return;
    }
    // While scrolling, the edge is tested with the stop margin, not the start margin.
    const int direction = drag_scroll_direction_for_y(drag_.last_event_y, DRAG_AUTOSCROLL_STOP_MARGIN_PX,
                                                      ui_.row_list_geometry().height);
    drag_.scroll_direction = direction;
    if (direction == 0) return;
    ui_.scroll_rows(direction);
    // The rows moved under a still pointer, so the slot is worked out again.
    update_target(false);
    drag_.scroll_after_id = scheduler_.after(DRAG_AUTOSCROLL_INTERVAL_MS, [this] { autoscroll_tick(); });
}

void RowDrag::stop_autoscroll() {
    // The destructor runs this as well, so the callback, which captures this, never fires after
    // the object is gone.
    if (drag_.scroll_after_id) scheduler_.cancel(*drag_.scroll_after_id);
    drag_.scroll_after_id.reset();
    drag_.scroll_direction = 0;
}

void RowDrag::capture_mouse() {
    // Without the capture the drag goes on: the main window still sees the release.
    drag_.mouse_captured = ui_.capture_row_pointer();
}

void RowDrag::release_mouse_capture() {
    if (drag_.mouse_captured) ui_.release_row_pointer();
    drag_.mouse_captured = false;
}

}  // namespace relaydesk
