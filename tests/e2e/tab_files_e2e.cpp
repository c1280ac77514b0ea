// Tab files and snippets in the real Relaydesk.exe, through the File menu and the system's file
// dialogs: a tab exported and imported back, all tabs exported and imported after a reset, a
// refused file, and a snippet saved, inserted and managed.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
constexpr int kFileNameEdit = 0x47C;
constexpr wchar_t kPromptClass[] = L"RelaydeskWidePrompt";
constexpr wchar_t kSnippetManagerClass[] = L"RelaydeskSnippetManager";

// The File menu by keyboard: F10 opens the bar, Down opens File on its first entry; separators
// are skipped.
const std::vector<std::string> kExportTab = {"F10", "Down", "Enter"};
const std::vector<std::string> kImportTab = {"F10", "Down", "Down", "Enter"};
const std::vector<std::string> kExportAll = {"F10", "Down", "Down", "Down", "Enter"};
const std::vector<std::string> kImportAll = {"F10", "Down", "Down", "Down", "Down", "Enter"};
const std::vector<std::string> kResetAll = {"F10", "Down", "Down", "Down", "Down", "Down", "Enter"};
constexpr std::string_view kResetQuestion =
    "This will erase every tab's contents, tab name, send state, text transform settings, and undo/redo history. "
    "This action cannot be undone. Continue?";
// File > Snippets (the eighth entry), opened on "Save current tab as...".
const std::vector<std::string> kSnippets = {"F10", "Down", "Down", "Down", "Down", "Down",
                                            "Down", "Down", "Down", "Right"};

class TabFilesE2E : public ::testing::Test {
protected:
    bool start(const std::string& state, const std::vector<std::pair<std::string, std::string>>& files = {}) {
        if (!app.ready() || !app.write_data_file("Relaydesk.dat", state)) return false;
        for (const auto& [name, bytes] : files)
            if (!app.write_data_file(name, bytes)) return false;
        if (!app.start()) return false;
        status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
        return status != nullptr && wait_until([&] { return is_visible(app.main_window()); }, 5s) &&
               bring_to_foreground(app.main_window());
    }
    // Menu keys go to the main window: after a dialog closes, the activation may still be on its way
    // back, so each walk from the menu bar first brings the window to the front.
    bool keys(const std::vector<std::string>& chords) const {
        return press_menu_keys(app.pid(), chords, 5s, app.main_window());
    }
    bool wait_status(std::string_view expected) {
        return wait_for_text(status, expected, 10s, &last_status);
    }
    // Types `path` into the open file dialog's name box and presses OK.
    bool choose_file(const std::filesystem::path& path) const {
        const auto dialog = wait_for_dialog(app.pid(), 10s);
        if (!dialog) return false;
        HWND name = find_child(dialog->window, L"Edit", kFileNameEdit);
        if (name == nullptr) name = find_child(dialog->window, L"Edit");
        return name != nullptr && set_window_text(name, narrow(path.wstring())) &&
               click_dialog_button(dialog->window, IDOK);
    }
    // Answers the yes/no question with this text.
    bool answer(std::string_view text, int button) const {
        const auto box = wait_for_dialog(app.pid(), 10s);
        return box && box->text == text && dismiss_dialog(box->window, button) && wait_for_window_gone(box->window, 5s);
    }
    // Opens a question through the menu keys and answers it. A key Wine swallowed inside the menu
    // picks a neighbouring entry: whatever opened instead is cancelled and the keys pressed again.
    bool ask(const std::vector<std::string>& chords, std::string_view text, int button) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!keys(chords)) return false;
            const auto box = wait_for_dialog(app.pid(), 10s);
            if (!box) return false;
            last_dialog = box->title + ": " + box->text;
            if (box->text == text) return dismiss_dialog(box->window, button) && wait_for_window_gone(box->window, 5s);
            if (!dismiss_dialog(box->window, IDCANCEL) || !wait_for_window_gone(box->window, 5s)) return false;
        }
        return false;
    }
    std::string state() const { return app.read_data_file("Relaydesk.dat").value_or(""); }
    bool wait_state(const std::function<bool(const std::string&)>& accept) const {
        return wait_until([&] { return accept(state()); }, 5s);
    }

    RelaydeskApp app{"tabfiles"};
    HWND status = nullptr;
    std::string last_status;
    std::string last_dialog;
};

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// The first tab of a state file holds no rows ("items": [] on the key's line).
bool first_tab_empty(const std::string& state) {
    const std::size_t items = state.find("\"items\": ");
    return items != std::string::npos && state.compare(items + 9, 2, "[]") == 0;
}

