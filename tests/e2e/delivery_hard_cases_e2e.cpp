// Delivery on a real desktop's hard cases, in the real Relaydesk.exe: a paste send gives back
// everything that was on the clipboard (an image and HTML, byte for byte) and marks its own
// clipboard writes for clipboard history and managers to pass over; capture copies from a
// terminal with Ctrl+Insert, never Ctrl+C.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"
#include "target_footer.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;

// A 2×2 32-bit bottom-up DIB: the header, then four pixels.
std::string small_dib() {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = 2;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    header.biSizeImage = 16;
    std::string dib(reinterpret_cast<const char*>(&header), sizeof header);
    const unsigned char pixels[16] = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0, 0x70, 0x80, 0x90, 0, 0xA0, 0xB0, 0xC0, 0};
    dib.append(reinterpret_cast<const char*>(pixels), sizeof pixels);
    return dib;
}

std::string utf16_block(const std::wstring& text) {
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Set RELAYDESK_E2E_HOLD_MS to keep the end state on screen for a screenshot.
void hold_for_screenshot() {
    wchar_t value[16] = {};
    if (GetEnvironmentVariableW(L"RELAYDESK_E2E_HOLD_MS", value, 16) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(_wtoi(value)));
}

class DeliveryHardCasesE2E : public ::testing::Test {
protected:
    // Also waits until the footer names the profile the target gets.
    bool start(const std::vector<std::string>& rows, TargetStart target_start, const std::string& profile) {
        if (!app.ready()) return false;
        if (!app.write_data_file("Relaydesk.dat", state_with_rows(rows, {}, 0))) return false;
        if (!app.start()) return false;
        status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
        if (!status || !target.start(target_start)) return false;
        std::string last;
        if (!target.focus() || !wait_for_target(app.main_window(), target_start.title)) return false;
        const bool named = footer_names_profile(app.main_window(), target_start.title, profile, &last);
        EXPECT_TRUE(named) << last;
        return named;
    }
    std::string state() const { return app.read_data_file("Relaydesk.dat").value_or(""); }

    RelaydeskApp app{"delivery"};
    TargetApp target;
    HWND status = nullptr;
};

TEST_F(DeliveryHardCasesE2E, APasteSendGivesBackImageAndHtmlByteForByteAndKeepsItsWritesOutOfHistory) {
    const std::filesystem::path log = app.folder() / "clipboard-log.txt";
    ASSERT_TRUE(start({"echo hello"}, TargetStart{.title = "Target notes", .clipboard_log = log}, default_profile_name()))
        << app.error() << target.error();
    const UINT html_format = RegisterClipboardFormatW(L"HTML Format");
    ASSERT_NE(html_format, 0u);
    const std::string html =
        "Version:0.9\r\nStartHTML:0000000097\r\nEndHTML:0000000170\r\nStartFragment:0000000131\r\n"
        "EndFragment:0000000134\r\n<html><body>\r\n<!--StartFragment--><b>hi</b><!--EndFragment-->\r\n</body></html>";
    const std::string dib = small_dib();
    ASSERT_TRUE(set_clipboard_formats({{CF_UNICODETEXT, utf16_block(L"what the user had")}, {html_format, html}, {CF_DIB, dib}}));

    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    std::string last;
    ASSERT_TRUE(target.wait_for_text("echo hello", 10s, &last)) << last;
    ASSERT_TRUE(wait_until([] { return clipboard_text() == std::optional<std::string>("what the user had"); }, 5s))
        << clipboard_text().value_or("<none>");
    EXPECT_EQ(clipboard_format_bytes(CF_DIB), std::optional<std::string>(dib));
    EXPECT_EQ(clipboard_format_bytes(html_format), std::optional<std::string>(html));
    EXPECT_TRUE(wait_until([&] { return first_tab_sent(state()) == std::vector<int>{0}; }, 5s)) << state();

    // What a clipboard manager saw: the user's copy as it was, then the row and the given-back
    // copy, both marked to be passed over.
    std::vector<std::string> seen;
    EXPECT_TRUE(wait_until([&] {
        seen = lines_of(read_file(log).value_or(""));
        return seen.size() >= 3 && seen.back().rfind("what the user had\t", 0) == 0;
    }, 5s));
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), "what the user had\t-");
    bool row_seen = false;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i]);
        EXPECT_TRUE(seen[i] == "echo hello\tEHCV" || seen[i] == "what the user had\tEHCV");
        row_seen = row_seen || seen[i] == "echo hello\tEHCV";
    }
    EXPECT_TRUE(row_seen);
}

TEST_F(DeliveryHardCasesE2E, CaptureFromAConsoleWindowUsesCtrlInsertNotCtrlC) {
    const std::filesystem::path keys = app.folder() / "key-log.txt";
    ASSERT_TRUE(start({"old row"}, TargetStart{.title = "Command Prompt", .window_class = "ConsoleWindowClass",
                                               .key_log = keys},
                      "Windows console"))
        << app.error() << target.error();
    ASSERT_TRUE(target.set_text("dir\r\ncls"));
    send_message(target.edit(), EM_SETSEL, 0, -1);
    ASSERT_TRUE(press_chord("Ctrl+Alt+C").ok());
    std::string last;
    EXPECT_TRUE(wait_for_text(status, "Captured 2 item(s).", 10s, &last)) << last;
    EXPECT_TRUE(wait_until([&] { return first_tab_rows(state()) == std::vector<std::string>{"dir", "cls"}; }, 5s))
        << state();
    const std::vector<std::string> pressed = lines_of(read_file(keys).value_or(""));
    EXPECT_NE(std::find(pressed.begin(), pressed.end(), "2D"), pressed.end()) << "Insert reached the console";
    EXPECT_EQ(std::find(pressed.begin(), pressed.end(), "43"), pressed.end()) << "C never did";

    // Nothing selected: nothing copied, and the warning says why.
    send_message(target.edit(), EM_SETSEL, 0, 0);
    ASSERT_TRUE(target.focus());
    ASSERT_TRUE(press_chord("Ctrl+Alt+C").ok());
    EXPECT_TRUE(wait_for_text(status,
                              "Nothing was copied from the terminal. Select the text there first, then capture again.",
                              10s, &last))
        << last;
    hold_for_screenshot();
}

}  // namespace
}  // namespace relaydesk::e2e
