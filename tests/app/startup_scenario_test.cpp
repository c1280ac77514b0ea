// Start-up, quiet saves, the pollers and shutdown on the simulated desktop.
#include <fstream>

#include "core/i18n/translator.hpp"
#include "core/state/state_file.hpp"
#include "sim/app_fixture.hpp"
#include "sim/file_fault_plan.hpp"

namespace relaydesk::sim {
namespace {

using StartupScenario = AppFixture;

TEST_F(StartupScenario, FirstStartWritesBothFilesAndShowsTheWindowAfterPositioning) {
    TrellyApp& a = start();
    // The state file holds exactly the serialised default AppState.
    EXPECT_EQ(read("Relaydesk.dat"), state_to_bytes(AppState{}));
    const std::string ini = read("Relaydesk.ini");
    // The ini is written with CRLF endings, starting with the default hotkeys section.
    EXPECT_TRUE(ini.starts_with("[hotkeys]\r\ncapture = Ctrl+Alt+C\r\nsend = Ctrl+Alt+V\r\n\r\n[typing]\r\n")) << ini;
    EXPECT_EQ(ui.title, "Relaydesk");
    EXPECT_EQ(ui.geometry_, "600x460");
    EXPECT_EQ(ui.min_width, 480);
    EXPECT_EQ(ui.min_height, 320);
    EXPECT_EQ(ui.status(), "Ready");
    EXPECT_EQ(a.target().get(), "Not found");
    EXPECT_EQ(a.target_lock_text().get(), "Lock");
    EXPECT_EQ(ui.icon, dir / "trelly_app" / "assets" / "relaydesk.ico");

    // Transparent and hidden until the positioning step 100 ms later.
    EXPECT_EQ(ui.opacity, 0.0);
    EXPECT_FALSE(ui.visible);
    // Still hidden one millisecond before the 100 ms positioning step; the next millisecond makes
    // it visible and opaque.
    scheduler.advance(99);
    EXPECT_FALSE(ui.visible);
    scheduler.advance(1);
    EXPECT_TRUE(ui.visible);
    EXPECT_EQ(ui.opacity, 1.0);
}

TEST_F(StartupScenario, StoredGeometryAndValuesAreUsedAndRewrittenNormalised) {
    // The input uses LF endings, an upper-case key and a colon separator; the rewrite normalises
    // them to lower case, " = " and CRLF.
    write("Relaydesk.ini", "[window]\ngeometry = 700x500+10+20\n[typing]\nDELAY_MS: 5000\n");
    TrellyApp& a = start();
    EXPECT_EQ(ui.geometry_, "700x500+10+20");
    // The stored 5000 comes back as 1000, and that value, not 5000, is what is written back.
    EXPECT_EQ(a.settings().typing_delay_ms, 1000);
    EXPECT_NE(read("Relaydesk.ini").find("delay_ms = 1000\r\n"), std::string::npos);
    EXPECT_TRUE(read("Relaydesk.ini").ends_with("[window]\r\ntheme = system\r\ngeometry = 700x500+10+20\r\n\r\n"));
}

TEST_F(StartupScenario, AWindowLeftOfAndAboveThePrimaryScreenComesBackWhereItWas) {
    // Negative offsets place the window on a monitor left of and above the primary one; edge
    // docking is switched off in the same file.
    write("Relaydesk.ini", "[window]\ngeometry = 640x480-1280-8\n[behavior]\nedge_dock_enabled = false\n");
    TrellyApp& a = start();
    EXPECT_EQ(ui.geometry_, "640x480-1280-8");
    // The move is made only after the positioning step, so the geometry saved on close is the one
    // set afterwards.
    scheduler.advance(100);
    ui.geometry_ = "700x500-1300-30";  // moved further out on the left monitor
    a._on_close_request();
    EXPECT_TRUE(read("Relaydesk.ini").ends_with("[window]\r\ntheme = system\r\ngeometry = 700x500-1300-30\r\n\r\n"));
}

TEST_F(StartupScenario, UnreadableFilesAreKeptAsideBeforeTheStartUpSaveReplacesThem) {
    write("Relaydesk.dat", "{\"tabs\": [");
    write("Relaydesk.ini", "key = before any section\n");
    start();
    EXPECT_EQ(read("Relaydesk.dat"), state_to_bytes(AppState{}));
    std::vector<std::string> kept;
    // Files set aside carry ".unreadable-" in their name; their contents are collected to compare.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos)
            kept.push_back(files::read_file(entry.path()).value_or(""));
    // Directory order is unspecified, so the contents are sorted: "key..." comes before "{..."
    // because 'k' sorts below '{'.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"key = before any section\n", "{\"tabs\": ["}));
}

TEST_F(StartupScenario, LanguageWithoutLanguageFileFallsBackToEnglishAndIsWrittenBack) {
    write("Relaydesk.ini", "[behavior]\nlanguage = xx\n");
    TrellyApp& a = start();
    EXPECT_EQ(a.settings().language, "en");
    EXPECT_NE(read("Relaydesk.ini").find("language = en\r\n"), std::string::npos);
}

TEST_F(StartupScenario, FirstStartTakesTheDisplayLanguageOnlyWhenItsFileExists) {
    // Points the program folder at the test folder so lang/de.json written below is the file the
    // app looks for.
    set_program_dir(dir);
    write("lang/de.json", R"({"status_ready": "Bereit"})");
    // A "de-DE" display locale is taken as "de" only because lang/de.json exists; without it the
    // language stays English.
    desktop.locale = "de-DE";
    TrellyApp& a = start();
    EXPECT_EQ(a.settings().language, "de");
    EXPECT_EQ(ui.status(), "Bereit");
    a.close();
    set_language("en");
}

TEST_F(StartupScenario, FailedSaveReportsQuietlyKeepsTheDataAndTheNextSaveSucceeds) {
    TrellyApp& a = start();
    // A directory where the state file should be: the replace step fails for anyone, root too.
    std::filesystem::remove(dir / "Relaydesk.dat");
    // The directory now standing where the file was makes the quiet save fail.
    std::filesystem::create_directory(dir / "Relaydesk.dat");
    a.state_for_testing().items() = {"kept in memory"};
    a._save_state_quietly();
    EXPECT_TRUE(ui.status().starts_with("Failed to save tabs/items: ")) << ui.status();
    // The failed save leaves the rows in memory untouched.
    EXPECT_EQ(active_tab(a).items, std::vector<std::string>{"kept in memory"});

    // With the directory gone, the next quiet save writes the in-memory rows.
    std::filesystem::remove_all(dir / "Relaydesk.dat");
    a._save_state_quietly();
    EXPECT_EQ(load_state(dir / "Relaydesk.dat").tabs[0].items, std::vector<std::string>{"kept in memory"});

    std::filesystem::remove(dir / "Relaydesk.ini");
    std::filesystem::create_directory(dir / "Relaydesk.ini");
    a._save_settings_quietly();
    EXPECT_TRUE(ui.status().starts_with("Failed to save settings: ")) << ui.status();
}

// A state file that cannot be written, or a folder in its place (read as "could not read", so
// the start-up save leaves it alone): said on the status line, and the program runs.
TEST_F(StartupScenario, StartUpSaveFailureIsShownAndTheProgramRuns) {
    {
        FileFaultPlan plan;
        // Arms a fault on the replace step for Relaydesk.dat so the save made during start-up
        // fails; the block ends the plan's lifetime before the second case.
        plan.arm(files::FileOp::replace, 1, true, "Relaydesk.dat");
        TrellyApp& a = start();
        EXPECT_TRUE(ui.status().starts_with("Failed to save tabs/items: ")) << ui.status();
        scheduler.advance(100);
        EXPECT_TRUE(ui.visible);
        EXPECT_FALSE(a.is_closed());
    }
    reset_world();
    std::filesystem::remove(dir / "Relaydesk.dat");
    std::filesystem::create_directory(dir / "Relaydesk.dat");
    TrellyApp& a = start();
    // A folder at the state file's path is reported as unreadable; start-up does not save over it,
    // and the check below confirms the folder is still there.
    EXPECT_TRUE(ui.status().starts_with("The tabs file could not be read (")) << ui.status();
    scheduler.advance(100);
    EXPECT_TRUE(ui.visible);
    EXPECT_FALSE(a.is_closed());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "Relaydesk.dat"));
}

