// The file layer on Windows: a read tells "absent", "could not read" and the bytes apart, and the
// last change survives a file another program holds when the program closes (a scanner or a sync
// client that has Relaydesk.dat open without delete sharing makes every replace of it fail until
// it lets go): closing waits for the save's retries, so once the hold ends the change is on disk.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "core/files/file_io.hpp"
#include "core/state/state_file.hpp"
#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kRowListId = 1002;

// The first tab's selected row as the file says; -1 when it cannot be read now.
int saved_selection(const RelaydeskApp& app) {
    const std::optional<std::string> bytes = app.read_data_file("Relaydesk.dat");
    if (!bytes) return -1;
    const LoadedState loaded = state_from_bytes(*bytes);
    return loaded.unreadable ? -1 : static_cast<int>(loaded.state.tabs[0].selected_index);
}

// Another process's handle on the file: reading and writing shared, deleting and renaming not.
class HeldFile {
public:
    explicit HeldFile(const std::filesystem::path& path)
        : handle_(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() { release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void release() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

TEST(FileDurabilityE2E, AReadTellsAbsentCouldNotReadAndBytesApart) {
    TempFolder folder("file-read");
    ASSERT_TRUE(folder.valid());
    const std::filesystem::path file = folder.path() / L"data.txt";
    ASSERT_TRUE(write_file(file, std::string("a\0b", 3)));
    std::filesystem::create_directories(folder.path() / L"folder");

    const files::FileRead bytes = files::read_whole_file(file);
    EXPECT_TRUE(bytes.ok());
    EXPECT_EQ(bytes.bytes, std::string("a\0b", 3));
    EXPECT_TRUE(files::read_whole_file(folder.path() / L"missing.txt").absent());
    EXPECT_TRUE(files::read_whole_file(folder.path() / L"no-folder" / L"missing.txt").absent());
    const files::FileRead dir = files::read_whole_file(folder.path() / L"folder");
    EXPECT_TRUE(dir.failed()) << static_cast<int>(dir.outcome);
    EXPECT_EQ(dir.bytes, "");
    EXPECT_NE(dir.error.find("folder"), std::string::npos) << dir.error;
}

TEST(FileDurabilityE2E, TheLastChangeReachesTheFileOnceAHoldOfThreeSecondsEnds) {
    RelaydeskApp app("held-at-exit");
    ASSERT_TRUE(app.ready()) << app.error();
    AppState state;
    state.tabs[0].items = {"one", "two", "three", "four", "five"};
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state_to_bytes(state)));
    ASSERT_TRUE(app.start(RelaydeskStart{.window_timeout = 30s})) << app.error();
    ASSERT_TRUE(wait_until([&] { return is_visible(app.main_window()); }, 10s));
    ASSERT_TRUE(bring_to_foreground(app.main_window()));

    // The row list gets the keyboard focus with a click on the first row, as a user's would.
    HWND list = wait_for_child(app.main_window(), WC_LISTVIEWW, kRowListId, 10s);
    ASSERT_NE(list, nullptr);
    const auto selected = [&] { return send_message(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED); };
    RECT client{};
    GetClientRect(list, &client);
    const auto per_page = send_message(list, LVM_GETCOUNTPERPAGE).value_or(0);
    ASSERT_GT(per_page, 0);
    const int row_height = client.bottom / static_cast<int>(per_page + 1);
    bool on_first = false;
    for (int attempt = 0; attempt < 3 && !on_first; ++attempt) {
        ASSERT_TRUE(click_window(list, POINT{40, row_height / 2 + 1}).ok());
        on_first = wait_until([&] { return selected() == 0; }, 2s);
    }
    ASSERT_TRUE(on_first) << "row 0 not selected";
    ASSERT_TRUE(wait_for_focus(list, 3s));
    ASSERT_TRUE(wait_until([&] { return saved_selection(app) == 0; }, 5s));

    // The hold starts; two Down presses change the selection, and their saves find the file held.
    HeldFile hold(app.data_path("Relaydesk.dat"));
    ASSERT_TRUE(hold.held()) << GetLastError();
    const auto held_since = std::chrono::steady_clock::now();
    ASSERT_TRUE(press_chord("Down").ok());
    ASSERT_TRUE(press_chord("Down").ok());
    ASSERT_TRUE(wait_until([&] { return selected() == 2; }, 3s)) << "selection " << selected().value_or(-2);
    std::this_thread::sleep_for(300ms);  // the saves have run and failed
    EXPECT_EQ(saved_selection(app), 0) << "the hold did not keep the save off the file";

    // Closed while held; the hold ends three seconds after it began, while the close waits.
    std::thread let_go([&] {
        std::this_thread::sleep_until(held_since + 3s);
        hold.release();
    });
    const std::optional<DWORD> exit_code = app.close(30s);
    let_go.join();
    ASSERT_TRUE(exit_code.has_value()) << "the program did not end";
    const auto closed_after = std::chrono::steady_clock::now() - held_since;
    EXPECT_GE(closed_after, 3s) << "the close did not wait for the held file";

    EXPECT_EQ(saved_selection(app), 2) << "the last change was lost";
    for (const auto& entry : std::filesystem::directory_iterator(app.folder()))
        EXPECT_EQ(entry.path().filename().wstring().find(L".unsaved-"), std::wstring::npos) << entry.path();
}

}  // namespace
}  // namespace relaydesk::e2e
