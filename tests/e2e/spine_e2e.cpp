// The program's spine in the real Relaydesk.exe: first start, single instance, language
// fallback, unreadable and locked files, saving on close.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

// Control id of the main window's status line, a Static child that the helpers below read and the
// tests poll.
constexpr int kStatusId = 1001;

// The state file of ten empty tabs, written out by hand so the check does not share code with
// the program's own writer.
std::string empty_state_file() {
    // One tab as the program writes it: CRLF line ends, two spaces per level, nested three levels
    // deep in the file. The tests compare whole files with EXPECT_EQ, so every byte here must
    // match.
    std::string tab =
        "    {\r\n"
        "      \"items\": [],\r\n"
        "      \"sent_indices\": [],\r\n"
        "      \"selected_index\": 0,\r\n"
        "      \"name\": \"\",\r\n"
        "      \"transform\": {\r\n"
        "        \"fullwidth_ascii_to_halfwidth\": false,\r\n"
        "        \"halfwidth_kana_to_fullwidth\": false,\r\n"
        "        \"remove_line_breaks\": false,\r\n"
        "        \"collapse_whitespace\": false,\r\n"
        "        \"trim\": false,\r\n"
        "        \"case\": \"none\"\r\n"
        "      }\r\n"
        "    }";
    std::string out = "{\r\n  \"tabs\": [\r\n";
    // Ten tabs, with a comma after each but the last (i < 9), so the tenth ends with a bare CRLF
    // before the closing bracket. The file itself has no line break after its final brace.
    for (int i = 0; i < 10; ++i) out += tab + (i < 9 ? ",\r\n" : "\r\n");
    return out + "  ],\r\n  \"active_tab\": 0\r\n}";
}

// The settings file a start writes with no settings of its own: sections in a fixed order, each
// ending in a blank line, CRLF throughout. Only the language varies. The empty last_update_check
// value is still written, and the file is compared byte for byte.
std::string default_settings_file(std::string_view language) {
    return "[hotkeys]\r\ncapture = Ctrl+Alt+C\r\nsend = Ctrl+Alt+V\r\n\r\n"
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
           "edge_dock_enabled = true\r\ndock_collapsed = false\r\nlanguage = " +
           std::string(language) + "\r\n\r\n[window]\r\ntheme = system\r\n\r\n";
}

// Falls back to a placeholder when the status child or its text is missing, so a failing
// comparison prints something readable rather than an empty value.
std::string status_text(HWND main_window) {
    return window_text(find_child(main_window, L"Static", kStatusId)).value_or("<no status line>");
}

// Polls for up to 10s. Every reading goes into *last, so a failed assertion can print the last
// status seen. The match is on a prefix only, because status lines may carry more text, such as an
// error, after it.
bool wait_for_status_prefix(HWND main_window, std::string_view prefix, std::string* last) {
    return wait_until(
        [&] {
            *last = status_text(main_window);
            return last->starts_with(prefix);
        },
        10s);
}

// Scans only the folder's top level, not subfolders. It collects every file whose name begins with
// the given name plus ".unreadable-", whatever follows.
std::vector<std::filesystem::path> kept_aside(const std::filesystem::path& folder, std::string_view name) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = narrow(entry.path().filename().wstring());
        if (file.starts_with(std::string(name) + ".unreadable-")) out.push_back(entry.path());
    }
    return out;
}

TEST(Spine, FirstStartCreatesBothFilesBeforeTheWindowShows) {
    RelaydeskApp app("first-start");
    ASSERT_TRUE(app.ready()) << app.error();
    // No state file yet, so the start below is a true first start.
    ASSERT_FALSE(app.read_data_file("Relaydesk.dat"));
    ASSERT_TRUE(app.start()) << app.error();
    // The window is visible now, so start-up has saved both files already.
    EXPECT_EQ(app.read_data_file("Relaydesk.dat"), empty_state_file());
    EXPECT_EQ(app.read_data_file("Relaydesk.ini"), default_settings_file("en"));
    std::string last;
    EXPECT_TRUE(wait_for_status_prefix(app.main_window(), "Ready", &last)) << last;
    EXPECT_EQ(window_text(app.main_window()), "Relaydesk");
    EXPECT_EQ(app.close(), 0u);
}

