#pragma once
// Dragging a tab along the strip: a small label follows the pointer once it has moved far
// enough, and the release over another tab moves the dragged tab there.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "app/drag_state.hpp"
#include "app/ports/scheduler.hpp"
#include "app/ports/widget_ui.hpp"

namespace relaydesk {

// What the drag needs from the application.
struct TabDragHooks {
    std::function<std::size_t()> tab_count;
    std::function<std::string(std::size_t tab)> tab_name;
    // Moves the tab at `source` to `destination` (the tab keeps everything it carries).
    std::function<void(std::size_t source, std::size_t destination)> move_tab;
};

class TabDrag {
public:
    TabDrag(WidgetUi& ui, Scheduler& scheduler, TabDragHooks hooks) noexcept
        : ui_(ui), scheduler_(scheduler), hooks_(std::move(hooks)) {}
    TabDrag(const TabDrag&) = delete;
    TabDrag& operator=(const TabDrag&) = delete;
    ~TabDrag() {
        if (drag_.animation_after_id) scheduler_.cancel(*drag_.animation_after_id);
    }

    const TabDragState& state() const noexcept { return drag_; }

    // Pointer events of the tab strip (screen coordinates); absent: not over a tab.
    void press(std::optional<std::size_t> tab, ScreenPoint at);
    void motion(ScreenPoint at);
    void release(std::optional<std::size_t> tab_under_pointer);

private:
    void start_floating(std::size_t source);
    void position_floating();
    void animate_floating();
    void stop_floating();

    WidgetUi& ui_;
    Scheduler& scheduler_;
    TabDragHooks hooks_;
    TabDragState drag_;
};

}  // namespace relaydesk
