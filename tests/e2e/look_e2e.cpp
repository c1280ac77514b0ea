// Dark mode and high contrast, seen from outside on the real screen: the colours are read back
// from the display.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
constexpr int kRowListId = 1002;
constexpr int kLockId = 1022;
constexpr wchar_t kFindClass[] = L"RelaydeskFindDialog";
// The per-user key that holds the apps' light/dark choice; `AppsThemeChoice` reads it when built,
// writes it in `set_light`, and puts it back when destroyed.
constexpr const wchar_t* kPersonalizeKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// The apps' light/dark choice of this prefix, given back as it was when the test ends.
class AppsThemeChoice {
public:
    // Snapshots the current value. If the key cannot be opened, or the value is missing or is not
    // a REG_DWORD, `old_` stays empty, and the destructor then deletes the value instead of
    // writing one back.
    AppsThemeChoice() {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kPersonalizeKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
        DWORD value = 0;
        DWORD bytes = sizeof value;
        DWORD type = 0;
        if (RegQueryValueExW(key, L"AppsUseLightTheme", nullptr, &type, reinterpret_cast<BYTE*>(&value), &bytes) ==
                ERROR_SUCCESS &&
            type == REG_DWORD)
            old_ = value;
        RegCloseKey(key);
    }
    // Creates the key if it is gone, then writes the snapshot back, or removes the value when
    // there was no snapshot. Either way the machine ends with the choice it had before the test.
    ~AppsThemeChoice() {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalizeKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return;
        if (old_)
            RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*old_), sizeof *old_);
        else
            RegDeleteValueW(key, L"AppsUseLightTheme");
        RegCloseKey(key);
    }
    // Copying is disabled so that one snapshot is never restored twice.
    AppsThemeChoice(const AppsThemeChoice&) = delete;
    AppsThemeChoice& operator=(const AppsThemeChoice&) = delete;

    // Writes 1 for light and 0 for dark, and returns false if the key cannot be created or the
    // write fails. It does not notify windows, so callers follow it with `announce()` for a
    // running app to notice.
    static bool set_light(bool light) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalizeKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return false;
        const DWORD value = light ? 1 : 0;
        const bool ok = RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                                       sizeof value) == ERROR_SUCCESS;
        RegCloseKey(key);
        return ok;
    }
    // What Windows sends every top-level window when the choice changes.
    static void announce() {
        // SMTO_ABORTIFHUNG with a 2000 ms limit keeps a hung top-level window from stalling the
        // test. The answer is not inspected.
        DWORD_PTR answer = 0;
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                            SMTO_ABORTIFHUNG, 2000, &answer);
    }

private:
    // Empty when the value did not exist, or was not a DWORD, at construction.
    std::optional<DWORD> old_;
};

// The pixels of a screen area, as the display shows them.
std::vector<COLORREF> screen_pixels(const RECT& area) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    std::vector<COLORREF> pixels;
    // An empty or inverted area gives an empty vector, which callers treat as "nothing read".
    if (width <= 0 || height <= 0) return pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so pixel `i` is row `i / width`, column `i %
    // width`, counted from the area's top-left.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // Each 32-bit pixel is stored as the bytes B, G, R, unused, which is why the loop below reads
    // offsets +2, +1, +0 to build a COLORREF.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr && memory != nullptr) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY)) {
            // Makes sure the BitBlt has landed in the DIB memory before `bits` is read directly.
            GdiFlush();
            const auto* p = static_cast<const std::uint8_t*>(bits);
            pixels.reserve(static_cast<std::size_t>(width) * height);
            for (int i = 0; i < width * height; ++i) pixels.push_back(RGB(p[4 * i + 2], p[4 * i + 1], p[4 * i]));
        }
        // The original bitmap is selected back before the DIB is deleted, because a bitmap still
        // selected into a DC cannot be deleted.
        SelectObject(memory, old);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
    if (memory != nullptr) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

RECT client_on_screen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    // Both corners of the client rectangle are mapped as two POINTs, turning client coordinates
    // into screen coordinates for the capture.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Mean luminance of a window's client area, 0 (black) .. 1 (white).
double luminance(HWND window) {
    // Returns -1.0 when nothing could be captured.
    const std::vector<COLORREF> pixels = screen_pixels(client_on_screen(window));
    if (pixels.empty()) return -1.0;
    double sum = 0;
    // Rec. 709 weights, scaled by 255. A white pixel gives 1.0, and kDarkRows (30, 30, 30) gives
    // about 0.118, under the 0.3 dark threshold.
    for (const COLORREF c : pixels) sum += (0.2126 * GetRValue(c) + 0.7152 * GetGValue(c) + 0.0722 * GetBValue(c)) / 255.0;
    return sum / static_cast<double>(pixels.size());
}

