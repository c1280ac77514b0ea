#pragma once
// Where every control of the main window goes, computed from the client size and the natural
// sizes of the controls (already scaled for the monitor's DPI). No window handles: tested on Linux.
#include <array>

namespace relaydesk::layout {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
    int width = 0, height = 0;
};

// Toolbar cells, row-major: row 0 capture, send, delete, clear all, auto enter; row 1 the
// back/skip pair, continuous send, remove blanks, remove skipped, the paste label + combo.
enum ToolbarCell { CAPTURE, SEND, DELETE_ROWS, CLEAR_ALL, AUTO_ENTER, BACK, SKIP, CONTINUOUS, REMOVE_BLANKS,
                   REMOVE_SKIPPED, PASTE_LABEL, PASTE_COMBO, TOOLBAR_CELLS };

struct MainLayoutInput {
    int client_width = 0;
    int client_height = 0;
    double scale = 1.0;                                 // DPI / 96
    std::array<Size, TOOLBAR_CELLS> natural{};          // natural sizes of the toolbar controls
    int tab_height = 0;                                 // tab strip
    int lock_width = 0;                                 // ten characters plus padding
    int text_height = 0;                                // one line of the interface font
    int button_height = 0;
    bool dock_handle_visible = true;                    // off: the content starts at the left edge
};

struct MainLayout {
    Rect dock_handle;
    Rect dock_button;
    Rect content;
    std::array<Rect, TOOLBAR_CELLS> toolbar{};
    Rect tabs;
    Rect rows;
    Rect lock;
    Rect target;
    Rect status;
    // The client width at which the whole toolbar shows: its right end plus the margin. Long
    // captions (German, or large fonts) need more than the default window width.
    int toolbar_client_width = 0;
};

// Width of column 0: Capture, or twice the wider of Back and Skip when that is more.
int first_column_width(const Size& capture, const Size& back, const Size& skip) noexcept;

MainLayout compute_main_layout(const MainLayoutInput& in) noexcept;

}  // namespace relaydesk::layout
