// The editing dialogs of the real Relaydesk.exe, driven with the keyboard: the tab text editor,
// Find & Replace with an expression, the template variables dialog, and a full tab of 100,000
// rows to measure them on. Results are read from the state file and the status line.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
constexpr wchar_t kEditorClass[] = L"RelaydeskTabEditor";
constexpr wchar_t kFindClass[] = L"RelaydeskFindDialog";
constexpr wchar_t kReplaceClass[] = L"RelaydeskReplaceDialog";
constexpr wchar_t kTemplateClass[] = L"RelaydeskTemplateDialog";
constexpr int kEditorTextId = 3202;
constexpr int kEditorCountId = 3203;
constexpr int kFormMessageId = 3003;
constexpr int kFormRunId = IDOK;
constexpr int kFormFirstEntryId = 3100;

// Set RELAYDESK_E2E_HOLD_MS to keep an opened dialog on screen for a screenshot.
void hold_for_screenshot() {
    wchar_t value[16] = {};
    if (GetEnvironmentVariableW(L"RELAYDESK_E2E_HOLD_MS", value, 16) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(_wtoi(value)));
}

long long ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
}

class EditDialogsE2E : public ::testing::Test {
protected:
    bool start(const std::vector<std::string>& rows, std::vector<int> sent = {}, std::string settings = {}) {
        if (!app.ready()) return false;
        if (!app.write_data_file("Relaydesk.dat", state_with_rows(rows, std::move(sent)))) return false;
        if (!settings.empty() && !app.write_data_file("Relaydesk.ini", settings)) return false;
        if (!app.start()) return false;
        main = app.main_window();
        status = wait_for_child(main, L"Static", kStatusId, 5s);
        return status != nullptr && wait_until([&] { return is_visible(main); }, 5s) && bring_to_foreground(main);
    }
    std::string state() const { return app.read_data_file("Relaydesk.dat").value_or(""); }
    bool wait_rows(const std::vector<std::string>& expected, Millis timeout = 5s) const {
        return wait_until([&] { return first_tab_rows(state()) == expected; }, timeout);
    }
    bool wait_status(const std::string& expected, Millis timeout = 10s) const {
        return wait_for_text(status, expected, timeout);
    }
    std::string status_text() const { return window_text(status).value_or("<none>"); }
    HWND wait_dialog(const wchar_t* cls, Millis timeout = 5s) const {
        return wait_for_window(WindowQuery{.pid = app.pid(), .class_name = cls}, timeout);
    }
    // Presses each chord in turn, each waiting for the menu it opens or closes.
    bool keys(const std::vector<std::string>& chords) const { return press_menu_keys(app.pid(), chords); }

    RelaydeskApp app{"edit"};
    HWND main = nullptr;
    HWND status = nullptr;
};

