// Every dialog of the real Relaydesk.exe driven by the keyboard alone, read from outside: the
// focus on open is the first field, Tab visits every tab stop in reading order (top to bottom,
// left to right) and comes round, Shift+Tab goes back, the focus rectangle is not hidden, and
// Escape closes the dialog without changing a file. Enter is shown where it matters: it confirms
// a one-line prompt and stays a line break in the tab editor's text.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
constexpr int kRowListId = 1002;
constexpr int kProfileAddId = 3201;  // the delivery profile manager's first button, "Add..."

struct Opened {
    HWND dialog = nullptr;
    std::string error;
};

struct DialogCase {
    const char* name;
    std::vector<std::string> keys;  // pressed in the main window; a walk starting with F10 is a menu walk
    const wchar_t* window_class;
    const char* typed = nullptr;    // typed into the first field before Escape
    bool from_rows = false;         // the row list has the focus before the keys
    const wchar_t* inner_class = nullptr;  // opened from the dialog by its first button, walked too
};

RECT rect_of(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

std::string describe(HWND control) {
    const RECT r = rect_of(control);
    return narrow(class_name_of(control)) + "#" + std::to_string(control_id_of(control)) + " '" +
           caption_text(control).value_or("") + "' at " + std::to_string(r.left) + "," + std::to_string(r.top);
}

std::string describe(const std::vector<HWND>& controls) {
    std::string out;
    for (HWND c : controls) out += "\n  " + describe(c);
    return out;
}

// `a` comes before `b` when read as a page: wholly above it, or beside it on the same line and to
// its left. A list beside a column of buttons comes before them all.
bool reads_before(HWND a, HWND b) {
    const RECT ra = rect_of(a);
    const RECT rb = rect_of(b);
    if (ra.bottom <= rb.top) return true;
    const bool same_line = ra.top < rb.bottom && rb.top < ra.bottom;
    return same_line && ra.left < rb.left;
}

bool is_multiline_text(HWND control) {
    return (static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE)) & ES_MULTILINE) != 0 &&
           class_name_of(control) != L"Button" && class_name_of(control) != L"ComboBox";
}

// The controls Tab should reach: visible, enabled direct children with WS_TABSTOP.
std::vector<HWND> tab_stops(HWND dialog) {
    std::vector<HWND> out;
    for (HWND child : child_windows(dialog)) {
        if (GetParent(child) != dialog || !is_visible(child) || !is_enabled(child)) continue;
        if ((static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE)) & WS_TABSTOP) != 0) out.push_back(child);
    }
    return out;
}

// The focused control, as the tab stop it belongs to (a combo box's own edit counts as the box).
HWND focus_in(HWND dialog) {
    HWND focus = focused_control(dialog);
    if (focus == dialog) return dialog;
    while (focus != nullptr && GetParent(focus) != dialog && GetParent(focus) != nullptr) focus = GetParent(focus);
    return focus != nullptr && GetParent(focus) == dialog ? focus : nullptr;
}

// Tab (Ctrl+Tab out of a multi-line text, which keeps Tab as a character) from the focus on
// open until it comes back; the focus after each key.
std::vector<HWND> walk(HWND dialog, bool backwards, std::size_t limit) {
    std::vector<HWND> seen{focus_in(dialog)};
    for (std::size_t i = 0; i < limit; ++i) {
        const HWND before = seen.back();
        std::string chord = before != nullptr && is_multiline_text(before) ? "Ctrl+Tab" : "Tab";
        if (backwards) chord = "Shift+" + chord;
        if (!press_chord(chord).ok()) break;
        wait_until([&] { return focus_in(dialog) != before; }, 2s);
        seen.push_back(focus_in(dialog));
        if (seen.back() == seen.front() || seen.back() == before) break;
    }
    return seen;
}

// The files of the program's folder, without the lines that keep which row is selected: the test
// itself clicks a row to edit it, and when that selection is saved is not the dialogs' business.
std::map<std::string, std::string> files_in(const std::filesystem::path& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() == L".exe") continue;
        std::string kept;
        std::istringstream lines(read_file(entry.path()).value_or("<unreadable>"));
        for (std::string line; std::getline(lines, line);)
            if (line.find("\"selected_index\"") == std::string::npos) kept += line + '\n';
        out[entry.path().filename().string()] = kept;
    }
    return out;
}

