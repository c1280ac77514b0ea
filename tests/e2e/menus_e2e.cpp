// The menus of the real Relaydesk.exe, driven with the keyboard as a user would (F10 and the
// arrow keys). Another process cannot read the menus under Wine, so each test proves its choice
// by what it changed: the settings file, the relabelled buttons, the About window.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kDeleteButtonId = 1012;
constexpr wchar_t kAboutClass[] = L"RelaydeskAboutDialog";

// Set RELAYDESK_E2E_MENU_HOLD_MS to keep an opened menu on screen for a screenshot.
void hold_for_screenshot() {
    wchar_t value[16] = {};
    if (GetEnvironmentVariableW(L"RELAYDESK_E2E_MENU_HOLD_MS", value, 16) > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(_wtoi(value)));
}

class MenusE2E : public ::testing::Test {
protected:
    bool start(const RelaydeskStart& options = {}) {
        if (!app.ready() || !app.start(options)) return false;
        main = app.main_window();
        return wait_until([&] { return is_visible(main); }, 5s) && bring_to_foreground(main);
    }
    // Presses each chord in turn, each waiting for the menu it opens or closes.
    bool keys(const std::vector<std::string>& chords) { return press_menu_keys(app.pid(), chords); }
    std::string settings() const { return app.read_data_file("Relaydesk.ini").value_or(""); }
    bool settings_contain(const std::string& line) const {
        return wait_until([&] { return settings().find(line) != std::string::npos; }, 5s);
    }

    RelaydeskApp app{"menus"};
    HWND main = nullptr;
};

TEST_F(MenusE2E, ACheckEntryChosenByKeyboardIsStoredInTheSettingsFile) {
    ASSERT_TRUE(start()) << app.error();
    ASSERT_TRUE(settings_contain("chat_mode = false\r\n")) << settings();
    // Settings > Sending > Chat mode.
    ASSERT_TRUE(keys({"F10", "Right", "Right", "Down", "Down", "Down", "Right", "Down"}));
    hold_for_screenshot();
    ASSERT_TRUE(keys({"Enter"}));
    EXPECT_TRUE(settings_contain("chat_mode = true\r\n")) << settings();

    // Chosen again: off.
    ASSERT_TRUE(keys({"F10", "Right", "Right", "Down", "Down", "Down", "Right", "Down", "Enter"}));
    EXPECT_TRUE(settings_contain("chat_mode = false\r\n")) << settings();
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(MenusE2E, ChoosingGermanRelabelsTheWindowAndIsStored) {
    ASSERT_TRUE(start()) << app.error();
    ASSERT_TRUE(settings_contain("language = en\r\n")) << settings();
    HWND delete_button = find_child(main, L"Button", kDeleteButtonId);
    ASSERT_TRUE(delete_button);
    ASSERT_EQ(window_text(delete_button), "Delete");
    // Settings > General > Language: English, Deutsch, then the other languages.
    ASSERT_TRUE(keys({"F10", "Right", "Right", "Down", "Right", "Right", "Down"}));
    hold_for_screenshot();
    ASSERT_TRUE(keys({"Enter"}));
    EXPECT_TRUE(settings_contain("language = de\r\n")) << settings();
    std::string last;
    EXPECT_TRUE(wait_for_text(delete_button, "L\xC3\xB6schen", 5s, &last)) << last;
    EXPECT_EQ(window_text(main), "Relaydesk");  // the title is not translated

    // Help > About opens in German.
    ASSERT_TRUE(keys({"F10", "Right", "Right", "Right", "Down", "Enter"}));
    HWND about = wait_for_window({.pid = app.pid(), .class_name = kAboutClass, .title = "\xC3\x9C" "ber Relaydesk"}, 5s);
    EXPECT_TRUE(about);
    ASSERT_TRUE(keys({"Escape"}));
    EXPECT_TRUE(wait_for_window_gone(about, 5s));
    EXPECT_EQ(app.close(), 0u);
}

TEST_F(MenusE2E, AboutIsModalAndClosesWithEscapeOrItsButton) {
    ASSERT_TRUE(start()) << app.error();
    // Help > About Relaydesk.
    ASSERT_TRUE(keys({"F10", "Right", "Right", "Right", "Down"}));
    hold_for_screenshot();
    ASSERT_TRUE(keys({"Enter"}));
    HWND about = wait_for_window({.pid = app.pid(), .class_name = kAboutClass, .title = "About Relaydesk"}, 5s);
    ASSERT_TRUE(about);
    EXPECT_FALSE(is_enabled(main));
    EXPECT_EQ(GetWindow(about, GW_OWNER), main);
    std::vector<std::string> texts;
    for (HWND child : child_windows(about)) texts.push_back(caption_text(child).value_or(""));
    EXPECT_EQ(texts, (std::vector<std::string>{"Relaydesk", "Version " RELAYDESK_APP_VERSION, "Author: Relaydesk contributors", "",
                                               "Close"}));
    RECT r{};
    GetClientRect(about, &r);
    EXPECT_EQ(r.right, 480);
    hold_for_screenshot();
    ASSERT_TRUE(keys({"Escape"}));
    ASSERT_TRUE(wait_for_window_gone(about, 5s));
    EXPECT_TRUE(wait_until([&] { return is_enabled(main); }, 3s));

    // Again, closed with its Close button (Enter on the focused default button).
    ASSERT_TRUE(bring_to_foreground(main));
    ASSERT_TRUE(keys({"F10", "Right", "Right", "Right", "Down", "Enter"}));
    about = wait_for_window({.pid = app.pid(), .class_name = kAboutClass, .title = "About Relaydesk"}, 5s);
    ASSERT_TRUE(about);
    ASSERT_TRUE(keys({"Enter"}));
    EXPECT_TRUE(wait_for_window_gone(about, 5s));
    EXPECT_TRUE(wait_until([&] { return is_enabled(main); }, 3s));
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