TEST_F(TabFilesE2E, ATabIsExportedResetAndImportedBackThroughTheFileDialogs) {
    ASSERT_TRUE(start(state_with_rows({"echo one", "", "日本 ✓"}, {0}))) << app.error();
    const std::filesystem::path out = app.folder() / L"tab one.txt";
    ASSERT_TRUE(keys(kExportTab));
    ASSERT_TRUE(choose_file(out));
    ASSERT_TRUE(wait_status("Exported 3 item(s).")) << last_status;
    EXPECT_EQ(read_file(out), std::optional<std::string>("echo one\r\n\r\n日本 ✓"));

    ASSERT_TRUE(ask(kResetAll, kResetQuestion, IDYES)) << last_dialog;
    ASSERT_TRUE(wait_status("All tabs were reset.")) << last_status;
    ASSERT_TRUE(wait_state(first_tab_empty)) << state();

    ASSERT_TRUE(keys(kImportTab));
    ASSERT_TRUE(choose_file(out));
    ASSERT_TRUE(wait_status("Captured 3 item(s).")) << last_status;
    EXPECT_TRUE(wait_state([](const std::string& s) {
        return first_tab_rows(s) == std::vector<std::string>{"echo one", "", "日本 ✓"} && first_tab_sent(s).empty();
    })) << state();
    ASSERT_TRUE(press_chord("Ctrl+Z").ok());  // the import is one undo step
    EXPECT_TRUE(wait_state(first_tab_empty)) << state();
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(TabFilesE2E, AllTabsComeBackFromTheirExportAndABadFileIsRefused) {
    const std::string named =
        "{\"tabs\": [{\"name\": \"Deploy\", \"items\": [\"make\", \"ship\"], \"sent_indices\": [1]}, "
        "{\"name\": \"\", \"items\": [\"second tab\"], \"transform\": {\"trim\": true}}], \"active_tab\": 1}";
    ASSERT_TRUE(start(named, {{"bom.json", "\xEF\xBB\xBF{\"tabs\": [{}]}"}})) << app.error();
    const std::filesystem::path out = app.folder() / L"Relaydesk_tabs.json";
    ASSERT_TRUE(keys(kExportAll));
    ASSERT_TRUE(choose_file(out));
    ASSERT_TRUE(wait_status("Exported 10 tab(s).")) << last_status;
    const std::string exported = read_file(out).value_or("");
    EXPECT_TRUE(contains(exported, "\"name\": \"Deploy\",\r\n      \"items\": [\r\n        \"make\"")) << exported;
    EXPECT_FALSE(contains(exported, "sent_indices")) << exported;

    // Reset, answering No first: nothing changes.
    ASSERT_TRUE(ask(kResetAll, kResetQuestion, IDNO)) << last_dialog;
    ASSERT_TRUE(ask(kResetAll, kResetQuestion, IDYES)) << last_dialog;
    ASSERT_TRUE(wait_status("All tabs were reset.")) << last_status;
    ASSERT_TRUE(wait_state([](const std::string& s) { return !contains(s, "Deploy") && !contains(s, "second tab"); }));

    // A file with a byte-order mark is refused before any question.
    ASSERT_TRUE(keys(kImportAll));
    ASSERT_TRUE(choose_file(app.folder() / L"bom.json"));
    ASSERT_TRUE(wait_status("Failed to import: The file starts with a byte-order mark. Save it as UTF-8 without a "
                            "byte-order mark and try again."))
        << last_status;
    EXPECT_FALSE(find_dialog(app.pid()));

    ASSERT_TRUE(keys(kImportAll));
    ASSERT_TRUE(choose_file(out));
    ASSERT_TRUE(answer("This replaces the items in every tab with the contents of the file. This can't be undone. "
                       "Continue?",
                       IDYES));
    ASSERT_TRUE(wait_status("Imported 10 tab(s).")) << last_status;
    EXPECT_TRUE(wait_state([](const std::string& s) {
        return first_tab_rows(s) == std::vector<std::string>{"make", "ship"} && first_tab_sent(s).empty() &&
               contains(s, "\"name\": \"Deploy\"") && contains(s, "second tab") && contains(s, "\"trim\": true");
    })) << state();
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(TabFilesE2E, ASnippetIsSavedInsertedFromTheMenuAndManaged) {
    ASSERT_TRUE(start(state_with_rows({"git pull", "make"}, {}, 1))) << app.error();
    ASSERT_TRUE(keys(kSnippets));
    ASSERT_TRUE(keys({"Enter"}));  // Save current tab as...
    HWND prompt = wait_for_window(WindowQuery{app.pid(), kPromptClass, std::string("Save Snippet")}, 5s);
    ASSERT_TRUE(prompt);
    ASSERT_TRUE(wait_for_focus(find_child(prompt, L"Edit"), 3s));
    ASSERT_TRUE(type_text("Build").ok());
    ASSERT_TRUE(press_chord("Enter").ok());
    ASSERT_TRUE(wait_status("Saved snippet \"Build\".")) << last_status;
    const auto snippets = wait_for_file(app.data_path("RelaydeskSnippets.json"), 5s);
    ASSERT_TRUE(snippets);
    EXPECT_EQ(*snippets,
              "{\r\n  \"snippets\": [\r\n    {\r\n      \"name\": \"Build\",\r\n      \"items\": [\r\n"
              "        \"git pull\",\r\n        \"make\"\r\n      ]\r\n    }\r\n  ]\r\n}");

    // The new entry follows the separator; it goes in below the selected row.
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    ASSERT_TRUE(keys(kSnippets));
    ASSERT_TRUE(keys({"Down", "Enter"}));
    ASSERT_TRUE(wait_status("Inserted 2 item(s) from \"Build\".")) << last_status;
    EXPECT_TRUE(wait_state([](const std::string& s) {
        return first_tab_rows(s) == std::vector<std::string>{"git pull", "make", "git pull", "make"};
    })) << state();

    // Manage...: the list shows the snippet with its row count; Delete asks, then removes it.
    ASSERT_TRUE(keys(kSnippets));
    ASSERT_TRUE(keys({"Down", "Down", "Enter"}));
    HWND manager = wait_for_window(WindowQuery{app.pid(), kSnippetManagerClass, std::string("Manage Snippets")}, 5s);
    ASSERT_TRUE(manager);
    HWND list = find_child(manager, L"ListBox");
    ASSERT_TRUE(list);
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
    wchar_t line[64] = {};
    SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
    EXPECT_EQ(narrow(line), "Build (2)");
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    HWND remove = nullptr;
    for (HWND child : child_windows(manager))
        if (caption_text(child) == std::optional<std::string>("Delete")) remove = child;
    ASSERT_TRUE(remove);
    ASSERT_TRUE(click_window(remove).ok());
    ASSERT_TRUE(answer("Delete the snippet \"Build\"? This can't be undone.", IDYES));
    EXPECT_TRUE(wait_until([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 0; }, 5s));
    EXPECT_TRUE(wait_for_file(app.data_path("RelaydeskSnippets.json"), 5s,
                              [](const std::string& s) { return s == "{\r\n  \"snippets\": []\r\n}"; }));
    ASSERT_TRUE(bring_to_foreground(manager));
    ASSERT_TRUE(press_chord("Esc").ok());
    EXPECT_TRUE(wait_for_window_gone(manager, 5s));
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
