#pragma once
// Dragging rows of the active tab: the press picks the rows, the motion shows where they would
// land (a view over the rows, never a refill, so it is instant at any size), the list scrolls
// itself near its edges, and the release commits the move as one undoable change.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/drag_state.hpp"
#include "app/ports/row_list_ui.hpp"
#include "app/ports/scheduler.hpp"

namespace relaydesk {

// What the drag needs from the application.
struct RowDragHooks {
    // The active tab's rows.
    std::function<const std::vector<std::string>&()> rows;
    // The selected rows, ascending.
    std::function<std::vector<std::size_t>()> selected;
    // A press outside a multi-row selection selects only the pressed row.
    std::function<void(std::size_t row)> select_pressed;
    // A click inside a multi-row selection that never moved selects the clicked row.
    std::function<void(std::size_t row)> select_clicked;
    // A drag that moved nothing: the dragged rows stay selected where they were.
    std::function<void(const std::vector<std::size_t>& rows)> keep_selected;
    // Moves `rows` to insertion slot `slot` as one undoable change; false when the order stays.
    std::function<bool(const std::vector<std::size_t>& rows, std::size_t slot)> reorder;
    // The left mouse button is down now (anywhere on the desktop).
    std::function<bool()> left_button_down;
};

class RowDrag {
public:
    RowDrag(RowListUi& ui, Scheduler& scheduler, RowDragHooks hooks) noexcept
        : ui_(ui), scheduler_(scheduler), hooks_(std::move(hooks)) {}
    RowDrag(const RowDrag&) = delete;
    RowDrag& operator=(const RowDrag&) = delete;
    ~RowDrag() { stop_autoscroll(); }

    const RowDragState& state() const noexcept { return drag_; }
    bool active() const noexcept { return drag_.indices.has_value(); }
    // What the list shows while the rows are dragged; absent otherwise.
    const std::optional<ReorderView>& preview() const noexcept { return drag_.preview; }

    // Pointer events of the row list; a release anywhere in the main window ends the drag.
    void press(int y);
    void motion(int y);
    void release();
    // Ends the drag without moving anything (the rows it showed are about to change).
    void cancel();

private:
    void update_target(bool force);
    void render_preview(std::size_t slot);
    void start_floating_label();
    void position_floating_label();
    void maybe_start_autoscroll();
    void autoscroll_tick();
    void stop_autoscroll();
    void capture_mouse();
    void release_mouse_capture();

    RowListUi& ui_;
    Scheduler& scheduler_;
    RowDragHooks hooks_;
    RowDragState drag_;
};

}  // namespace relaydesk
