// What a screen reader reads of the real Relaydesk.exe, read from outside the way the system's
// accessibility proxies read it: each row's item and sub-item texts through list-view messages
// with memory in the program's process, the toggles' checked state, the controls' names, and the
// win event a status change raises; and a menu reached by its access keys alone.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

// Control ids of the main window; 1013, the Clear All button, is written inline further down.
constexpr int kStatusId = 1001;
constexpr int kRowListId = 1002;
constexpr int kTabsId = 1003;
constexpr int kSendId = 1011;
constexpr int kAutoEnterId = 1014;
constexpr int kLockId = 1022;

// One item or sub-item text of another process's list view, as a proxy reads it: the request
// and its buffer are placed in that process, LVM_GETITEMTEXTW fills them, and they are read back.
std::optional<std::wstring> remote_item_text(HWND list, int item, int sub_item) {
    // The request has to be placed in the list's own process, because the LPARAM pointer is read
    // there.
    DWORD pid = 0;
    if (GetWindowThreadProcessId(list, &pid) == 0) return std::nullopt;
    // Asks only for the memory rights that the allocate, write and read calls below need.
    const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process == nullptr) return std::nullopt;
    // 512 characters, so a longer text comes back cut to 511 plus the terminator.
    constexpr int kChars = 512;
    std::optional<std::wstring> out;
    // One block holds the LVITEMW followed by its text buffer, so a single free releases both.
    auto* remote = static_cast<char*>(
        VirtualAllocEx(process, nullptr, sizeof(LVITEMW) + kChars * sizeof(wchar_t), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote != nullptr) {
        LVITEMW request{};
        request.iSubItem = sub_item;
        request.cchTextMax = kChars;
        // An address that is valid only inside the target process.
        request.pszText = reinterpret_cast<wchar_t*>(remote + sizeof(LVITEMW));
        SIZE_T done = 0;
        // If the write is partial, nothing is sent and out stays empty.
        if (WriteProcessMemory(process, remote, &request, sizeof request, &done) && done == sizeof request) {
            // An empty result means the message failed; out then stays empty.
            const auto length = send_message(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(remote));
            std::wstring text(kChars, L'\0');
            if (length && ReadProcessMemory(process, remote + sizeof(LVITEMW), text.data(), kChars * sizeof(wchar_t), &done)) {
                // The length is capped at 511 so a wrong count cannot read past the buffer; a
                // three-character item gives 3 and the text "one".
                text.resize(static_cast<std::size_t>(std::min<LRESULT>(*length, kChars - 1)));
                out = text;
            }
        }
        // Freed whether or not the read succeeded.
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return out;
}

// An unreadable text becomes a marker instead of an empty string, so a failed read cannot match an
// empty cell. The first call only measures the size and the second converts.
std::string utf8(const std::optional<std::wstring>& w) {
    if (!w) return "<unreadable>";
    const int n = WideCharToMultiByte(CP_UTF8, 0, w->c_str(), static_cast<int>(w->size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w->c_str(), static_cast<int>(w->size()), s.data(), n, nullptr, nullptr);
    return s;
}

// Win events of one process's status line, caught out of context like a screen reader does.
std::atomic<HWND> g_watched{nullptr};
// Counts only live-region changes on g_watched; reset to zero before each hook is set.
std::atomic<int> g_live_changes{0};

// Filters by window, because the hook reports every window in the program's process.
void CALLBACK on_win_event(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG, LONG, DWORD, DWORD) {
    if (event == EVENT_OBJECT_LIVEREGIONCHANGED && hwnd == g_watched.load()) ++g_live_changes;
}

class AccessibilityE2E : public ::testing::Test {
protected:
    // The data file is written before start, so the program opens with these rows, sent marks and
    // selection; the method then waits until the list holds exactly rows.size() items, and returns
    // false if any step fails.
    bool start(const std::vector<std::string>& rows, std::vector<int> sent, int selected) {
        if (!app.ready() || !app.write_data_file("Relaydesk.dat", state_with_rows(rows, std::move(sent), selected)))
            return false;
        if (!app.start()) return false;
        list = wait_for_child(app.main_window(), WC_LISTVIEWW, kRowListId, 5s);
        status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
        return list != nullptr && status != nullptr &&
               wait_until([&] { return send_message(list, LVM_GETITEMCOUNT) == static_cast<LRESULT>(rows.size()); }, 5s);
    }
    // Starts a target window, gives it focus, and waits until the program names it as its target.
    bool with_target() { return target.start(TargetStart{.title = "Target one"}) && target.focus() &&
                                wait_for_target(app.main_window(), "Target one"); }
    // Column 0 is the row's text and column 1 its state, as a screen reader reads them.
    std::vector<std::string> row(int index) const {
        return {utf8(remote_item_text(list, index, 0)), utf8(remote_item_text(list, index, 1))};
    }

    RelaydeskApp app{"access"};
    TargetApp target;
    HWND list = nullptr;
    HWND status = nullptr;
};

TEST_F(AccessibilityE2E, EachRowReadsAsItsTextAndItsState) {
    // Row 0 is marked sent and row 2 is selected.
    ASSERT_TRUE(start({"one", "!note", "two\tcolumns", "three"}, {0}, 2)) << app.error();
    using Row = std::vector<std::string>;
    // A tab inside a row reads as a space, a row that starts with ! reads as skipped, and the
    // selected unsent row adds "next to send".
    EXPECT_EQ(row(0), (Row{"one", "sent"}));
    EXPECT_EQ(row(1), (Row{"!note", "skipped when sending"}));
    EXPECT_EQ(row(2), (Row{"two columns", "not sent, next to send"}));
    EXPECT_EQ(row(3), (Row{"three", "not sent"}));
    // The controls without a caption of their own are named.
    EXPECT_EQ(window_text(list), "Rows");
    EXPECT_EQ(window_text(find_child(app.main_window(), WC_TABCONTROLW, kTabsId)), "Tabs");

    // A send changes what is read: the row is sent, and the next one goes next.
    ASSERT_TRUE(with_target()) << target.error();
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    // Send delivers the selected row 2, which reaches the target with its tab intact.
    ASSERT_TRUE(click_window(find_child(app.main_window(), L"Button", kSendId)).ok());
    std::string last;
    ASSERT_TRUE(target.wait_for_text("two\tcolumns", 10s, &last)) << last;
    // After the send, row 2 reads as sent and the next-to-send mark moves to row 3.
    EXPECT_TRUE(wait_until([&] { return row(2) == Row{"two columns", "sent"} && row(3) == Row{"three", "not sent, next to send"}; }, 5s))
        << ::testing::PrintToString(row(2)) << ::testing::PrintToString(row(3));
}

TEST_F(AccessibilityE2E, TheTogglesAreCheckBoxesThatAnswerTheirState) {
    ASSERT_TRUE(start({"one"}, {}, 0)) << app.error();
    HWND auto_enter = find_child(app.main_window(), L"Button", kAutoEnterId);
    HWND lock = find_child(app.main_window(), L"Button", kLockId);
    ASSERT_TRUE(auto_enter && lock);
    // Each toggle has to be a push-like check box, so it reports a checked state instead of
    // reading as a plain button.
    for (HWND toggle : {auto_enter, lock}) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(toggle, GWL_STYLE));
        // The type bits must equal BS_CHECKBOX exactly.
        EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_CHECKBOX));
        EXPECT_NE(style & BS_PUSHLIKE, 0u);
        EXPECT_EQ(send_message(toggle, BM_GETCHECK), BST_UNCHECKED);
    }
    // From the keyboard alone: Tab walks from the rows round to the toggle, Space switches it.
    HWND main = app.main_window();
    ASSERT_TRUE(bring_to_foreground(main));
    ASSERT_TRUE(click_window(list).ok());
    ASSERT_TRUE(wait_for_focus(list, 3s));
    std::vector<int> walked;
    // At most 20 Tab presses; the id reached after each one is kept for the failure message.
    for (int i = 0; i < 20 && focused_control(main) != auto_enter; ++i) {
        const HWND before = focused_control(main);
        ASSERT_TRUE(press_chord("Tab").ok());
        // The result is ignored: if a Tab does not move the focus, the same id is just recorded
        // again.
        wait_until([&] { return focused_control(main) != before; }, 2s);
        walked.push_back(control_id_of(focused_control(main)));
    }
    ASSERT_EQ(focused_control(main), auto_enter) << ::testing::PrintToString(walked);
    // The first control reached after the list.
    EXPECT_EQ(walked.front(), kLockId) << "after the rows comes the footer's Lock";
    ASSERT_TRUE(press_chord("Space").ok());
    EXPECT_TRUE(wait_until([&] { return send_message(auto_enter, BM_GETCHECK) == BST_CHECKED; }, 5s));
    EXPECT_EQ(window_text(auto_enter), "AUTO ENTER: ON");
    ASSERT_TRUE(press_chord("Space").ok());
    EXPECT_TRUE(wait_until([&] { return send_message(auto_enter, BM_GETCHECK) == BST_UNCHECKED; }, 5s));
    ASSERT_TRUE(press_chord("Shift+Tab").ok());
    // 1013 is Clear All, the control just before the toggle.
    EXPECT_TRUE(wait_until([&] { return focused_control(main) == find_child(main, L"Button", 1013); }, 2s))
        << "Shift+Tab goes back to Clear All";

    ASSERT_TRUE(with_target()) << target.error();
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    // Clicked once a target is in place; the caption then reads Locked.
    ASSERT_TRUE(click_window(lock).ok());
    EXPECT_TRUE(wait_until([&] { return send_message(lock, BM_GETCHECK) == BST_CHECKED; }, 5s));
    EXPECT_EQ(window_text(lock), "Locked");
}

