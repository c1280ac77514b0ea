#include "harness/menus.hpp"

#include "harness/input.hpp"
#include "harness/windows.hpp"

namespace relaydesk::e2e {

namespace {
constexpr int kTargetLabelId = 1023;
}  // namespace

namespace {
std::vector<HWND> popup_menus(DWORD pid) {
    std::vector<HWND> menus;
    for (const HWND window : top_level_windows(pid))
        if (is_visible(window) && class_name_of(window) == L"#32768") menus.push_back(window);
    return menus;
}
}  // namespace

int open_popup_menus(DWORD pid) { return static_cast<int>(popup_menus(pid).size()); }

bool wait_for_popup_menus(DWORD pid, int count, Millis timeout) {
    return wait_until([&] { return open_popup_menus(pid) >= count; }, timeout);
}

bool open_context_menu(DWORD pid, HWND window, POINT client_point, Millis timeout) {
    if (!click_window(window, client_point, MouseButton::right).ok() || !wait_for_popup_menus(pid, 1, timeout))
        return false;
    RECT menu{};
    if (!GetWindowRect(popup_menus(pid).front(), &menu)) return false;
    // Beside the menu on the side with room; outside it the menu highlights nothing.
    const POINT away{menu.left >= 40 ? menu.left - 20 : menu.right + 20, menu.top + 4};
    return move_to(away).ok();
}

namespace {
bool press_menu_keys_once(DWORD pid, const std::vector<std::string>& chords, Millis timeout) {
    for (const std::string& chord : chords) {
        const std::vector<HWND> before = popup_menus(pid);
        if (!press_chord(chord).ok()) return false;
        const bool changes = (chord == "Down" && before.empty()) ||
                             (!before.empty() && (chord == "Right" || chord == "Enter" || chord == "Escape"));
        // Right in a menu opens a submenu or moves to the next menu of the bar: either way other
        // menu windows show.
        if (changes && !wait_until([&] { return popup_menus(pid) != before; }, timeout)) return false;
    }
    return true;
}
}  // namespace

bool press_menu_keys(DWORD pid, const std::vector<std::string>& chords, Millis timeout, HWND main_window) {
    // A walk from the menu bar starts from a known place, so it can start again. Right after a
    // dialog closed, Wine may still be handing the activation back and drop the first keys; the
    // walk then stops before its last key chose anything (each key that should change the menus
    // waited for it), the menus are closed and the walk runs once more.
    const bool from_menu_bar = !chords.empty() && chords.front() == "F10";
    for (int attempt = 0;; ++attempt) {
        const bool in_front = !from_menu_bar || main_window == nullptr || bring_to_foreground(main_window, timeout);
        if (in_front && press_menu_keys_once(pid, chords, timeout)) return true;
        if (!from_menu_bar || attempt == 2) return false;
        for (int i = 0; i < 3 && open_popup_menus(pid) > 0; ++i) press_chord("Escape");
        press_chord("Escape");  // leaves the menu bar's keyboard mode
        wait_until([&] { return open_popup_menus(pid) == 0; }, 2s);
    }
}

bool wait_for_target(HWND main_window, std::string_view title, Millis timeout, std::string* last) {
    const HWND label = wait_for_child(main_window, L"Static", kTargetLabelId, timeout);
    if (label == nullptr) return false;
    // The label names the window, then " · " and the delivery profile it gets.
    const std::string with_profile = std::string(title) + " \xC2\xB7 ";
    return wait_until(
        [&] {
            const std::optional<std::string> text = window_text(label);
            if (last != nullptr) *last = text.value_or("");
            return text && (*text == title || text->starts_with(with_profile));
        },
        timeout);
}

}  // namespace relaydesk::e2e