class DialogKeyboardE2E : public ::testing::Test {
protected:
    bool start() {
        if (!app.ready()) return false;
        // A row with a placeholder, so the template dialog has a field; a user's paste shortcut,
        // so the shortcut manager has buttons in its rows; no update check to write its time.
        if (!app.write_data_file("Relaydesk.dat", state_with_rows({"ssh {{host}}", "two"}))) return false;
        if (!app.write_data_file("Relaydesk.ini",
                                 "[typing]\r\npaste_shortcut = Ctrl+V\r\npaste_shortcut_presets = Ctrl+V,Alt+V,Ctrl+Shift+V\r\n"
                                 "\r\n[behavior]\r\nupdate_check_enabled = false\r\n"))
            return false;
        if (!app.start()) return false;
        main = app.main_window();
        list = wait_for_child(main, WC_LISTVIEWW, kRowListId, 5s);
        status = wait_for_child(main, L"Static", kStatusId, 5s);
        return list != nullptr && status != nullptr && bring_to_foreground(main);
    }

    Opened open(const DialogCase& c) {
        if (!bring_to_foreground(main)) return {nullptr, "the main window did not come to the front"};
        if (c.from_rows && (!click_window(list).ok() || !wait_for_focus(list, 3s)))
            return {nullptr, "the row list did not take the focus"};
        const bool menu_walk = !c.keys.empty() && c.keys.front() == "F10";
        if (menu_walk) {
            if (!press_menu_keys(app.pid(), c.keys, 5s, main)) return {nullptr, "the menu walk did not finish"};
        } else {
            for (const std::string& chord : c.keys)
                if (!press_chord(chord).ok()) return {nullptr, "could not press " + chord};
        }
        HWND dialog = wait_for_window(WindowQuery{.pid = app.pid(), .class_name = c.window_class}, 5s);
        if (dialog == nullptr) return {nullptr, "no window of its class opened"};
        if (!wait_until([&] { return focus_in(dialog) != nullptr; }, 3s)) return {dialog, "nothing in it has the focus"};
        return {dialog, {}};
    }

    // The checks every dialog shares; what failed, one line each.
    void check_keyboard(const char* name, HWND dialog) {
        SCOPED_TRACE(name);
        const std::vector<HWND> stops = tab_stops(dialog);
        // A dialog moves the focus to its field after it has been shown: on a loaded machine the
        // window itself may still hold it for a moment.
        HWND first = focus_in(dialog);
        if (!stops.empty())
            wait_until([&] {
                first = focus_in(dialog);
                return std::find(stops.begin(), stops.end(), first) != stops.end();
            }, 3s);
        if (stops.empty()) {
            // A dialog that reads every key itself (the key combination) keeps the focus.
            EXPECT_EQ(first, dialog) << describe(first);
            return;
        }
        std::vector<HWND> reading = stops;
        std::stable_sort(reading.begin(), reading.end(), reads_before);
        EXPECT_EQ(first, reading.front()) << "the focus on open is not the first field: " << describe(first)
                                          << "\nin reading order:" << describe(reading);

        const std::vector<HWND> forward = walk(dialog, false, stops.size() + 2);
        EXPECT_EQ(forward.back(), forward.front()) << "Tab did not come round:" << describe(forward);
        std::vector<HWND> visited(forward.begin(), forward.end() - 1);
        for (std::size_t i = 0; i + 1 < visited.size(); ++i)
            EXPECT_TRUE(reads_before(visited[i], visited[i + 1]))
                << "Tab goes from " << describe(visited[i]) << " to " << describe(visited[i + 1]);
        std::vector<HWND> sorted_visited = visited;
        std::vector<HWND> sorted_stops = stops;
        std::sort(sorted_visited.begin(), sorted_visited.end());
        std::sort(sorted_stops.begin(), sorted_stops.end());
        EXPECT_EQ(sorted_visited, sorted_stops) << "Tab visited:" << describe(visited) << "\ntab stops:" << describe(stops);

        const std::vector<HWND> backward = walk(dialog, true, 1);
        if (backward.size() == 2) {
            EXPECT_EQ(backward[1], visited.back()) << "Shift+Tab from the first field";
        }

        // The focus rectangle is drawn: neither the dialog nor the focused control hides it.
        for (HWND w : {dialog, focus_in(dialog)}) {
            const auto state = send_message(w, WM_QUERYUISTATE);
            ASSERT_TRUE(state.has_value());
            EXPECT_EQ(*state & UISF_HIDEFOCUS, 0) << describe(w);
        }
    }

