/*
 * Unit tests for the settings file reader and writer and for the data-directory helpers.
 * settings_to_bytes is checked against exact CRLF text for the defaults and for a record with
 * every value changed. settings_from_bytes is checked for clamping, word matching, the hotkey and
 * preset rules, geometry parsing, and files it must refuse. load_settings and save_settings run on
 * a temporary directory to show that the first-run language callback is asked only when no file
 * exists. The last test shows how the executable's path picks the writable data directory and the
 * icon paths.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <tuple>

#include "core/files/file_io.hpp"
#include "core/settings/data_dir.hpp"
#include "core/settings/settings_file.hpp"

namespace relaydesk {
namespace {

// Keeps only the settings and drops the unreadable flag, so a case can check one field; tests that
// need the flag call settings_from_bytes directly.
AppSettings read(std::string_view text) { return settings_from_bytes(text).settings; }

TEST(SettingsFile, DefaultsAreWrittenInTheExactLayout) {
    // Sections come in a fixed order and each key is written as "key = value" with a CRLF end and
    // a blank line after every section. last_update_check is written with an empty value, and
    // [window] has no geometry line, because an unset geometry is never written.
    EXPECT_EQ(settings_to_bytes(AppSettings{}),
              "[hotkeys]\r\ncapture = Ctrl+Alt+C\r\nsend = Ctrl+Alt+V\r\n\r\n"
              "[typing]\r\nmethod = paste\r\ndelay_ms = 20\r\nchat_mode = false\r\npaste_shortcut = Ctrl+V\r\n"
              "paste_shortcut_presets = Ctrl+V,Alt+V\r\n\r\n"
              "[limits]\r\nmax_items = 5000\r\nmax_line_chars = 5000\r\nitem_delimiter = newline\r\n\r\n"
              "[capture]\r\ncleanup_fences = false\r\ncleanup_list_markers = false\r\ncleanup_prompt_symbols = false\r\n"
              "cleanup_fences_as_items = false\r\ncleanup_validate_json = false\r\n\r\n"
              "[behavior]\r\nauto_enter = false\r\npost_send_key = enter\r\npost_send_key_delay_ms = 300\r\n"
              "auto_capture_watch = false\r\ncontinuous_send_interval_ms = 1000\r\ncontinuous_send_max_chars = 5000\r\n"
              "skip_line_prefix = !\r\nadvance_past_skipped_lines = false\r\ndanger_check_enabled = true\r\n"
              "secret_masking_enabled = false\r\npair_log_enabled = false\r\nupdate_check_enabled = true\r\n"
              "last_update_check = \r\nminimize_to_tray = false\r\nclose_to_tray = false\r\n"
              "edge_dock_enabled = true\r\ndock_collapsed = false\r\nlanguage = en\r\n\r\n"
              "[window]\r\ntheme = system\r\n\r\n");
}

// Every value away from its default.
AppSettings every_value_changed() {
    AppSettings s;
    s.hotkeys = {{"capture", "Ctrl+Shift+1"}, {"send", "F9"}};
    s.send_method = SendMethod::typing;
    s.typing_delay_ms = 7;
    s.chat_mode = true;
    // paste_shortcut is one of these presets; the reader replaces a shortcut outside the preset
    // list with Ctrl+V, so the round trip depends on this pairing.
    s.paste_shortcut_presets = {"Ctrl+V", "Alt+V", "Ctrl+Shift+V"};
    s.paste_shortcut = "Ctrl+Shift+V";
    s.max_items = 12;
    s.max_line_chars = 100000;
    s.item_delimiter = "semicolon";
    s.cleanup_fences = s.cleanup_list_markers = s.cleanup_prompt_symbols = true;
    s.cleanup_fences_as_items = s.cleanup_validate_json = true;
    s.auto_enter = true;
    s.post_send_key = "tab";
    s.post_send_key_delay_ms = 0;
    s.auto_capture_watch = true;
    s.continuous_send_interval_ms = 60000;
    // One is the value that -1 is clamped up to in NumbersAreClampedOrDefaulted, so it also
    // survives reading unchanged.
    s.continuous_send_max_chars = 1;
    s.skip_line_prefix = "##";
    s.advance_past_skipped_lines = true;
    s.danger_check_enabled = false;
    s.secret_masking_enabled = s.pair_log_enabled = true;
    s.update_check_enabled = false;
    s.last_update_check = "2026-12-16T08:00:00+00:00";
    s.minimize_to_tray = s.close_to_tray = true;
    // A negative x offset is written back as 600x460-10+0, which shows that signed offsets survive
    // the file.
    s.window_geometry = placed_geometry(600, 460, -10, 0);
    s.edge_dock_enabled = false;
    s.dock_collapsed = true;
    s.language = "pt-BR";
    s.theme = "dark";
    return s;
}

// The file's text, byte for byte.
TEST(SettingsFile, ChangedValuesAreWrittenInTheExactLayout) {
    const AppSettings s = every_value_changed();
    // Geometry comes last in [window], after theme, and appears only because it is set here.
    EXPECT_EQ(settings_to_bytes(s),
              "[hotkeys]\r\ncapture = Ctrl+Shift+1\r\nsend = F9\r\n\r\n"
              "[typing]\r\nmethod = typing\r\ndelay_ms = 7\r\nchat_mode = true\r\npaste_shortcut = Ctrl+Shift+V\r\n"
              "paste_shortcut_presets = Ctrl+V,Alt+V,Ctrl+Shift+V\r\n\r\n"
              "[limits]\r\nmax_items = 12\r\nmax_line_chars = 100000\r\nitem_delimiter = semicolon\r\n\r\n"
              "[capture]\r\ncleanup_fences = true\r\ncleanup_list_markers = true\r\ncleanup_prompt_symbols = true\r\n"
              "cleanup_fences_as_items = true\r\ncleanup_validate_json = true\r\n\r\n"
              "[behavior]\r\nauto_enter = true\r\npost_send_key = tab\r\npost_send_key_delay_ms = 0\r\n"
              "auto_capture_watch = true\r\ncontinuous_send_interval_ms = 60000\r\ncontinuous_send_max_chars = 1\r\n"
              "skip_line_prefix = ##\r\nadvance_past_skipped_lines = true\r\ndanger_check_enabled = false\r\n"
              "secret_masking_enabled = true\r\npair_log_enabled = true\r\nupdate_check_enabled = false\r\n"
              "last_update_check = 2026-12-16T08:00:00+00:00\r\nminimize_to_tray = true\r\nclose_to_tray = true\r\n"
              "edge_dock_enabled = false\r\ndock_collapsed = true\r\nlanguage = pt-BR\r\n\r\n"
              "[window]\r\ntheme = dark\r\ngeometry = 600x460-10+0\r\n\r\n");
}

TEST(SettingsFile, EveryFieldRoundTrips) {
    const AppSettings s = every_value_changed();
    // Writing and then reading must give an equal AppSettings and no unreadable flag, so every
    // field the writer emits is one the reader accepts at that value.
    const LoadedSettings back = settings_from_bytes(settings_to_bytes(s));
    EXPECT_FALSE(back.unreadable);
    EXPECT_EQ(back.settings, s);
}

TEST(SettingsFile, NumbersAreClampedOrDefaulted) {
    // Each case names its field through a pointer to member, so one loop and one assertion serve
    // every numeric key.
    const struct {
        const char* line;
        int AppSettings::*field;
        int expected;
    } cases[] = {
        {"[typing]\ndelay_ms = 5000", &AppSettings::typing_delay_ms, 1000},
        {"[typing]\ndelay_ms = -3", &AppSettings::typing_delay_ms, 0},
        {"[typing]\ndelay_ms = fast", &AppSettings::typing_delay_ms, 20},
        {"[typing]\ndelay_ms = +15", &AppSettings::typing_delay_ms, 15},
        {"[typing]\ndelay_ms = 1.5", &AppSettings::typing_delay_ms, 20},
        {"[typing]\ndelay_ms = 99999999999999999999999", &AppSettings::typing_delay_ms, 1000},
        {"[behavior]\ncontinuous_send_interval_ms = 50", &AppSettings::continuous_send_interval_ms, 200},
        {"[limits]\nmax_items = 0", &AppSettings::max_items, 1},
        {"[limits]\nmax_items = 100001", &AppSettings::max_items, 100000},
        {"[limits]\nmax_line_chars =", &AppSettings::max_line_chars, 5000},
        {"[behavior]\npost_send_key_delay_ms = 9000", &AppSettings::post_send_key_delay_ms, 5000},
        {"[behavior]\ncontinuous_send_max_chars = -1", &AppSettings::continuous_send_max_chars, 1},
    };
    // Traced cases: delay_ms 5000 clamps down to 1000 and -3 up to 0. Text such as fast or 1.5
    // gives the default 20, while +15 is accepted. A number too large for int clamps to the
    // maximum rather than falling back. An interval of 50 rises to 200, max_items stays within 1
    // to 100000, and an empty value gives the default.
    for (const auto& c : cases) {
        // The cases share one assertion, so the trace labels any failure with its input text.
        SCOPED_TRACE(c.line);
        EXPECT_EQ(read(c.line).*c.field, c.expected);
    }
}

TEST(SettingsFile, BooleansAndChoices) {
    // Yes, ON and 1 all read as true, so the words are matched without regard to case.
    EXPECT_TRUE(read("[typing]\nchat_mode = Yes").chat_mode);
    EXPECT_TRUE(read("[typing]\nchat_mode = ON").chat_mode);
    EXPECT_TRUE(read("[typing]\nchat_mode = 1").chat_mode);
    // A word that is neither true nor false keeps the field's default: sure leaves chat_mode false
    // and maybe leaves danger_check_enabled true.
    EXPECT_FALSE(read("[typing]\nchat_mode = sure").chat_mode);
    EXPECT_FALSE(read("[behavior]\ndanger_check_enabled = off").danger_check_enabled);
    EXPECT_TRUE(read("[behavior]\ndanger_check_enabled = maybe").danger_check_enabled);
    // The method is read exactly; an unknown word falls back to paste. Written back as the word.
    for (const auto& [stored, method, written] : {std::tuple{"typing", SendMethod::typing, "typing"},
                                                  {"paste", SendMethod::paste, "paste"},
                                                  {"Typing", SendMethod::paste, "paste"},
                                                  {"typing2", SendMethod::paste, "paste"},
                                                  {"keys", SendMethod::paste, "paste"}}) {
        // The writer emits the word for the enum value rather than the stored text, so Typing and
        // typing2 are written back as paste.
        const AppSettings s = read(std::string("[typing]\nmethod = ") + stored);
        EXPECT_EQ(s.send_method, method) << stored;
        EXPECT_NE(settings_to_bytes(s).find(std::string("\r\nmethod = ") + written + "\r\n"), std::string::npos) << stored;
    }
    // tab is accepted elsewhere, so refusing TAB shows this key is matched with case, and the
    // default enter is used.
    EXPECT_EQ(read("[behavior]\npost_send_key = TAB").post_send_key, "enter");
    EXPECT_EQ(read("[limits]\nitem_delimiter = comma").item_delimiter, "comma");
    // comma is an accepted delimiter but pipe is not, so pipe falls back to newline.
    EXPECT_EQ(read("[limits]\nitem_delimiter = pipe").item_delimiter, "newline");
    // An empty language gives en, but any nonempty code is kept as it is, even zz.
    EXPECT_EQ(read("[behavior]\nlanguage =").language, "en");
    EXPECT_EQ(read("[behavior]\nlanguage = zz").language, "zz");
    EXPECT_EQ(read("[Behavior]\nlanguage = de").language, "en");  // section names keep their case
}

TEST(SettingsFile, HotkeyPairRule) {
    const struct {
        const char* capture;
        const char* send;
        const char* want_capture;
        const char* want_send;
    } cases[] = {
        {"Ctrl+Alt+V", "Ctrl+Alt+V", "Ctrl+Alt+C", "Ctrl+Alt+V"},
        {"Ctrl+Alt+C", "Ctrl+Alt+C", "Ctrl+Alt+C", "Ctrl+Alt+V"},
        {"F8", "F8", "Ctrl+Alt+C", "F8"},
        {"", "", "Ctrl+Alt+C", "Ctrl+Alt+V"},
        {"ctrl+alt+v", "Ctrl+Alt+V", "ctrl+alt+v", "Ctrl+Alt+V"},  // exact texts are compared
    };
    // Traced: when both keys hold Ctrl+Alt+V or both hold F8, capture returns to Ctrl+Alt+C and
    // send keeps its text. When both hold Ctrl+Alt+C, resetting capture still clashes, so send
    // returns to Ctrl+Alt+V. Empty values read as both defaults.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.capture) + " / " + c.send);
        const AppSettings s = read(std::string("[hotkeys]\ncapture = ") + c.capture + "\nsend = " + c.send + "\n");
        EXPECT_EQ(s.hotkeys.at("capture"), c.want_capture);
        EXPECT_EQ(s.hotkeys.at("send"), c.want_send);
    }
}

TEST(SettingsFile, PresetRuleAndPasteShortcut) {
    const std::string presets = "[typing]\npaste_shortcut_presets = ctrl+v, Ctrl+Shift+V,alt+v, ctrl+shift+v\n";
    // The four entries come back as Ctrl+V, Alt+V, Ctrl+Shift+V: canonical case, the duplicate
    // Ctrl+Shift+V dropped. paste_shortcut is matched the same way, so CTRL+SHIFT+V selects the
    // stored preset.
    const AppSettings s = read(presets + "paste_shortcut = CTRL+SHIFT+V\n");
    EXPECT_EQ(s.paste_shortcut_presets, (std::vector<std::string>{"Ctrl+V", "Alt+V", "Ctrl+Shift+V"}));
    EXPECT_EQ(s.paste_shortcut, "Ctrl+Shift+V");
    // A shortcut that matches no preset falls back to Ctrl+V.
    EXPECT_EQ(read(presets + "paste_shortcut = Ctrl+Q\n").paste_shortcut, "Ctrl+V");
    // With no preset line, the default presets apply and alt+v matches Alt+V.
    EXPECT_EQ(read("[typing]\npaste_shortcut = alt+v\n").paste_shortcut, "Alt+V");
    // A list holding only empty entries gives the default pair.
    EXPECT_EQ(read("[typing]\npaste_shortcut_presets = ,, ,\n").paste_shortcut_presets,
              (std::vector<std::string>{"Ctrl+V", "Alt+V"}));
}

TEST(SettingsFile, SkipPrefixAndGeometry) {
    // The prefix is trimmed. Sixteen characters are kept, and seventeen are refused, which leaves
    // the default !.
    EXPECT_EQ(read("[behavior]\nskip_line_prefix =   ##  \n").skip_line_prefix, "##");
    EXPECT_EQ(read("[behavior]\nskip_line_prefix = 12345678901234567\n").skip_line_prefix, "!");
    EXPECT_EQ(read("[behavior]\nskip_line_prefix = 1234567890123456\n").skip_line_prefix, "1234567890123456");
    // Read into a geometry and written back: the stored text comes out as it went in, and a
    // text the window could not use is not remembered at all.
    const struct {
        const char* value;
        std::optional<Geometry> expected;
    } geometries[] = {
        {"600x460+100+50", placed_geometry(600, 460, 100, 50)},
        {"600x460-10+0", placed_geometry(600, 460, -10, 0)},
        {"640x480-1280-8", placed_geometry(640, 480, -1280, -8)},  // left of and above the primary
        {"1x1+0+0", placed_geometry(1, 1, 0, 0)},
        {"9999999x9999999+9999999-9999999", placed_geometry(9999999, 9999999, 9999999, -9999999)},
        {"600x460+-8+-8", std::nullopt},
        {"600x460", std::nullopt},
        {"600x460+1", std::nullopt},
        {"600x460+1+2+3", std::nullopt},
        {"６００x460+1+2", std::nullopt},
        {"12345678x460+0+0", std::nullopt},  // would overflow the window's int
        {"600X460+0+0", std::nullopt},
    };
    // Geometry must be WxH followed by exactly two offsets, each with a single sign. +-8, a
    // missing or extra offset, non-ASCII digits and an upper-case X are all refused. A width of
    // 9999999 passes but 12345678 does not. When parsing succeeds, the writer reproduces the text
    // exactly; when it fails, no geometry key is written.
    for (const auto& g : geometries) {
        SCOPED_TRACE(g.value);
        const AppSettings s = read(std::string("[window]\ngeometry = ") + g.value);
        EXPECT_EQ(s.window_geometry, g.expected);
        const std::string bytes = settings_to_bytes(s);
        if (g.expected)
            EXPECT_TRUE(bytes.ends_with(std::string("[window]\r\ntheme = system\r\ngeometry = ") + g.value + "\r\n\r\n")) << bytes;
        else
            EXPECT_EQ(bytes.find("geometry"), std::string::npos) << bytes;
    }
}

TEST(SettingsFile, NormalizeSkipLinePrefix) {
    // Unicode blanks around the text are trimmed as well as ASCII spaces.
    EXPECT_EQ(normalize_skip_line_prefix("  # "), "#");
    EXPECT_EQ(normalize_skip_line_prefix("\u3000//\u00a0"), "//");
    // Length is counted in characters, not bytes: sixteen three-byte characters pass, while the
    // seventeen-character string below is refused.
    EXPECT_EQ(normalize_skip_line_prefix("日本語日本語日本語日本語日本語日"), "日本語日本語日本語日本語日本語日");
    // An empty or blank text, or one holding a tab, line feed or carriage return, gives nullopt.
    for (const char* bad : {"", "   ", "a\tb", "a\nb", "a\rb", "日本語日本語日本語日本語日本語日本"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(normalize_skip_line_prefix(bad), std::nullopt);
    }
}

TEST(SettingsFile, UnusableFilesGiveDefaultsWithEnglish) {
    // A key before any section, a section given twice, and a value whose bytes are not valid text
    // each make the whole file unreadable. The result is all defaults rather than the values read
    // so far, so language stays en although de was stated.
    for (const char* bytes : {"key = value\n[behavior]\nlanguage = de\n", "[a]\n[a]\n", "[behavior]\nlanguage = d\xff\n"}) {
        SCOPED_TRACE(bytes);
        const LoadedSettings loaded = settings_from_bytes(bytes);
        EXPECT_TRUE(loaded.unreadable);
        EXPECT_EQ(loaded.settings, AppSettings{});
    }
    // A leading byte-order mark is skipped rather than making the file unreadable.
    const LoadedSettings bom = settings_from_bytes("\xEF\xBB\xBF[behavior]\nlanguage = ja\n");
    EXPECT_FALSE(bom.unreadable);
    EXPECT_EQ(bom.settings.language, "ja");
}

TEST(SettingsFile, FirstRunLanguageOnlyWithoutAFile) {
    // A random suffix keeps separate runs apart. Nothing here creates the directory, so
    // save_settings must create it.
    const auto dir = std::filesystem::temp_directory_path() / ("relaydesk-settings-" + std::to_string(std::random_device{}()));
    const auto path = dir / "Relaydesk.ini";
    int asked = 0;
    // Counts its calls, so the test can show the callback is asked once, only while no file
    // exists.
    const auto first_run = [&] {
        ++asked;
        return std::string("de");
    };
    EXPECT_EQ(load_settings(path, first_run).language, "de");
    save_settings(AppSettings{}, path);
    // The saved file holds en, and the callback is not asked again even though it would answer de.
    EXPECT_EQ(load_settings(path, first_run).language, "en");
    EXPECT_EQ(asked, 1);
    // The callback throws, yet the load still gives en, so a failing first-run callback falls back
    // to the default language.
    EXPECT_EQ(load_settings(dir / "missing.ini", [] () -> std::string { throw std::runtime_error("no"); }).language, "en");
    std::filesystem::remove_all(dir);
}

TEST(DataDir, PackagedInstallsUseLocalAppData) {
    const DataDirEnvironment env{std::filesystem::path("/home/u/local"), std::filesystem::path("/home/u")};
    // A path counts as packaged only when it has a component named exactly WindowsApps:
    // WindowsAppsX and a lower-case spelling do not count.
    EXPECT_FALSE(is_packaged_install("/opt/Relaydesk/Relaydesk.exe"));
    EXPECT_TRUE(is_packaged_install("/Program Files/WindowsApps/Relaydesk_1.9.2/Relaydesk.exe"));
    EXPECT_FALSE(is_packaged_install("/Program Files/WindowsAppsX/Relaydesk.exe"));
    EXPECT_FALSE(is_packaged_install("/Program Files/windowsapps/Relaydesk.exe"));
    // An unpackaged install writes beside the executable. A packaged one uses the local app-data
    // directory plus the app's folder, or, when that is unknown, the home directory with
    // AppData/Local appended.
    EXPECT_EQ(writable_data_dir("/opt/Relaydesk/Relaydesk.exe", env), std::filesystem::path("/opt/Relaydesk"));
    EXPECT_EQ(writable_data_dir("/x/WindowsApps/p/Relaydesk.exe", env), std::filesystem::path("/home/u/local/Relaydesk"));
    EXPECT_EQ(writable_data_dir("/x/WindowsApps/p/Relaydesk.exe", {std::nullopt, std::filesystem::path("/home/u")}),
              std::filesystem::path("/home/u/AppData/Local/Relaydesk"));
    // Both icon paths are fixed paths under the executable's own directory.
    EXPECT_EQ(app_icon_path("/opt/R/Relaydesk.exe"), std::filesystem::path("/opt/R/trelly_app/assets/relaydesk.ico"));
    EXPECT_EQ(tray_icon_path("/opt/R/Relaydesk.exe"), std::filesystem::path("/opt/R/trelly_app/assets/relaydesk_tray.ico"));
}

}  // namespace
}  // namespace relaydesk
