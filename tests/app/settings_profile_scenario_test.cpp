// Settings profiles: saving the preferences to a file of the user's choice and loading them
// back, applied at once like menu choices, with this machine's window data left alone.
#include "core/i18n/translator.hpp"
#include "core/settings/settings_file.hpp"
#include "core/settings/settings_profile.hpp"
#include "sim/app_fixture.hpp"
#include "sim/menu_text.hpp"
#include "sim/shipped_lang.hpp"

namespace relaydesk::sim {
namespace {

constexpr unsigned CTRL_ALT = 2 | 1;

// This machine: a window, a collapsed dock, a recent check. A profile never replaces them.
const char* const OWN_SETTINGS =
    "[behavior]\nlast_update_check = 2026-12-16T08:00:00+00:00\ndock_collapsed = true\n"
    "[window]\ngeometry = 700x500+10+20\n";

// A profile in which every preference differs from the defaults.
AppSettings full_profile() {
    AppSettings p;
    p.hotkeys = {{"capture", "Ctrl+Alt+K"}, {"send", "Ctrl+Shift+L"}};
    p.send_method = SendMethod::typing;
    p.typing_delay_ms = 55;
    p.chat_mode = true;
    p.paste_shortcut_presets = {"Ctrl+V", "Alt+V", "Ctrl+Shift+V"};
    p.paste_shortcut = "Ctrl+Shift+V";
    p.max_items = 300;
    p.max_line_chars = 400;
    p.item_delimiter = "semicolon";
    p.cleanup_fences = p.cleanup_list_markers = p.cleanup_prompt_symbols = true;
    p.cleanup_fences_as_items = p.cleanup_validate_json = true;
    p.auto_enter = true;
    p.post_send_key = "tab";
    p.post_send_key_delay_ms = 1000;
    p.auto_capture_watch = true;
    p.continuous_send_interval_ms = 3000;
    p.continuous_send_max_chars = 50000;
    p.skip_line_prefix = "##";
    p.advance_past_skipped_lines = true;
    p.danger_check_enabled = false;
    p.secret_masking_enabled = true;
    p.pair_log_enabled = true;
    p.update_check_enabled = false;
    p.minimize_to_tray = p.close_to_tray = true;
    p.edge_dock_enabled = false;
    p.language = "de";
    p.theme = "dark";
    // This machine's fields of the other machine: never applied.
    p.last_update_check = "2020-01-01T00:00:00+00:00";
    p.dock_collapsed = false;
    p.window_geometry = placed_geometry(1000, 900, 300, 300);
    return p;
}

class SettingsProfile : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::filesystem::create_directories(dir / "lang");
        std::filesystem::copy_file(SHIPPED_LANG / "de.json", dir / "lang" / "de.json");
        set_program_dir(dir);
    }
    void TearDown() override {
        AppFixture::TearDown();
        set_language("en");
    }
    TrellyApp& start_here() { return start_with_rows({"a", "##b"}, {}, 0, OWN_SETTINGS); }
    void load(const std::filesystem::path& path) {
        ui.open_answer = path;
        app->set_status("before");
        app->_load_settings_from_file();
    }
    AppSettings stored() { return load_settings(dir / "Relaydesk.ini", {}); }
};

TEST_F(SettingsProfile, SavedProfileLoadsBackToTheSameSettings) {
    start_here();
    ui.save_answer = dir / "profiles" / "mine.ini";
    app->_save_settings_to_file();
    ASSERT_EQ(ui.save_requests.size(), 1u);
    const SaveFileRequest& r = ui.save_requests[0];
    EXPECT_EQ(r.default_extension, ".ini");
    EXPECT_EQ(r.initial_name, "Relaydesk_settings.ini");
    EXPECT_EQ(r.initial_dir, dir);
    using Types = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(r.file_types, (Types{{"Settings files", "*.ini"}, {"All files", "*.*"}}));
    EXPECT_EQ(ui.status(), "Saved settings to: " + files::path_to_utf8(dir / "profiles" / "mine.ini"));
    // The settings file's text, then the user's delivery profiles (none here) in a section of their own.
    EXPECT_EQ(read("profiles/mine.ini"), read("Relaydesk.ini") + "[delivery_profiles]\r\nprofiles = {\"profiles\": []}\r\n\r\n");

    const AppSettings before = app->settings();
    load(dir / "profiles" / "mine.ini");
    ASSERT_EQ(ui.open_requests.size(), 1u);
    EXPECT_EQ(ui.open_requests[0].initial_dir, dir);
    EXPECT_EQ(ui.open_requests[0].file_types, r.file_types);
    EXPECT_EQ(app->settings(), before);
    EXPECT_EQ(ui.status(), "Loaded settings from: " + files::path_to_utf8(dir / "profiles" / "mine.ini"));
}