TEST_F(EditDialogsE2E, TheEditorAppliesAnEditKeepsMarksAndTheMainWindowUndoesIt) {
    ASSERT_TRUE(start({"alpha", "beta", "gamma"}, {0, 2})) << app.error();
    ASSERT_TRUE(press_chord("Ctrl+E").ok());
    HWND editor = wait_dialog(kEditorClass);
    ASSERT_TRUE(editor);
    EXPECT_EQ(window_text(editor), "Edit TAB_1");
    HWND text = wait_for_child(editor, L"", kEditorTextId, 5s);
    ASSERT_TRUE(text);
    HWND count = find_child(editor, L"Static", kEditorCountId);
    EXPECT_TRUE(wait_for_text(count, "3 item(s)", 5s));
    ASSERT_TRUE(wait_for_focus(text, 5s));

    // Replace the second line as a user would: select everything and type the new text.
    ASSERT_TRUE(press_chord("Ctrl+A").ok());
    ASSERT_TRUE(type_text("alpha\ndelta\ngamma\nnew").ok());
    EXPECT_TRUE(wait_for_text(count, "4 item(s)", 5s)) << window_text(count).value_or("");
    // The text area's own undo takes back the last typing, not a change of the tab.
    ASSERT_TRUE(press_chord("Ctrl+Z").ok());
    EXPECT_TRUE(wait_until([&] { return window_text(text).value_or("").find("new") == std::string::npos; }, 5s))
        << window_text(text).value_or("");
    EXPECT_EQ(first_tab_rows(state()), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    ASSERT_TRUE(press_chord("Ctrl+A").ok());
    ASSERT_TRUE(type_text("alpha\ndelta\ngamma").ok());
    hold_for_screenshot();
    ASSERT_TRUE(press_chord("Ctrl+S").ok());
    ASSERT_TRUE(wait_rows({"alpha", "delta", "gamma"})) << status_text();
    EXPECT_EQ(first_tab_sent(state()), (std::vector<int>{0, 2}));
    EXPECT_EQ(status_text(), "Updated this tab to 3 item(s).");

    // Escape closes the editor; Ctrl+Z in the main window brings the rows back in one step.
    ASSERT_TRUE(press_chord("Esc").ok());
    ASSERT_TRUE(wait_for_window_gone(editor, 5s));
    ASSERT_TRUE(bring_to_foreground(main));
    ASSERT_TRUE(press_chord("Ctrl+Z").ok());
    EXPECT_TRUE(wait_rows({"alpha", "beta", "gamma"})) << status_text();
    EXPECT_EQ(first_tab_sent(state()), (std::vector<int>{0, 2}));
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(EditDialogsE2E, ReplaceAllWithAnExpressionAndABadExpressionShownInTheDialog) {
    ASSERT_TRUE(start({"a=b", "keep", "x=y"})) << app.error();
    ASSERT_TRUE(press_chord("Ctrl+H").ok());
    HWND dialog = wait_dialog(kReplaceClass);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(window_text(dialog), "Find & Replace");
    HWND find_entry = wait_for_child(dialog, L"Edit", kFormFirstEntryId, 5s);
    ASSERT_TRUE(find_entry);
    ASSERT_TRUE(wait_for_focus(find_entry, 5s));
    ASSERT_TRUE(type_text(R"((\w+)=(\w+))").ok());
    ASSERT_TRUE(press_chord("Tab").ok());
    ASSERT_TRUE(type_text(R"(\2 is \1)").ok());
    ASSERT_TRUE(press_chord("Tab").ok());  // the check box
    ASSERT_TRUE(press_chord("Space").ok());
    hold_for_screenshot();
    ASSERT_TRUE(press_chord("Enter").ok());
    ASSERT_TRUE(wait_rows({"b is a", "keep", "y is x"})) << status_text();
    EXPECT_EQ(status_text(), "Replaced 2 occurrence(s) in 2 item(s).");
    EXPECT_TRUE(IsWindow(dialog));  // it stays open after a run

    // A broken expression: reported in the dialog and on the status line, nothing changes.
    ASSERT_TRUE(set_window_text(find_entry, "[unclosed"));
    ASSERT_TRUE(click_window(find_child(dialog, L"Button", kFormRunId)).ok());
    HWND message = find_child(dialog, L"Static", kFormMessageId);
    ASSERT_TRUE(message);
    EXPECT_TRUE(wait_until(
        [&] { return window_text(message).value_or("").starts_with("Invalid regular expression: "); }, 5s))
        << window_text(message).value_or("");
    EXPECT_EQ(status_text(), window_text(message));
    EXPECT_EQ(first_tab_rows(state()), (std::vector<std::string>{"b is a", "keep", "y is x"}));
    ASSERT_TRUE(press_chord("Esc").ok());
    EXPECT_TRUE(wait_for_window_gone(dialog, 5s));
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(EditDialogsE2E, TheTemplateDialogFillsTwoVariables) {
    ASSERT_TRUE(start({"login {{user}} on {{host}}", "ping {{host}}"})) << app.error();
    // Edit > the last entry, Fill template variables..., by keyboard.
    ASSERT_TRUE(keys({"F10", "Right", "Down", "Up", "Enter"}));
    HWND dialog = wait_dialog(kTemplateClass);
    ASSERT_TRUE(dialog) << status_text();
    HWND first = wait_for_child(dialog, L"Edit", kFormFirstEntryId, 5s);
    ASSERT_TRUE(first);
    ASSERT_TRUE(find_child(dialog, L"Edit", kFormFirstEntryId + 1));
    ASSERT_TRUE(wait_for_focus(first, 5s));
    ASSERT_TRUE(type_text("alice").ok());
    ASSERT_TRUE(press_chord("Tab").ok());
    ASSERT_TRUE(type_text("db1").ok());
    ASSERT_TRUE(press_chord("Enter").ok());
    ASSERT_TRUE(wait_rows({"login alice on db1", "ping db1"})) << status_text();
    EXPECT_EQ(status_text(), "Filled in 2 variable(s).");
    EXPECT_EQ(app.close(), 0u);
}

std::vector<std::string> big_tab(int count) {
    std::vector<std::string> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) rows.push_back("row " + std::to_string(i) + " of the big tab");
    return rows;
}

// Opening and applying on 10,000 rows; the load alone up to 100,000 lines is EditorLoadE2E's.
TEST_F(EditDialogsE2E, ATenThousandRowTabOpensInTheEditorAndAppliesAOneLineEdit) {
    ASSERT_TRUE(start(big_tab(10000), {}, "[limits]\r\nmax_items = 100000\r\n")) << app.error();
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(press_chord("Ctrl+E").ok());
    HWND editor = wait_dialog(kEditorClass, 120s);
    ASSERT_TRUE(editor);
    HWND count = wait_for_child(editor, L"Static", kEditorCountId, 5s);
    ASSERT_TRUE(wait_for_text(count, "10000 item(s)", 60s)) << window_text(count).value_or("");
    HWND text = find_child(editor, L"", kEditorTextId);
    ASSERT_TRUE(wait_for_focus(text, 60s));
    const long long open_ms = ms_since(t0);

    ASSERT_TRUE(press_chord("Ctrl+Home").ok());
    ASSERT_TRUE(type_text("x").ok());
    t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(press_chord("Ctrl+S").ok());
    ASSERT_TRUE(wait_status("Updated this tab to 10000 item(s).", 60s)) << status_text();
    const long long apply_ms = ms_since(t0);
    // The state file is written in the background: wait for the applied rows to reach it.
    std::vector<std::string> saved;
    EXPECT_TRUE(wait_until(
        [&] {
            saved = first_tab_rows(state());
            return saved.size() == 10000u && saved.front() == "xrow 0 of the big tab";
        },
        30s))
        << (saved.empty() ? std::string("<no rows>") : saved.front());
    std::printf("[e2e] 10000 rows: editor open %lld ms, apply one-line edit %lld ms\n", open_ms, apply_ms);
    EXPECT_EQ(app.close(), 0u);
}

// How long a large tab takes to open in the editor, printed for the notes (no limit asserted:
// the time is mostly the text control's own layout under Wine); the load must leave a working
// multi-level undo that stops at the loaded text.
class EditorLoadE2E : public EditDialogsE2E, public ::testing::WithParamInterface<int> {};

TEST_P(EditorLoadE2E, ALargeTabOpensInTheEditorWithAWorkingUndo) {
    const int rows = GetParam();
    ASSERT_TRUE(start(big_tab(rows), {}, "[limits]\r\nmax_items = 100000\r\n")) << app.error();
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(press_chord("Ctrl+E").ok());
    HWND editor = wait_dialog(kEditorClass, 600s);
    ASSERT_TRUE(editor);
    const long long window_ms = ms_since(t0);
    HWND text = wait_for_child(editor, L"", kEditorTextId, 5s);
    ASSERT_TRUE(text);
    ASSERT_TRUE(wait_for_focus(text, 600s));
    const long long focus_ms = ms_since(t0);
    HWND count = find_child(editor, L"Static", kEditorCountId);
    const std::string expected_count = std::to_string(rows) + " item(s)";
    ASSERT_TRUE(wait_for_text(count, expected_count, 60s)) << window_text(count).value_or("");

    // Every row is one line: a load that splits a line break in two adds empty lines.
    EXPECT_EQ(send_message(text, EM_GETLINECOUNT).value_or(-1), rows);
    const auto length = [&] { return send_message(text, WM_GETTEXTLENGTH).value_or(-1); };
    const LRESULT loaded = length();
    ASSERT_GT(loaded, rows);
    // Typing, then a deletion: two steps. A single-level undo would redo on the second Ctrl+Z.
    ASSERT_TRUE(press_chord("Ctrl+Home").ok());
    ASSERT_TRUE(type_text("ab").ok());
    ASSERT_TRUE(wait_until([&] { return length() == loaded + 2; }, 30s)) << length();
    ASSERT_TRUE(press_chord("Delete").ok());
    ASSERT_TRUE(wait_until([&] { return length() == loaded + 1; }, 30s)) << length();
    ASSERT_TRUE(press_chord("Ctrl+Z").ok());
    ASSERT_TRUE(wait_until([&] { return length() == loaded + 2; }, 30s)) << length();
    ASSERT_TRUE(press_chord("Ctrl+Z").ok());
    ASSERT_TRUE(wait_until([&] { return length() == loaded; }, 30s)) << length();
    // The load itself is not a step: one more undo leaves the text as it was opened.
    ASSERT_TRUE(press_chord("Ctrl+Z").ok());
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(length(), loaded);
    std::printf("[e2e] editor load %d lines: window %lld ms, ready for keys %lld ms\n", rows, window_ms, focus_ms);
    ASSERT_TRUE(press_chord("Escape").ok());
    EXPECT_TRUE(wait_for_window_gone(editor, 30s));
    EXPECT_EQ(app.close(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Lines, EditorLoadE2E, ::testing::Values(10000, 50000, 100000));

TEST_F(EditDialogsE2E, AHundredThousandRowTabFindNextAtTheFarEndAndReplaceAll) {
    ASSERT_TRUE(start(big_tab(100000), {}, "[limits]\r\nmax_items = 100000\r\n")) << app.error();
    ASSERT_TRUE(press_chord("Ctrl+F").ok());
    HWND find = wait_dialog(kFindClass);
    ASSERT_TRUE(find);
    HWND query = wait_for_child(find, L"Edit", kFormFirstEntryId, 5s);
    ASSERT_TRUE(wait_for_focus(query, 5s));
    ASSERT_TRUE(type_text("ROW 99999 ").ok());
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(press_chord("Enter").ok());
    ASSERT_TRUE(wait_status("Found (100000/100000)", 30s)) << status_text();
    const long long find_ms = ms_since(t0);
    ASSERT_TRUE(press_chord("Esc").ok());
    ASSERT_TRUE(wait_for_window_gone(find, 5s));

    ASSERT_TRUE(bring_to_foreground(main));
    ASSERT_TRUE(press_chord("Ctrl+H").ok());
    HWND replace = wait_dialog(kReplaceClass);
    ASSERT_TRUE(replace);
    HWND what = wait_for_child(replace, L"Edit", kFormFirstEntryId, 5s);
    ASSERT_TRUE(wait_for_focus(what, 5s));
    ASSERT_TRUE(type_text("big").ok());
    ASSERT_TRUE(press_chord("Tab").ok());
    ASSERT_TRUE(type_text("large").ok());
    t0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(press_chord("Enter").ok());
    ASSERT_TRUE(wait_status("Replaced 100000 occurrence(s) in 100000 item(s).", 60s)) << status_text();
    const long long replace_ms = ms_since(t0);
    std::vector<std::string> saved;
    EXPECT_TRUE(wait_until(
        [&] {
            saved = first_tab_rows(state());
            return saved.size() == 100000u && saved.back() == "row 99999 of the large tab";
        },
        30s))
        << (saved.empty() ? std::string("<no rows>") : saved.back());
    std::printf("[e2e] 100000 rows: find next at the far end %lld ms, replace all %lld ms\n", find_ms, replace_ms);
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