TEST_F(AccessibilityE2E, AStatusChangeAfterASendIsAnnouncedAsALiveRegionChange) {
    ASSERT_TRUE(start({"one", "two"}, {}, 0)) << app.error();
    ASSERT_TRUE(with_target()) << target.error();
    // Set before the hook exists, so no event can be counted against a stale window or count.
    g_watched = status;
    g_live_changes = 0;
    // The hook covers only the program's process and is raised out of context, the way a screen
    // reader listens.
    const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                               on_win_event, app.pid(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    ASSERT_TRUE(click_window(find_child(app.main_window(), L"Button", kSendId)).ok());
    std::string last;
    EXPECT_TRUE(target.wait_for_text("one", 10s, &last)) << last;
    // At least one live-region change on the status line; its text must then contain "Sent".
    EXPECT_TRUE(wait_until([] { return g_live_changes.load() > 0; }, 5s)) << window_text(status).value_or("");
    EXPECT_NE(window_text(status).value_or("").find("Sent"), std::string::npos) << window_text(status).value_or("");
    UnhookWinEvent(hook);
}

TEST_F(AccessibilityE2E, AMenuEntryIsReachedByItsAccessKeys) {
    ASSERT_TRUE(start({"one"}, {}, 0)) << app.error();
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    // Edit is the menu bar's "E", Find its first entry starting with "F".
    ASSERT_TRUE(press_chord("Alt+E").ok());
    // Waits until one of the program's popup menus is open before pressing the entry's key.
    ASSERT_TRUE(wait_for_popup_menus(app.pid(), 1));
    ASSERT_TRUE(press_chord("F").ok());
    HWND find = wait_for_window({.pid = app.pid(), .class_name = L"RelaydeskFindDialog"}, 5s);
    ASSERT_NE(find, nullptr);
    // The dialog's buttons and its entry's label carry access keys, no two alike.
    std::vector<char> keys;
    std::vector<std::string> texts;
    // Only buttons and static labels are scanned. Each '&' followed by another character is an
    // access key and '&&' is skipped as an escaped ampersand, so "&Find &&next" gives only F.
    for (HWND child : child_windows(find)) {
        const std::wstring cls = class_name_of(child);
        if (lstrcmpiW(cls.c_str(), L"Button") != 0 && lstrcmpiW(cls.c_str(), L"Static") != 0) continue;
        const std::string text = window_text(child).value_or("");
        texts.push_back(text);
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != '&') continue;
            if (text[i + 1] != '&') keys.push_back(static_cast<char>(toupper(static_cast<unsigned char>(text[i + 1]))));
            ++i;
        }
    }
    // At least three keys, and after sorting no two neighbours are equal, so no key appears twice.
    EXPECT_GE(keys.size(), 3u) << ::testing::PrintToString(texts);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end()) << ::testing::PrintToString(texts);
}

}  // namespace
}  // namespace relaydesk::e2e
