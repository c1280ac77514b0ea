#include "core/send/terminal_windows.hpp"

#include <algorithm>
#include <array>

namespace relaydesk::send {

namespace {

// Top-level window classes of terminals that copy a selection on Ctrl+Insert and pass Ctrl+C
// to the program as an interrupt when nothing is selected. Electron-based terminals share the
// class of every Chromium window and cannot be told apart this way.
constexpr std::array<std::string_view, 8> TERMINAL_CLASSES = {
    "ConsoleWindowClass",              // the classic console (cmd, PowerShell, conhost)
    "CASCADIA_HOSTING_WINDOW_CLASS",   // Windows Terminal
    "mintty",                          // Git Bash, Cygwin, MSYS2
    "PuTTY",                           // PuTTY (Ctrl+C goes to the remote program)
    "KiTTY",                           // the PuTTY derivative of that name
    "VirtualConsoleClass",             // ConEmu and Cmder
    "org.wezfurlong.wezterm",          // WezTerm
    "WineConsoleClass",                // Wine's console
};

bool equal_ascii_case(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

}  // namespace

bool is_terminal_window_class(std::string_view class_name) noexcept {
    return std::any_of(TERMINAL_CLASSES.begin(), TERMINAL_CLASSES.end(),
                       [&](std::string_view known) { return equal_ascii_case(known, class_name); });
}

}  // namespace relaydesk::send
