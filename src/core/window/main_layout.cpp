/*
 * Computes the main window layout in one pass with no state. The dock handle strip sits at the
 * left, then the content runs from the top down: a toolbar grid of five columns by two rows, then
 * the tab strip. The footer is placed from the bottom up, with the status line below the lock
 * button and target label. The rows area takes whatever height is left between the tabs and the
 * footer. Spacing constants are 96-DPI pixels scaled through px.
 */
#include "core/window/main_layout.hpp"

#include <algorithm>
#include <cmath>

#include "core/window/edge_dock_geometry.hpp"

namespace relaydesk::layout {

namespace {
constexpr int CONTENT_MARGIN = 12;
constexpr int SECTION_GAP = 8;
constexpr int CELL_GAP = 2;
constexpr int LOCK_GAP = 6;
constexpr int STATUS_GAP = 4;

// lround rounds halves away from zero, so 1.5 pixels becomes 2.
int px(double scale, int value) { return static_cast<int>(std::lround(value * scale)); }
}  // namespace

int first_column_width(const Size& capture, const Size& back, const Size& skip) noexcept {
    // Back and Skip share column 0 as two equal halves, so the column must be twice the wider of
    // the two.
    return std::max(capture.width, 2 * std::max(back.width, skip.width));
}

MainLayout compute_main_layout(const MainLayoutInput& in) noexcept {
    MainLayout out;
    const double s = in.scale;
    // The same width the edge dock gives the collapsed window at this DPI.
    const int bar = in.dock_handle_visible ? dock::dock_metrics(static_cast<int>(std::lround(s * 96))).bar_width : 0;
    out.dock_handle = {0, 0, bar, in.client_height};
    // The toggle button: 3 pixels narrower than the bar, centred in it.
    const int button = std::max(0, bar - px(s, 3));
    // At scale 1 the bar is 18 and the button 15, so the button starts at x 1.
    out.dock_button = {(bar - button) / 2, 0, button, in.client_height};
    const int margin = px(s, CONTENT_MARGIN);
    out.content = {bar, 0, std::max(0, in.client_width - bar), in.client_height};
    const int left = bar + margin;
    // right never falls left of left, so width stays at least 0 on a narrow client.
    const int right = std::max(left, in.client_width - margin);
    const int width = right - left;
    int y = margin;

    // Toolbar: two rows of cells, each column as wide as its widest member.
    const auto& n = in.natural;
    const int gap = px(s, CELL_GAP);
    const std::array<int, 5> column_width = {
        first_column_width(n[CAPTURE], n[BACK], n[SKIP]),
        std::max(n[SEND].width, n[CONTINUOUS].width),
        std::max(n[DELETE_ROWS].width, n[REMOVE_BLANKS].width),
        std::max(n[CLEAR_ALL].width, n[REMOVE_SKIPPED].width),
        std::max(n[AUTO_ENTER].width, n[PASTE_LABEL].width + n[PASTE_COMBO].width),
    };
    const int row0_height = std::max(in.button_height, n[CAPTURE].height);
    const int row1_height = std::max({in.button_height, n[BACK].height, n[PASTE_COMBO].height});
    std::array<int, 5> column_x{};
    int x = left;
    // Columns are not clamped to the client width; a toolbar wider than the window overflows, and
    // toolbar_client_width reports the width it needs.
    for (std::size_t c = 0; c < column_x.size(); ++c) {
        column_x[c] = x;
        x += column_width[c] + gap;
    }
    out.toolbar[CAPTURE] = {column_x[0], y, column_width[0], row0_height};
    out.toolbar[SEND] = {column_x[1], y, n[SEND].width, row0_height};  // left-aligned, not stretched
    out.toolbar[DELETE_ROWS] = {column_x[2], y, column_width[2], row0_height};
    out.toolbar[CLEAR_ALL] = {column_x[3], y, column_width[3], row0_height};
    out.toolbar[AUTO_ENTER] = {column_x[4], y, column_width[4], row0_height};
    const int y1 = y + row0_height + gap;
    const int pair_width = 2 * std::max(n[BACK].width, n[SKIP].width);
    // pair_width is always even, so Back and Skip get equal halves.
    const int half = pair_width / 2;
    out.toolbar[BACK] = {column_x[0], y1, half, row1_height};
    out.toolbar[SKIP] = {column_x[0] + half, y1, pair_width - half, row1_height};
    out.toolbar[CONTINUOUS] = {column_x[1], y1, column_width[1], row1_height};
    out.toolbar[REMOVE_BLANKS] = {column_x[2], y1, column_width[2], row1_height};
    out.toolbar[REMOVE_SKIPPED] = {column_x[3], y1, column_width[3], row1_height};
    // The label is centred vertically in row 1, never above the row top.
    const int label_y = y1 + std::max(0, (row1_height - n[PASTE_LABEL].height) / 2);
    out.toolbar[PASTE_LABEL] = {column_x[4], label_y, n[PASTE_LABEL].width, n[PASTE_LABEL].height};
    // The combo starts right at the label's end, with no gap between them.
    out.toolbar[PASTE_COMBO] = {column_x[4] + n[PASTE_LABEL].width, y1, n[PASTE_COMBO].width, row1_height};
    y = y1 + row1_height + px(s, SECTION_GAP);
    out.toolbar_client_width = column_x[4] + column_width[4] + margin;

    out.tabs = {left, y, width, in.tab_height};
    y += in.tab_height + px(s, SECTION_GAP);

    // Footer from the bottom up: status line, then lock button and target label.
    const int bottom = std::max(y, in.client_height - margin);
    const int status_top = bottom - in.text_height;
    out.status = {left, status_top, width, in.text_height};
    const int footer_top = status_top - px(s, STATUS_GAP) - in.button_height;
    out.lock = {left, footer_top, in.lock_width, in.button_height};
    const int target_x = left + in.lock_width + px(s, LOCK_GAP);
    out.target = {target_x, footer_top + std::max(0, (in.button_height - in.text_height) / 2),
                  std::max(0, right - target_x), in.text_height};
    // The rows area is clamped to height 0 when the footer leaves no room.
    out.rows = {left, y, width, std::max(0, footer_top - px(s, SECTION_GAP) - y)};
    return out;
}

}  // namespace relaydesk::layout