    bool escape_closes(HWND dialog, const char* typed) {
        if (typed != nullptr) {
            const HWND field = focus_in(dialog);
            if (field == nullptr || !type_text(typed).ok()) return false;
            wait_until([&] { return window_text(focused_control(dialog)).value_or("").find(typed) != std::string::npos; }, 2s);
        }
        return press_chord("Escape").ok() && wait_for_window_gone(dialog, 5s);
    }

    RelaydeskApp app{"dialogkeys"};
    HWND main = nullptr;
    HWND list = nullptr;
    HWND status = nullptr;
};

TEST_F(DialogKeyboardE2E, EveryDialogWalksInReadingOrderAndEscapeChangesNothing) {
    ASSERT_TRUE(start()) << app.error();
    // The menu walks follow the menu bar: File, Edit, Settings, Help.
    const std::vector<DialogCase> cases{
        {"find", {"Ctrl+F"}, L"RelaydeskFindDialog", "two"},
        {"find and replace", {"Ctrl+H"}, L"RelaydeskReplaceDialog", "two"},
        {"tab editor", {"Ctrl+E"}, L"RelaydeskTabEditor", "changed"},
        {"template variables", {"F10", "Right", "Down", "Up", "Enter"}, L"RelaydeskTemplateDialog", "example.org"},
        {"edit a row", {"F2"}, L"RelaydeskWidePrompt", "changed", true},
        {"skip-line prefix", {"F10", "Right", "Right", "Down", "Down", "Down", "Down", "Right", "Down", "Down", "Enter"},
         L"RelaydeskWidePrompt", "#"},
        {"capture hotkey", {"F10", "Right", "Right", "Down", "Down", "Down", "Down", "Down", "Right", "Enter"},
         L"RelaydeskKeyComboDialog"},
        {"paste shortcuts", {"F10", "Right", "Right", "Down", "Down", "Down", "Right", "Down", "Down", "Right", "Up", "Enter"},
         L"RelaydeskPresetManager"},
        {"delivery profiles", {"F10", "Right", "Right", "Down", "Down", "Down", "Right", "Down", "Down", "Down", "Down",
                               "Down", "Down", "Down", "Enter"},
         L"RelaydeskProfileManager", nullptr, false, L"RelaydeskProfileEditor"},
        {"snippet manager", {"F10", "Down", "Up", "Right", "Up", "Enter"}, L"RelaydeskSnippetManager"},
        {"about", {"F10", "Right", "Right", "Right", "Down", "Enter"}, L"RelaydeskAboutDialog"},
    };
    const auto files_before = files_in(app.folder());
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Opened opened = open(c);
        ASSERT_TRUE(opened.dialog != nullptr && opened.error.empty()) << opened.error;
        check_keyboard(c.name, opened.dialog);
        if (c.inner_class != nullptr) {
            ASSERT_TRUE(click_dialog_button(opened.dialog, kProfileAddId));
            HWND inner = wait_for_window(WindowQuery{.pid = app.pid(), .class_name = c.inner_class}, 5s);
            ASSERT_TRUE(inner != nullptr && wait_until([&] { return focus_in(inner) != nullptr; }, 3s));
            EXPECT_EQ(GetWindow(inner, GW_OWNER), opened.dialog) << "opened over the dialog that asked";
            check_keyboard("inner dialog", inner);
            EXPECT_TRUE(escape_closes(inner, "typed"));
            EXPECT_TRUE(wait_until([&] { return focus_in(opened.dialog) != nullptr; }, 3s))
                << "the focus comes back to the dialog below";
        }
        EXPECT_TRUE(escape_closes(opened.dialog, c.typed)) << "Escape did not close it";
        if (HasFatalFailure()) return;
    }
    // A save follows a change within a moment; nothing of the user's may have been written.
    Sleep(1500);
    EXPECT_EQ(files_in(app.folder()), files_before);
    EXPECT_TRUE(first_tab_rows(app.read_data_file("Relaydesk.dat").value_or("")) ==
                (std::vector<std::string>{"ssh {{host}}", "two"}));
}

