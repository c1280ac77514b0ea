// The user guide's pictures of the dialog workflows, made from the real Relaydesk.exe so they can
// be made again whenever a dialog changes. Not part of the test run: scripts/screenshots runs them
// with RELAYDESK_E2E_SHOT_DIR set and turns each <name>.bmp into docs/images/<name>.png. Each one
// still fails when its dialog does not open, so a broken workflow never leaves an old picture.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kRowListId = 1002;
constexpr int kFormFirstEntryId = 3100;

// Gives the window's outer rectangle in screen coordinates, the same space that `save_screen_area`
// is given below.
RECT window_rect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

// Returns the smallest rectangle covering both. For example, {0,0,10,10} with {5,-2,20,8} gives
// {0,-2,20,10}.
RECT united(RECT a, const RECT& b) {
    a.left = std::min(a.left, b.left);
    a.top = std::min(a.top, b.top);
    a.right = std::max(a.right, b.right);
    a.bottom = std::max(a.bottom, b.bottom);
    return a;
}

// The visible popup menus of a process (their class is "#32768").
std::vector<HWND> popup_menus(DWORD pid) {
    // The results travel through the LPARAM because the callback is a lambda without captures,
    // converted to a plain function pointer for `EnumWindows`.
    struct Search {
        DWORD pid;
        std::vector<HWND> found;
    } search{pid, {}};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(param);
            // Sixteen characters hold "#32768" with room to spare. A longer class name comes back
            // cut short and so can never compare equal to it.
            wchar_t cls[16] = {};
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s.pid && IsWindowVisible(window) && GetClassNameW(window, cls, 16) > 0 &&
                std::wstring(cls) == L"#32768")
                s.found.push_back(window);
            // TRUE keeps the enumeration going, so every top-level window is checked, not just the
            // first menu found.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Lets the windows stop moving and finish painting before the picture is taken: a message round
// trip through each window's thread, after which only painting is left in its queue.
void settle(const std::vector<HWND>& windows) {
    for (HWND w : windows) wait_for_settled(w, 5s);
    // Two rounds of `WM_NULL`. The 2000 ms timeout with `SMTO_ABORTIFHUNG` keeps a hung window
    // from stopping the picture, and the answer itself is ignored because only the round trip
    // matters.
    for (int pass = 0; pass < 2; ++pass) {
        for (HWND w : windows) {
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer);
        }
        std::this_thread::sleep_for(300ms);
    }
}

