// The notification-area icon on the simulated desktop: started with the program, restoring the
// hidden window, ending the program from its menu, relabelled with the language, and failures.
#include "core/i18n/translator.hpp"
#include "core/settings/data_dir.hpp"
#include "sim/app_fixture.hpp"
#include "sim/shipped_lang.hpp"

namespace relaydesk::sim {
namespace {

using TrayScenario = AppFixture;

// The icon path is derived from the program's path in the test folder. The menu has exactly two
// entries, and the status stays "Ready" when nothing failed.
TEST_F(TrayScenario, StartShowsTheIconWithItsFileAndMenu) {
    TrellyApp& a = start();
    EXPECT_TRUE(desktop.tray_shown);
    EXPECT_TRUE(a._tray_running());
    EXPECT_EQ(desktop.tray.icon_path, tray_icon_path(dir / "Relaydesk.exe"));
    EXPECT_EQ(desktop.tray_menu(), (std::vector<std::string>{"Show", "Exit"}));
    EXPECT_EQ(ui.status(), "Ready");
}

TEST_F(TrayScenario, ClickOrShowEntryBringsTheHiddenWindowBack) {
    // The click and the Show entry must each restore the window, so both run in turn on a fresh
    // world.
    for (const bool by_menu : {false, true}) {
        SCOPED_TRACE(by_menu ? "menu" : "click");
        reset_world();
        TrellyApp& a = start();
        scheduler.advance(100);
        a.hide_to_tray();
        ASSERT_TRUE(ui.withdrawn);
        if (by_menu)
            desktop.choose_tray_menu_entry(0);
        else
            desktop.click_tray_icon();
        EXPECT_TRUE(ui.withdrawn);  // the tray thread only queues; the UI poll restores
        scheduler.advance(100);
        EXPECT_TRUE(ui.visible);
        EXPECT_FALSE(ui.withdrawn);
        EXPECT_TRUE(ui.focused);
    }
}

TEST_F(TrayScenario, ExitWhileHiddenSavesBothFilesAndRemovesTheIcon) {
    // With close_to_tray on, a close request hides the window instead of ending the program. Exit
    // from the tray menu is then the only way out.
    write("Relaydesk.ini", "[behavior]\nclose_to_tray = on\n");
    TrellyApp& a = start();
    scheduler.advance(100);
    a._on_close_request();
    ASSERT_TRUE(ui.withdrawn);
    // These changes are made after the window is hidden. Exit must still save them, both the state
    // file and the ini.
    a.state_for_testing().items() = {"kept"};
    a.settings_for_testing().chat_mode = true;
    desktop.choose_tray_menu_entry(1);
    scheduler.advance(100);
    EXPECT_TRUE(a.is_closed());
    EXPECT_TRUE(ui.destroyed);
    EXPECT_FALSE(desktop.tray_shown);
    EXPECT_EQ(desktop.tray_stops, 1);
    EXPECT_EQ(saved_state().tabs[0].items, std::vector<std::string>{"kept"});
    // Settings lines are written with CRLF endings, so the search includes "\r\n".
    EXPECT_NE(read("Relaydesk.ini").find("chat_mode = true\r\n"), std::string::npos);
}

// The first run shows the tray failure in the status. The second run fails both the tray and the
// hotkey, and the status ends on the hotkey error.
TEST_F(TrayScenario, StartFailureIsReportedAndLaterHotkeyErrorsReplaceIt) {
    desktop.tray_start_error = "[Errno 5] CreateWindowExW failed";
    TrellyApp& a = start();
    EXPECT_EQ(ui.status(), "Failed to initialize the system tray: [Errno 5] CreateWindowExW failed");
    EXPECT_FALSE(a._tray_running());
    // This run is closed before reset_world, so its tray and window are shut down before the next
    // start.
    a.close();

    reset_world();
    desktop.tray_start_error = "[Errno 5] CreateWindowExW failed";
    desktop.taken_by_other_programs.insert({MOD_CONTROL | MOD_ALT, 'V'});
    start();
    EXPECT_EQ(ui.status(), tr("error_hotkey_register_failed", {{"label", "Ctrl+Alt+V"}}));
}

// Stopping the tray fails, yet close still finishes and destroys the window. The stop is tried
// exactly once.
TEST_F(TrayScenario, AFailedStopDoesNotHoldUpTheShutdown) {
    desktop.tray_stop_error = "PostMessageW failed: 1400";
    TrellyApp& a = start();
    a.close();
    EXPECT_TRUE(a.is_closed());
    EXPECT_TRUE(ui.destroyed);
    EXPECT_EQ(desktop.tray_stops, 1);
}

TEST_F(TrayScenario, LanguageSwitchRelabelsTheMenu) {
    std::filesystem::create_directories(dir / "lang");
    // The shipped German file is copied into the program folder's lang directory, which is where
    // set_program_dir points the translator.
    std::filesystem::copy_file(SHIPPED_LANG / "de.json", dir / "lang" / "de.json");
    set_program_dir(dir);
    TrellyApp& a = start();
    a._on_language_selected("de");
    EXPECT_EQ(desktop.tray_menu(), (std::vector<std::string>{"Anzeigen", "Beenden"}));
    a._on_language_selected("en");
    EXPECT_EQ(desktop.tray_menu(), (std::vector<std::string>{"Show", "Exit"}));
    // set_language is a free function, so this puts the language back to English for code that
    // outlives this test's app.
    set_language("en");
}

}  // namespace
}  // namespace relaydesk::sim
