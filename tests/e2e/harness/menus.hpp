// Driving a program's menus by keyboard and waiting for what each key opens or closes.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "harness/wait.hpp"

namespace relaydesk::e2e {

// Popup menus of process `pid` on screen now (windows of the system's menu class "#32768").
int open_popup_menus(DWORD pid);
// Waits until at least `count` popup menus of `pid` are on screen.
bool wait_for_popup_menus(DWORD pid, int count, Millis timeout = 5s);

// Right-clicks `window` at `client_point` and waits for the context menu. The pointer then leaves
// the menu: the menu opens under it, and a pointer event that arrives after the menu is on screen
// would highlight the item under it, so a following Down would start one item too far.
bool open_context_menu(DWORD pid, HWND window, POINT client_point, Millis timeout = 5s);

// Presses each chord in turn; a chord that changes which menus are on screen waits for that
// change before the next key goes (a key that comes before its menu is open may be lost): Down
// from the menu bar waits for its menu, Right, Enter and Escape inside a menu wait for another
// menu, a submenu, or the menu closed. Moves within one menu change nothing to wait for. A walk
// that starts with F10 (from the menu bar) and stops short is closed and walked again, twice at most;
// with `main_window` given, each such walk first brings it to the front.
bool press_menu_keys(DWORD pid, const std::vector<std::string>& chords, Millis timeout = 5s,
                     HWND main_window = nullptr);

// The main window's target label shows `title` (followed by the profile it gets, if any): the
// program has seen that window in front.
bool wait_for_target(HWND main_window, std::string_view title, Millis timeout = 5s, std::string* last = nullptr);

}  // namespace relaydesk::e2e