// The colour of the row list's empty area, below its rows (its background).
std::optional<COLORREF> row_list_background(HWND list) {
    const RECT r = client_on_screen(list);
    // A 1×1 rectangle, so exactly one pixel: 8 px in from the left and 6 px up from the bottom of
    // the list's client area, below the few rows these tests write.
    const std::vector<COLORREF> pixels = screen_pixels({r.left + 8, r.bottom - 6, r.left + 9, r.bottom - 5});
    if (pixels.empty()) return std::nullopt;
    return pixels.front();
}

std::string hex(std::optional<COLORREF> c) {
    if (!c) return "<none>";
    char text[16];
    // Formats as #RRGGBB; kDarkRows prints as "#1E1E1E". Used only to make failure messages
    // readable.
    std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(*c), GetGValue(*c), GetBValue(*c));
    return text;
}

class LookE2E : public ::testing::Test {
protected:
    // Stops at the first failing step and returns false, so callers print `app.error()`. The extra
    // `settings` text is appended after the [behavior] section, so it must bring its own section
    // header.
    bool start(const std::string& settings = {}) {
        if (!app.ready()) return false;
        if (!app.write_data_file("Relaydesk.dat", state_with_rows({"alpha", "beta", "gamma"}, {0}))) return false;
        if (!app.write_data_file("Relaydesk.ini", "[behavior]\r\nupdate_check_enabled = false\r\n" + settings))
            return false;
        if (!app.start()) return false;
        main = app.main_window();
        // The row list and the status line are both awaited, so the window is built before any
        // colour is sampled. Foreground and settled come last, so no other window covers the
        // pixels.
        rows = wait_for_child(main, L"SysListView32", kRowListId, 5s);
        return rows != nullptr && wait_for_child(main, L"Static", kStatusId, 5s) != nullptr &&
               wait_until([&] { return is_visible(main); }, 5s) && bring_to_foreground(main) &&
               wait_for_settled(main, 5s);
    }

    // Declared first, so it takes its snapshot before any test changes the choice. Members are
    // destroyed in reverse order, so it restores the choice only after `app` has been torn down.
    AppsThemeChoice restore_choice;
    RelaydeskApp app{"look"};
    HWND main = nullptr;
    HWND rows = nullptr;
};

// The row-list backgrounds expected for the dark and the light palette; the tests compare sampled
// pixels to them exactly.
constexpr COLORREF kDarkRows = RGB(0x1E, 0x1E, 0x1E);
constexpr COLORREF kLightRows = RGB(0xFF, 0xFF, 0xFF);