TEST(Spine, SecondStartWarnsInTheSettingsLanguageAndLeavesTheFirstAlone) {
    RelaydeskApp app("single-instance");
    ASSERT_TRUE(app.ready()) << app.error();
    // A language file of the test's own, so the check does not depend on shipped translations.
    ASSERT_TRUE(app.write_data_file("lang/de.json",
                                    R"({"already_running_title": "Relaydesk", )"
                                    R"("already_running_message": "Relaydesk l\u00e4uft bereits.\nZweimal geht nicht.", )"
                                    R"("status_ready": "Bereit"})"));
    // Holds only the language key, with LF line ends; the rest of the settings come from the
    // defaults.
    ASSERT_TRUE(app.write_data_file("Relaydesk.ini", "[behavior]\nlanguage = de\n"));
    ASSERT_TRUE(app.start()) << app.error();
    std::string last;
    ASSERT_TRUE(wait_for_status_prefix(app.main_window(), "Bereit", &last)) << last;
    const std::optional<std::string> ini_before = app.read_data_file("Relaydesk.ini");
    const std::optional<std::string> dat_before = app.read_data_file("Relaydesk.dat");

    std::string error;
    // Same exe and data folder as the running copy, so this start meets the copy's single-instance
    // check.
    Process second = Process::launch({.exe = app.exe()}, &error);
    ASSERT_TRUE(second.valid()) << error;
    const std::optional<DialogInfo> box = wait_for_dialog(second.pid(), 10s);
    ASSERT_TRUE(box) << "no warning from the second instance";
    EXPECT_EQ(box->title, "Relaydesk");
    EXPECT_EQ(box->text, "Relaydesk l\xC3\xA4uft bereits.\nZweimal geht nicht.");
    // The second process has a top-level window, its message box, but none of the main window
    // class.
    EXPECT_FALSE(top_level_windows(second.pid()).empty());
    EXPECT_FALSE(find_window(WindowQuery{second.pid(), kMainWindowClass}));
    ASSERT_TRUE(dismiss_dialog(box->window, IDOK));
    // Only checks that the process ended within 10s; the exit code is not compared here.
    EXPECT_TRUE(second.wait_for_exit(10s));

    EXPECT_TRUE(app.process().running());
    EXPECT_TRUE(IsWindow(app.main_window()));
    EXPECT_EQ(status_text(app.main_window()), "Bereit");
    // The running copy came to the front, which may record its window's place; nothing else changed.
    const auto without_window = [](std::optional<std::string> ini) {
        // When there is no "[window]" section, find returns npos, std::min clamps it to the size
        // and nothing is erased. Otherwise everything from "[window]" to the end is dropped, e.g.
        // "a\r\n[window]\r\ngeometry = …" becomes "a\r\n".
        if (ini) ini->erase(std::min(ini->size(), ini->find("[window]")));
        return ini;
    };
    EXPECT_EQ(without_window(app.read_data_file("Relaydesk.ini")), without_window(ini_before));
    EXPECT_EQ(app.read_data_file("Relaydesk.dat"), dat_before);
    EXPECT_EQ(app.close(), 0u);
}

TEST(Spine, LanguageWithoutLanguageFileStartsInEnglishAndIsRewritten) {
    RelaydeskApp app("missing-language");
    ASSERT_TRUE(app.ready()) << app.error();
    // "xx" has no language file, so the program runs in English and rewrites the settings file
    // with every default and language = en.
    ASSERT_TRUE(app.write_data_file("Relaydesk.ini", "[behavior]\nlanguage = xx\n"));
    ASSERT_TRUE(app.start()) << app.error();
    std::string last;
    EXPECT_TRUE(wait_for_status_prefix(app.main_window(), "Ready", &last)) << last;
    EXPECT_EQ(app.read_data_file("Relaydesk.ini"), default_settings_file("en"));
    EXPECT_EQ(app.close(), 0u);
}

TEST(Spine, UnreadableStateFileIsKeptAsideAndTheProgramStartsEmpty) {
    RelaydeskApp app("unreadable-state");
    ASSERT_TRUE(app.ready()) << app.error();
    // Truncated JSON that cannot be parsed; the copy set aside must hold these exact bytes.
    const std::string broken = "{\"tabs\": [{\"items\": [\"precious\"";
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", broken));
    ASSERT_TRUE(app.start()) << app.error();
    EXPECT_EQ(app.read_data_file("Relaydesk.dat"), empty_state_file());
    const auto kept = kept_aside(app.folder(), "Relaydesk.dat");
    // Exactly one copy is set aside for one unreadable start.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(read_file(kept[0]), broken);
    EXPECT_EQ(app.close(), 0u);
}