TEST_F(SettingsProfile, LoadingAppliesEveryPreferenceAtOnceButNotThisMachinesWindow) {
    start_here();
    ASSERT_EQ(ui.menu_entry_at({"Settings", "General", "Start with Windows"})->label, "Start with Windows");
    app->secret_masker_for_testing().mask("ghp_abcdefghijklmnopqrstuvwxyz0123456789");
    write("profile.ini", settings_to_bytes(full_profile()));
    load(dir / "profile.ini");

    AppSettings expected = full_profile();
    expected.last_update_check = "2026-12-16T08:00:00+00:00";
    // This machine's window stays as it was, except that the profile switches the dock off, and a
    // dock switched off expands its collapsed window first.
    expected.dock_collapsed = false;
    expected.window_geometry = placed_geometry(700, 500, 10, 20);
    EXPECT_EQ(app->settings(), expected);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(ui.status(), "Einstellungen geladen aus: " + files::path_to_utf8(dir / "profile.ini"));

    // The windows take the profile's theme at once.
    EXPECT_EQ(ui.theme, window::ThemeChoice::dark);
    // The hotkeys are live and shown.
    EXPECT_EQ(desktop.registered.size(), 2u);
    EXPECT_TRUE(desktop.press_hotkey(CTRL_ALT, 'K'));
    EXPECT_FALSE(desktop.press_hotkey(CTRL_ALT, 'C'));
    EXPECT_NE(ui.widget_text[Widget::capture].find("Ctrl+Alt+K"), std::string::npos);
    EXPECT_NE(ui.widget_text[Widget::send].find("Ctrl+Shift+L"), std::string::npos);
    // Widgets and menus follow, in the new language.
    EXPECT_EQ(ui.paste_presets, (std::vector<std::string>{"Ctrl+V", "Alt+V", "Ctrl+Shift+V"}));
    EXPECT_EQ(ui.paste_current, "Ctrl+Shift+V");
    EXPECT_TRUE(app->switches()[&AppSettings::auto_enter].get());
    EXPECT_TRUE(app->switches()[&AppSettings::chat_mode].get());
    EXPECT_FALSE(app->switches()[&AppSettings::edge_dock_enabled].get());
    EXPECT_EQ(ui.menu_bar[2].label, "Einstellungen");
    EXPECT_NE(ui.menu_entry_at({"Einstellungen", "Allgemein", "Mit Windows starten"}), nullptr);
    // Masking switched on stays on with what it knew; the skip prefix colours the rows anew.
    EXPECT_EQ(app->secret_masker().mapping().size(), 1u);
    EXPECT_TRUE(ui.source->row_style(1).skip);
    EXPECT_FALSE(ui.source->row_style(0).skip);
}

TEST_F(SettingsProfile, MaskingSwitchedOffByAProfileForgetsTheSecrets) {
    start_with_rows({}, {}, 0, "[behavior]\nsecret_masking_enabled = true\n");
    app->secret_masker_for_testing().mask("ghp_abcdefghijklmnopqrstuvwxyz0123456789");
    AppSettings p = app->settings();
    p.secret_masking_enabled = false;
    write("profile.ini", settings_to_bytes(p));
    load(dir / "profile.ini");
    EXPECT_TRUE(app->secret_masker().mapping().empty());
    EXPECT_FALSE(app->switches()[&AppSettings::secret_masking_enabled].get());
}