TEST_F(LookE2E, FollowingWindowsTheMainWindowAndADialogTurnDarkAndBackWhenTheChoiceChanges) {
    // Set to dark before the start, so the app's first paint must already be dark.
    ASSERT_TRUE(AppsThemeChoice::set_light(false));
    ASSERT_TRUE(start()) << app.error();
    EXPECT_TRUE(wait_until([&] { return luminance(main) < 0.3; }, 5s)) << luminance(main);
    EXPECT_TRUE(wait_until([&] { return row_list_background(rows) == kDarkRows; }, 5s)) << hex(row_list_background(rows));

    ASSERT_TRUE(press_chord("Ctrl+F").ok());
    HWND find = wait_for_window(WindowQuery{.pid = app.pid(), .class_name = kFindClass}, 5s);
    ASSERT_TRUE(find);
    ASSERT_TRUE(wait_for_settled(find, 5s));
    EXPECT_TRUE(wait_until([&] { return luminance(find) < 0.3; }, 5s)) << luminance(find);

    // Windows' choice changes while both are open: both follow, without a restart.
    ASSERT_TRUE(AppsThemeChoice::set_light(true));
    AppsThemeChoice::announce();
    EXPECT_TRUE(wait_until([&] { return luminance(find) > 0.6; }, 5s)) << luminance(find);
    ASSERT_TRUE(post_close(find));
    ASSERT_TRUE(wait_for_window_gone(find, 5s));
    EXPECT_TRUE(wait_until([&] { return luminance(main) > 0.6; }, 5s)) << luminance(main);
    EXPECT_TRUE(wait_until([&] { return row_list_background(rows) == kLightRows; }, 5s))
        << hex(row_list_background(rows));
    // A clean exit is expected to return 0.
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(LookE2E, TheThemeSettingWinsOverWindowsChoice) {
    const struct {
        bool windows_light;
        const char* setting;
        COLORREF rows;
    } cases[] = {{true, "dark", kDarkRows}, {false, "light", kLightRows}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // A fresh app per case, so each case starts from its own data files.
        RelaydeskApp run{"look-setting"};
        ASSERT_TRUE(AppsThemeChoice::set_light(c.windows_light));
        ASSERT_TRUE(run.ready());
        ASSERT_TRUE(run.write_data_file("Relaydesk.dat", state_with_rows({"alpha"})));
        ASSERT_TRUE(run.write_data_file("Relaydesk.ini", std::string("[behavior]\r\nupdate_check_enabled = false\r\n"
                                                                     "[window]\r\ntheme = ") +
                                                             c.setting + "\r\n"));
        ASSERT_TRUE(run.start()) << run.error();
        HWND list = wait_for_child(run.main_window(), L"SysListView32", kRowListId, 5s);
        ASSERT_TRUE(list);
        ASSERT_TRUE(bring_to_foreground(run.main_window()));
        ASSERT_TRUE(wait_for_settled(run.main_window(), 5s));
        EXPECT_TRUE(wait_until([&] { return row_list_background(list) == c.rows; }, 5s))
            << hex(row_list_background(list));
        // The Lock toggle, a check box the system would draw light, takes the palette too.
        HWND lock = find_child(run.main_window(), L"Button", kLockId);
        ASSERT_TRUE(lock);
        // Dark and light are told apart with a band between 0.4 and 0.6, which allows for the
        // check mark and text drawn inside the box.
        const bool dark = c.rows == kDarkRows;
        EXPECT_TRUE(wait_until([&] { return dark ? luminance(lock) < 0.4 : luminance(lock) > 0.6; }, 5s))
            << luminance(lock);
        // The change announced: the setting still decides.
        AppsThemeChoice::set_light(!c.windows_light);
        AppsThemeChoice::announce();
        // A single check after settling, rather than a wait, because the colour must not move at
        // all.
        ASSERT_TRUE(wait_for_settled(run.main_window(), 5s));
        EXPECT_EQ(row_list_background(list), c.rows) << hex(row_list_background(list));
        EXPECT_EQ(run.close(), 0u);
    }
}

// Wine cannot switch high contrast on (SPI_SETHIGHCONTRAST fails, SPI_GETHIGHCONTRAST always says
// off), so this runs the test build, which reads the switch from HKCU\Software\RelaydeskTest; the
// announcement is Windows' own (WM_SETTINGCHANGE with SPI_SETHIGHCONTRAST), and from there on the
// shipped code decides.
class TestHighContrastSwitch {
public:
    TestHighContrastSwitch() = default;
    // Removes the whole test key, so the switch does not outlive the test.
    ~TestHighContrastSwitch() { RegDeleteKeyW(HKEY_CURRENT_USER, kKey); }
    TestHighContrastSwitch(const TestHighContrastSwitch&) = delete;
    TestHighContrastSwitch& operator=(const TestHighContrastSwitch&) = delete;

    static bool set(bool on) {
        const DWORD value = on ? 1 : 0;
        // RegSetKeyValueW creates the key if it does not exist yet.
        return RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"HighContrast", REG_DWORD, &value, sizeof value) ==
               ERROR_SUCCESS;
    }
    static void announce() {
        DWORD_PTR answer = 0;
        // Same broadcast as `AppsThemeChoice::announce`, but it carries SPI_SETHIGHCONTRAST in
        // wParam and no string.
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETHIGHCONTRAST, 0, SMTO_ABORTIFHUNG, 2000, &answer);
    }

private:
    static constexpr const wchar_t* kKey = L"Software\\RelaydeskTest";
};

TEST_F(LookE2E, WithHighContrastOnTheRowListTakesTheSystemColours) {
    // Declared before the switch is set, so the key is removed even when an assertion ends the
    // test early.
    TestHighContrastSwitch high_contrast;
    ASSERT_TRUE(TestHighContrastSwitch::set(true));
    ASSERT_TRUE(app.ready()) << app.error();
    std::error_code ec;
    // The test build replaces the app's exe after `ready()` and before `start()`, so the run below
    // uses it.
    std::filesystem::copy_file(e2e_dir() / L"update-test-build" / L"Relaydesk.exe", app.exe(),
                               std::filesystem::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << ec.message();
    const COLORREF window_colour = GetSysColor(COLOR_WINDOW);
    // Guards the test's meaning: if the system window colour equalled kDarkRows, the high-contrast
    // and dark checks could not be told apart.
    ASSERT_NE(window_colour, kDarkRows);
    // The dark choice gives way to the system's colours while high contrast is on.
    ASSERT_TRUE(start("[window]\r\ntheme = dark\r\n")) << app.error();
    EXPECT_TRUE(wait_until([&] { return row_list_background(rows) == window_colour; }, 5s))
        << hex(row_list_background(rows)) << " system " << hex(window_colour);
    // Switched off while running: the dark choice is back, without a restart.
    ASSERT_TRUE(TestHighContrastSwitch::set(false));
    TestHighContrastSwitch::announce();
    EXPECT_TRUE(wait_until([&] { return row_list_background(rows) == kDarkRows; }, 5s))
        << hex(row_list_background(rows));
    // And on again.
    ASSERT_TRUE(TestHighContrastSwitch::set(true));
    TestHighContrastSwitch::announce();
    EXPECT_TRUE(wait_until([&] { return row_list_background(rows) == window_colour; }, 5s))
        << hex(row_list_background(rows));
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