TEST(Spine, LockedStateFileFailsQuietlyAndTheNextSaveSucceeds) {
    RelaydeskApp app("locked-state");
    ASSERT_TRUE(app.ready()) << app.error();
    // A short form holding only items, with no other tab fields; the start still loads these two
    // rows.
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", R"({"tabs": [{"items": ["keep me", "and me"]}]})"));
    // Another program holds the file open for reading without sharing write or delete access.
    HANDLE lock = CreateFileW(app.data_path("Relaydesk.dat").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE) << win32_error_text(GetLastError());
    ASSERT_TRUE(app.start()) << app.error();
    std::string last;
    EXPECT_TRUE(wait_for_status_prefix(app.main_window(), "Failed to save tabs/items: ", &last)) << last;
    // The failed save left the locked file exactly as it was, neither truncated nor replaced.
    EXPECT_EQ(app.read_data_file("Relaydesk.dat"), R"({"tabs": [{"items": ["keep me", "and me"]}]})");
    // The lock is released before closing, so the save on close can succeed.
    CloseHandle(lock);

    // Closing saves again, now successfully and in the program's own layout.
    EXPECT_EQ(app.close(), 0u);
    const std::optional<std::string> saved = app.read_data_file("Relaydesk.dat");
    ASSERT_TRUE(saved);
    // The two rows from the short form now appear in the program's own layout, proving they were
    // loaded and then saved again.
    EXPECT_TRUE(saved->starts_with("{\r\n  \"tabs\": [\r\n    {\r\n      \"items\": [\r\n        \"keep me\",\r\n"
                                   "        \"and me\"\r\n      ],\r\n"))
        << *saved;
}

TEST(Spine, ClosingTheWindowSavesBothFiles) {
    RelaydeskApp app("close-saves");
    ASSERT_TRUE(app.ready()) << app.error();
    ASSERT_TRUE(app.start()) << app.error();
    // The user moves and resizes the window, and the files go missing while it runs.
    ASSERT_TRUE(SetWindowPos(app.main_window(), nullptr, 40, 30, 700, 520, SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_TRUE(DeleteFileW(app.data_path("Relaydesk.dat").c_str()));
    ASSERT_TRUE(DeleteFileW(app.data_path("Relaydesk.ini").c_str()));
    // Read after the move. The stored geometry is the client area's size plus the window's
    // position, not the 700x520 outer size passed to SetWindowPos.
    RECT client{};
    GetClientRect(app.main_window(), &client);
    EXPECT_EQ(app.close(), 0u);
    EXPECT_EQ(app.read_data_file("Relaydesk.dat"), empty_state_file());
    const std::optional<std::string> ini = app.read_data_file("Relaydesk.ini");
    ASSERT_TRUE(ini);
    const std::string geometry =
        std::to_string(client.right) + "x" + std::to_string(client.bottom) + "+40+30";
    // The geometry line closes the [window] section after theme, and the file ends with a blank
    // line.
    EXPECT_TRUE(ini->ends_with("language = en\r\n\r\n[window]\r\ntheme = system\r\ngeometry = " + geometry + "\r\n\r\n")) << *ini;
}

TEST(Spine, AStoredGeometryComesBackUnchangedAfterAStartAndAClose) {
    RelaydeskApp app("geometry-round-trip");
    ASSERT_TRUE(app.ready()) << app.error();
    // Docking would move it to the screen edge; this is about the stored size and place alone.
    ASSERT_TRUE(app.write_data_file("Relaydesk.ini",
                                    "[window]\r\ngeometry = 700x500+50+60\r\n[behavior]\r\nedge_dock_enabled = false\r\n"));
    ASSERT_TRUE(app.start()) << app.error();
    RECT client{};
    GetClientRect(app.main_window(), &client);
    EXPECT_EQ(client.right, 700);
    EXPECT_EQ(client.bottom, 500) << "the menu bar must not take its height from the stored size";
    EXPECT_EQ(app.close(), 0u);
    const std::optional<std::string> ini = app.read_data_file("Relaydesk.ini");
    ASSERT_TRUE(ini);
    // The value written on close is the one read at start, unchanged.
    EXPECT_NE(ini->find("geometry = 700x500+50+60\r\n"), std::string::npos) << *ini;
}

}  // namespace
}  // namespace relaydesk::e2e