TEST_F(SettingsProfile, HotkeysHeldByAnotherProgramKeepTheOldOnesAndAreReportedAfterTheLoad) {
    start_here();
    desktop.taken_by_other_programs.insert({CTRL_ALT, 'K'});
    AppSettings p = full_profile();
    p.language = "en";
    write("profile.ini", settings_to_bytes(p));
    load(dir / "profile.ini");
    EXPECT_EQ(ui.status(), "Loaded settings from: " + files::path_to_utf8(dir / "profile.ini") +
                               " / Failed to register hotkey: Ctrl+Alt+K");
    const std::map<std::string, std::string> old{{"capture", "Ctrl+Alt+C"}, {"send", "Ctrl+Alt+V"}};
    EXPECT_EQ(app->settings().hotkeys, old);
    EXPECT_EQ(stored().hotkeys, old);
    EXPECT_TRUE(desktop.press_hotkey(CTRL_ALT, 'C'));
    EXPECT_TRUE(desktop.press_hotkey(CTRL_ALT, 'V'));
    EXPECT_NE(ui.widget_text[Widget::capture].find("Ctrl+Alt+C"), std::string::npos);
    // Everything else was applied.
    EXPECT_EQ(app->settings().send_method, SendMethod::typing);
    EXPECT_EQ(app->settings().skip_line_prefix, "##");
}

TEST_F(SettingsProfile, AFileThatIsNoSettingsFileChangesNothing) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11)},
        {"html", "<html><body>settings</body></html>"},
        {"another program's ini", "[Desktop Entry]\nName = Something\n"},
        {"empty", ""},
        {"too large", "[behavior]\nlanguage = de\n" + std::string(MAX_SETTINGS_PROFILE_BYTES, '#')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        start_here();
        const AppSettings before = app->settings();
        const std::string file_before = read("Relaydesk.ini");
        write("wrong.ini", c.bytes);
        load(dir / "wrong.ini");
        EXPECT_EQ(ui.status(), "Not a settings file, nothing was changed: " + files::path_to_utf8(dir / "wrong.ini"));
        EXPECT_EQ(app->settings(), before);
        EXPECT_EQ(read("Relaydesk.ini"), file_before);
    }
}

TEST_F(SettingsProfile, AProfileWithSomeValuesTakesDefaultsForTheRest) {
    start_with_rows({}, {}, 0, "[behavior]\nchat_mode = true\n[typing]\nchat_mode = true\nmethod = typing\n");
    write("partial.ini", "[limits]\nmax_items = 7\nitem_delimiter = bogus\n");
    load(dir / "partial.ini");
    EXPECT_EQ(app->settings().max_items, 7);
    EXPECT_EQ(app->settings().item_delimiter, "newline");
    EXPECT_EQ(app->settings().send_method, SendMethod::paste);
    EXPECT_FALSE(app->switches()[&AppSettings::chat_mode].get());
}

TEST_F(SettingsProfile, UnreadableFilesCancelsAndFailedSavesAreReported) {
    start_here();
    const std::string file_before = read("Relaydesk.ini");
    load(dir / "missing.ini");
    EXPECT_EQ(ui.status(), "Could not read the settings file, nothing was changed: " +
                               files::path_to_utf8(dir / "missing.ini"));
    EXPECT_EQ(read("Relaydesk.ini"), file_before);

    // Cancelled dialogs do nothing at all.
    ui.open_answer.reset();
    ui.save_answer.reset();
    app->set_status("before");
    app->_load_settings_from_file();
    app->_save_settings_to_file();
    EXPECT_EQ(ui.status(), "before");

    // A folder where the file should go cannot be written.
    std::filesystem::create_directories(dir / "taken.ini");
    ui.save_answer = dir / "taken.ini";
    app->_save_settings_to_file();
    EXPECT_EQ(ui.status().rfind("Failed to save settings: ", 0), 0u) << ui.status();
    EXPECT_EQ(read("Relaydesk.ini"), file_before);
}

}  // namespace
}  // namespace relaydesk::sim
