// Keyboard and mouse input through SendInput, as a user's hands would give it to the focused window.
#pragma once

#include <windows.h>

#include <optional>
#include <string_view>
#include <vector>

namespace relaydesk::e2e {

struct InputResult {
    size_t requested = 0;  // input records
    size_t sent = 0;       // records SendInput accepted
    DWORD error = 0;       // GetLastError when fewer were sent, or ERROR_INVALID_PARAMETER for a bad chord
    bool ok() const { return error == 0 && sent == requested; }
};

// Virtual keys of a chord such as "Ctrl+Shift+V", "Alt+F4", "Enter", "Shift+Tab", "F5", "Ctrl+Alt+C":
// modifiers Ctrl, Alt, Shift, Win; keys A-Z, 0-9, F1-F24, Enter, Tab, Esc, Space, Backspace, Delete,
// Insert, Home, End, PageUp, PageDown, Up, Down, Left, Right. Case-insensitive; nothing when unknown.
std::optional<std::vector<WORD>> parse_chord(std::string_view chord);

// Presses the keys in order and releases them in reverse order, in one SendInput call.
InputResult press_keys(const std::vector<WORD>& keys);
InputResult press_chord(std::string_view chord);
// Types text as Unicode keystrokes (surrogate pairs included); "\r\n", "\r" and "\n" are one Enter.
InputResult type_text(std::string_view utf8);
// Left click at a screen point, or at a point in window's client area (default: its centre).
enum class MouseButton { left, right };
InputResult click_at(POINT screen);
InputResult click_at(POINT screen, MouseButton button);
InputResult click_window(HWND window, std::optional<POINT> client_point = std::nullopt);
InputResult click_window(HWND window, std::optional<POINT> client_point, MouseButton button);

// One key pressed (down) or let go (up), to hold a modifier around clicks.
InputResult key_down(WORD vk);
InputResult key_up(WORD vk);
// The left button's parts of a drag, each at a screen point: press, move (button held), release.
InputResult left_down_at(POINT screen);
InputResult move_to(POINT screen);
InputResult left_up_at(POINT screen);
// Two left clicks in one SendInput call (a double click).
InputResult double_click_at(POINT screen);
// A screen point from a point in the window's client area.
POINT screen_point(HWND window, POINT client);

}  // namespace relaydesk::e2e
