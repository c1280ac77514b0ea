#pragma once
// Where dialogs open relative to the main window.
namespace relaydesk::layout {

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// The wide text prompt: centred horizontally, a third of the way down, never left of or above
// the main window's client area.
Point centred_prompt_position(Point client_origin, int main_width, int main_height, int dialog_width,
                              int dialog_height) noexcept;

// Top-left corner `offset` pixels right of and below the client area's.
Point near_root_position(Point client_origin, int offset = 40) noexcept;

}  // namespace relaydesk::layout