TEST_F(DialogKeyboardE2E, EnterConfirmsAOneLinePromptAndIsALineBreakInTheEditorsText) {
    ASSERT_TRUE(start()) << app.error();
    // The row's prompt (the row clicked, the second): the entry is focused with its text selected;
    // typing replaces it, Enter is OK.
    const Opened prompt = open({"edit a row", {"F2"}, L"RelaydeskWidePrompt", nullptr, true});
    ASSERT_TRUE(prompt.dialog != nullptr && prompt.error.empty()) << prompt.error;
    ASSERT_TRUE(type_text("renamed").ok());
    ASSERT_TRUE(press_chord("Enter").ok());
    ASSERT_TRUE(wait_for_window_gone(prompt.dialog, 5s));
    EXPECT_TRUE(wait_until([&] {
        return first_tab_rows(app.read_data_file("Relaydesk.dat").value_or("")) ==
               std::vector<std::string>{"ssh {{host}}", "renamed"};
    }, 5s)) << app.read_data_file("Relaydesk.dat").value_or("");

    // The tab editor: Enter breaks the line and the editor stays; Ctrl+Tab leaves the text for the
    // buttons, and Alt with a button's letter presses it from the text.
    const Opened editor = open({"tab editor", {"Ctrl+E"}, L"RelaydeskTabEditor"});
    ASSERT_TRUE(editor.dialog != nullptr && editor.error.empty()) << editor.error;
    const HWND text = focus_in(editor.dialog);
    ASSERT_TRUE(text != nullptr && is_multiline_text(text)) << describe(text);
    ASSERT_TRUE(press_chord("Ctrl+End").ok());
    ASSERT_TRUE(press_chord("Enter").ok());
    ASSERT_TRUE(type_text("three").ok());
    EXPECT_TRUE(wait_until([&] { return window_text(text).value_or("").find("three") != std::string::npos; }, 3s));
    EXPECT_TRUE(is_visible(editor.dialog)) << "Enter in the text closed the editor";
    const std::string shown = window_text(text).value_or("");
    EXPECT_LT(shown.find("renamed"), shown.find("three")) << shown;
    EXPECT_NE(shown.find("three"), std::string::npos) << shown;
    ASSERT_TRUE(press_chord("Ctrl+S").ok());
    EXPECT_TRUE(wait_until([&] {
        return first_tab_rows(app.read_data_file("Relaydesk.dat").value_or("")) ==
               std::vector<std::string>{"ssh {{host}}", "renamed", "three"};
    }, 5s)) << app.read_data_file("Relaydesk.dat").value_or("");
    ASSERT_TRUE(wait_for_focus(text, 3s));
    ASSERT_TRUE(press_chord("Ctrl+Tab").ok());
    EXPECT_TRUE(wait_until([&] { return class_name_of(focus_in(editor.dialog)) == L"Button"; }, 3s))
        << describe(focus_in(editor.dialog));
    ASSERT_TRUE(press_chord("Shift+Tab").ok());
    ASSERT_TRUE(wait_for_focus(text, 3s));
    const std::string close = window_text(find_child(editor.dialog, L"Button", IDCANCEL)).value_or("");
    const std::size_t mark = close.find('&');
    ASSERT_TRUE(mark != std::string::npos && mark + 1 < close.size()) << close;
    ASSERT_TRUE(press_chord(std::string("Alt+") + static_cast<char>(toupper(static_cast<unsigned char>(close[mark + 1])))).ok());
    EXPECT_TRUE(wait_for_window_gone(editor.dialog, 5s)) << "Alt+" << close[mark + 1] << " from the text did not press " << close;
}

}  // namespace
}  // namespace relaydesk::e2e