TEST_F(StartupScenario, CloseSavesBothFilesAndDestroysTheWindow) {
    TrellyApp& a = start();
    scheduler.advance(100);
    a.state_for_testing().items() = {"a", "b"};
    a.settings_for_testing().chat_mode = true;
    // Sets the fake window's geometry as if the user had moved and resized it, so the close save
    // must pick up the new value.
    ui.geometry_ = "640x480+5+6";
    a._on_close_request();
    EXPECT_TRUE(ui.destroyed);
    EXPECT_EQ(load_state(dir / "Relaydesk.dat").tabs[0].items, (std::vector<std::string>{"a", "b"}));
    const std::string ini = read("Relaydesk.ini");
    EXPECT_NE(ini.find("chat_mode = true\r\n"), std::string::npos);
    EXPECT_NE(ini.find("[window]\r\ntheme = system\r\ngeometry = 640x480+5+6\r\n"), std::string::npos);
}

TEST_F(StartupScenario, CloseToTrayHidesInsteadOfEnding) {
    // "on" is accepted as a true value for close_to_tray.
    write("Relaydesk.ini", "[behavior]\nclose_to_tray = on\n");
    TrellyApp& a = start();
    scheduler.advance(100);
    a._on_close_request();
    EXPECT_FALSE(ui.destroyed);
    EXPECT_TRUE(ui.withdrawn);
    EXPECT_EQ(ui.status(), "Minimized to tray.");
    // The restore is queued as a tray event and handled by the tray poll within the next 100 ms.
    a.tray_events().put(TrayEvent::restore);
    scheduler.advance(100);
    EXPECT_TRUE(ui.visible);
    EXPECT_TRUE(ui.focused);
}

