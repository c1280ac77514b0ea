#pragma once
// What a row drag and a tab drag remember between pointer events. Absent, false or zero while
// no drag is under way.
#include <cstddef>
#include <optional>
#include <vector>

#include "app/ports/scheduler.hpp"
#include "core/rows/reorder_view.hpp"
#include "core/tabs/tab_drag_float.hpp"

namespace relaydesk {

struct RowDragState {
    std::optional<std::vector<std::size_t>> indices;  // the rows being dragged, ascending
    std::size_t pressed_row = 0;
    std::optional<std::size_t> last_target;  // insertion slot last computed, 0 to row count
    bool floating_active = false;            // the pointer has moved with the button held
    int last_event_y = 0;                    // list coordinates; outside the list while it is
    int scroll_direction = 0;                // -1, 0, +1
    std::optional<Scheduler::TimerId> scroll_after_id;
    bool mouse_captured = false;
    std::optional<ReorderView> preview;  // what the list shows while dragging
};

struct TabDragState {
    std::optional<std::size_t> source_index;
    std::optional<ScreenPoint> origin_root_xy;
    std::optional<ScreenPoint> pointer_root_xy;
    bool floating_shown = false;
    std::optional<Scheduler::TimerId> animation_after_id;
    double animation_progress = 0.0;
};

}  // namespace relaydesk