// A target program's window out of the way of the picture (the main window sits at 160,120).
void park(HWND window, int slot) {
    // Each slot is 220 high and starts 260 below the last, so slot 0 sits at y 80 and slot 1 at y
    // 340 with a 40-pixel gap. The x of 840 is right of where a 640-wide main window at 160 ends.
    // `SWP_NOACTIVATE` leaves the focus where it was.
    SetWindowPos(window, nullptr, 840, 80 + 260 * slot, 400, 220, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The main window and the windows of the workflow together, as one picture.
bool picture(const std::string& name, HWND main, const std::vector<HWND>& shown) {
    // Only the main window and the `shown` windows are settled and measured, so parked target
    // windows stay outside the picture.
    std::vector<HWND> all{main};
    all.insert(all.end(), shown.begin(), shown.end());
    settle(all);
    RECT area = window_rect(main);
    for (HWND w : shown) area = united(area, window_rect(w));
    // An 8-pixel margin on every side. An area of {160,120,800,540} is saved as {152,112,808,548}.
    return save_screen_area(name, RECT{area.left - 8, area.top - 8, area.right + 8, area.bottom + 8});
}

class GuidePictures : public ::testing::Test {
protected:
    // Runs even for tests a plain run leaves out because of their DISABLED_ prefix. Without the
    // folder variable, the test body is skipped.
    void SetUp() override {
        wchar_t dir[MAX_PATH] = {};
        if (GetEnvironmentVariableW(L"RELAYDESK_E2E_SHOT_DIR", dir, MAX_PATH) == 0)
            GTEST_SKIP() << "RELAYDESK_E2E_SHOT_DIR names the folder for the pictures";
    }
    // The state, the settings and any extra files are all written before the program is started.
    bool start(const std::vector<std::string>& rows, std::vector<int> sent = {}, int selected = 0,
               const std::vector<std::pair<std::string, std::string>>& files = {}) {
        // `ready()` is checked first, so nothing is written into a folder that is not ready.
        if (!app.ready() || !app.write_data_file("Relaydesk.dat", state_with_rows(rows, std::move(sent), selected)))
            return false;
        // The window at a fixed place and size, away from the screen's edge; no update check.
        std::string settings = "[window]\r\ngeometry = 640x420+160+120\r\n[behavior]\r\nedge_dock_enabled = false\r\n"
                               "update_check_enabled = false\r\n";
        if (!app.write_data_file("Relaydesk.ini", settings)) return false;
        // Extra files are written under their own names, for example the snippets file of the
        // snippet manager picture.
        for (const auto& [name, bytes] : files)
            if (!app.write_data_file(name, bytes)) return false;
        if (!app.start()) return false;
        main = app.main_window();
        // Fails if the window does not show, does not settle or cannot be brought to the front.
        return wait_until([&] { return is_visible(main); }, 5s) && wait_for_settled(main, 5s) &&
               bring_to_foreground(main);
    }
    // Matches on the program's process id as well as the class, so a window of the same class from
    // another process is never picked.
    HWND wait_class(const wchar_t* cls) const {
        return wait_for_window(WindowQuery{.pid = app.pid(), .class_name = cls}, 5s);
    }
    bool keys(const std::vector<std::string>& chords) const { return press_menu_keys(app.pid(), chords); }

    RelaydeskApp app{"guide"};
    HWND main = nullptr;
};

// Shared by the tab editor, snippet manager and settings pictures, so those three show the same
// rows.
const std::vector<std::string> kRows = {"git status", "git pull --rebase", "! wait for the build",
                                        "make -j8 && make test", "git push"};

TEST_F(GuidePictures, DISABLED_TabEditor) {
    // Rows 0 and 1 are marked as sent and row 3 is selected, so the editor picture shows both
    // kinds of row.
    ASSERT_TRUE(start(kRows, {0, 1}, 3)) << app.error();
    ASSERT_TRUE(press_chord("Ctrl+E").ok());
    HWND editor = wait_class(L"RelaydeskTabEditor");
    ASSERT_TRUE(editor);
    EXPECT_TRUE(picture("guide-tab-editor", main, {editor}));
    ASSERT_TRUE(press_chord("Esc").ok());
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(GuidePictures, DISABLED_FindAndReplace) {
    ASSERT_TRUE(start({"ssh deploy@web1 uptime", "ssh deploy@web2 uptime", "ssh deploy@db1 df -h"})) << app.error();
    ASSERT_TRUE(press_chord("Ctrl+H").ok());
    HWND dialog = wait_class(L"RelaydeskReplaceDialog");
    ASSERT_TRUE(dialog);
    HWND find_entry = wait_for_child(dialog, L"Edit", kFormFirstEntryId, 5s);
    ASSERT_TRUE(find_entry);
    ASSERT_TRUE(wait_for_focus(find_entry, 5s));
    ASSERT_TRUE(type_text(R"(deploy@(\w+))").ok());
    ASSERT_TRUE(press_chord("Tab").ok());
    ASSERT_TRUE(type_text(R"(admin@\1.example.net)").ok());
    ASSERT_TRUE(press_chord("Tab").ok());
    ASSERT_TRUE(press_chord("Space").ok());  // regular expression
    EXPECT_TRUE(picture("guide-find-replace", main, {dialog}));
    ASSERT_TRUE(press_chord("Esc").ok());
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(GuidePictures, DISABLED_Broadcast) {
    // Both targets are started and parked before Relaydesk starts.
    TargetApp one;
    TargetApp two;
    ASSERT_TRUE(one.start(TargetStart{.title = "Terminal - web1"})) << one.error();
    ASSERT_TRUE(two.start(TargetStart{.title = "Terminal - web2"})) << two.error();
    park(one.window(), 0);
    park(two.window(), 1);
    ASSERT_TRUE(start({"sudo systemctl restart nginx", "tail -n 50 /var/log/nginx/error.log"})) << app.error();
    HWND list = find_child(main, L"SysListView32", kRowListId);
    ASSERT_TRUE(list);
    // The point 40,8 lies in the first row of the list.
    ASSERT_TRUE(open_context_menu(app.pid(), list, POINT{40, 8}));
    ASSERT_TRUE(keys({"Down", "Down", "Enter"}));  // Send, Broadcast Send...
    HWND dialog = wait_class(L"RelaydeskBroadcastDialog");
    ASSERT_TRUE(dialog);
    HWND box = find_child(dialog, L"ListBox");
    ASSERT_TRUE(box);
    // `LB_FINDSTRINGEXACT` with -1 searches from the top and gives a negative result when the
    // title is missing, which the assert catches. `LB_SETSEL` then adds each title to the
    // selection.
    for (const wchar_t* title : {L"Terminal - web1", L"Terminal - web2"}) {
        const auto at = SendMessageW(box, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(title));
        ASSERT_GE(at, 0);
        SendMessageW(box, LB_SETSEL, TRUE, at);
    }
    EXPECT_TRUE(picture("guide-broadcast", main, {dialog}));
    ASSERT_TRUE(press_chord("Esc").ok());
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(GuidePictures, DISABLED_SnippetManager) {
    const std::string snippets =
        "{\r\n  \"snippets\": [\r\n"
        "    {\"name\": \"Build\", \"items\": [\"git pull\", \"make -j8\", \"make test\"]},\r\n"
        "    {\"name\": \"Deploy\", \"items\": [\"./deploy.sh staging\", \"./smoke-test.sh\"]},\r\n"
        "    {\"name\": \"Code review prompt\", \"items\": [\"Review this diff for bugs and missing tests:\"]}\r\n"
        "  ]\r\n}\r\n";
    ASSERT_TRUE(start(kRows, {}, 0, {{"RelaydeskSnippets.json", snippets}})) << app.error();
    // File > Snippets (the eighth entry), then Manage... below the three snippets.
    ASSERT_TRUE(keys({"F10", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Right"}));
    // End moves to the last entry of the opened submenu, which is Manage....
    ASSERT_TRUE(keys({"End", "Enter"}));
    HWND manager = wait_class(L"RelaydeskSnippetManager");
    ASSERT_TRUE(manager);
    HWND list = find_child(manager, L"ListBox");
    ASSERT_TRUE(list);
    // Selects the first entry so the picture shows a chosen snippet.
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    EXPECT_TRUE(picture("guide-snippets", main, {manager}));
    ASSERT_TRUE(press_chord("Esc").ok());
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(GuidePictures, DISABLED_TemplateVariables) {
    // Two variables, each used in both rows, so the dialog shows two entries.
    ASSERT_TRUE(start({"ssh {{user}}@{{host}}", "scp build.tar.gz {{user}}@{{host}}:/tmp/"})) << app.error();
    // Edit > the last entry, Fill template variables...
    ASSERT_TRUE(keys({"F10", "Right", "Down", "Up", "Enter"}));
    HWND dialog = wait_class(L"RelaydeskTemplateDialog");
    ASSERT_TRUE(dialog);
    HWND first = wait_for_child(dialog, L"Edit", kFormFirstEntryId, 5s);
    ASSERT_TRUE(first);
    ASSERT_TRUE(wait_for_focus(first, 5s));
    ASSERT_TRUE(type_text("alice").ok());
    ASSERT_TRUE(press_chord("Tab").ok());
    ASSERT_TRUE(type_text("web1.example.net").ok());
    // Taken before Enter, so the rows in the picture still hold their placeholders.
    EXPECT_TRUE(picture("guide-template", main, {dialog}));
    ASSERT_TRUE(press_chord("Esc").ok());
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(GuidePictures, DISABLED_DangerQuestion) {
    TargetApp target;
    ASSERT_TRUE(start({"rm -rf ./build /srv/cache", "make -j8"})) << app.error();
    ASSERT_TRUE(target.start(TargetStart{.title = "Terminal"})) << target.error();
    park(target.window(), 0);
    ASSERT_TRUE(target.focus());
    // The chord is pressed only after the main window shows the "Terminal" title.
    ASSERT_TRUE(wait_for_target(main, "Terminal"));
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    const auto question = wait_for_dialog(app.pid(), 5s);
    ASSERT_TRUE(question);
    EXPECT_TRUE(picture("guide-danger", main, {question->window}));
    // The question is answered with No before the program is closed.
    ASSERT_TRUE(dismiss_dialog(question->window, IDNO));
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(GuidePictures, DISABLED_SettingsMenu) {
    ASSERT_TRUE(start(kRows, {0, 1}, 3)) << app.error();
    // Settings (the third menu), General opened beside it.
    ASSERT_TRUE(keys({"F10", "Right", "Right", "Down", "Right"}));
    // Two menus must be open, Settings and the General submenu beside it, before `popup_menus`
    // collects them for the picture.
    ASSERT_TRUE(wait_for_popup_menus(app.pid(), 2));
    EXPECT_TRUE(picture("guide-settings", main, popup_menus(app.pid())));
    // The first Esc closes General, the second closes Settings, and the third leaves the menu bar,
    // so the close that follows is not held up by menu mode.
    ASSERT_TRUE(keys({"Esc", "Esc", "Esc"}));
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