TEST_F(StartupScenario, MinimiseToTrayWithdrawsOnlyWhenOnAndMinimised) {
    struct Case {
        const char* setting;
        bool minimized;
        bool withdrawn;
    };
    // Only the setting on together with a minimised window withdraws; the other two cases must
    // not.
    for (const Case c : {Case{"true", true, true}, Case{"false", true, false}, Case{"true", false, false}}) {
        SCOPED_TRACE(std::string(c.setting) + (c.minimized ? " minimised" : " normal"));
        // Each case starts from a fresh fake UI so no state is left over from the previous app.
        ui = FakeUi{};
        watch_busy();
        write("Relaydesk.ini", std::string("[behavior]\nminimize_to_tray = ") + c.setting + "\n");
        TrellyApp& a = start();
        scheduler.advance(100);
        ui.minimized = c.minimized;
        a._on_unmap();
        // The withdraw is delayed by 100 ms after the unmap: nothing at 99 ms, the decision at 100
        // ms.
        scheduler.advance(99);
        EXPECT_FALSE(ui.withdrawn);
        scheduler.advance(1);
        EXPECT_EQ(ui.withdrawn, c.withdrawn);
        a.close();
        // Drops callbacks the closed app left scheduled so they cannot fire into the next case.
        scheduler.clear();
    }
}

TEST_F(StartupScenario, TrayExitClosesAndLaterEventsAreNeverHandled) {
    TrellyApp& a = start();
    scheduler.advance(100);
    a.tray_events().put(TrayEvent::exit);
    // Queued behind exit, this restore must never be handled.
    a.tray_events().put(TrayEvent::restore);
    scheduler.advance(100);
    EXPECT_TRUE(a.is_closed());
    EXPECT_TRUE(ui.destroyed);
    EXPECT_FALSE(ui.focused);  // the restore after the exit was not run
    // The restore is still in the queue, showing the poll stopped after the exit.
    EXPECT_EQ(a.tray_events().try_get(), std::optional<TrayEvent>(TrayEvent::restore));
}

TEST_F(StartupScenario, PollersRearmThemselvesAndStopAfterClose) {
    TrellyApp& a = start();
    scheduler.advance(1000);
    // After a second the hotkey and tray polls are still scheduled, having rearmed themselves.
    EXPECT_GE(scheduler.pending(), 2u);  // hotkey and tray polls still armed
    a.close();
    scheduler.advance(1000);
    // Once closed, no poll is left to fire.
    EXPECT_EQ(scheduler.pending(), 0u);
}

}  // namespace
}  // namespace relaydesk::sim
