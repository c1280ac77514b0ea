// Settings profiles in the real program: saved through the save dialog, changed as on another
// machine, loaded through the open dialog; the language and the hotkeys switch at once.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
constexpr int kDeleteButtonId = 1012;
constexpr int kFileNameEdit = 0x47C;

class SettingsProfileE2E : public ::testing::Test {
protected:
    bool keys(const std::vector<std::string>& chords) { return press_menu_keys(app.pid(), chords); }
    // Settings > Settings files > the entry at `position` (0 save, 1 load), then the file dialog.
    bool use_file_dialog(int position, const std::filesystem::path& file) {
        if (!bring_to_foreground(app.main_window())) return false;
        std::vector<std::string> chords{"F10", "Right", "Right", "Down", "Down", "Down", "Down", "Down", "Down", "Right"};
        for (int i = 0; i < position; ++i) chords.push_back("Down");
        chords.push_back("Enter");
        // Should a walk still go astray, close what opened and walk again.
        std::optional<DialogInfo> dialog;
        for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
            if (!bring_to_foreground(app.main_window())) return false;
            if (keys(chords)) dialog = wait_for_dialog(app.pid(), 5s);
            if (!dialog && !keys({"Escape", "Escape", "Escape"})) return false;
        }
        if (!dialog) return false;
        HWND name = find_child(dialog->window, L"Edit", kFileNameEdit);
        if (name == nullptr) name = find_child(dialog->window, L"Edit");
        return name != nullptr && set_window_text(name, narrow(file.wstring())) &&
               click_dialog_button(dialog->window, IDOK);
    }

    RelaydeskApp app{"profile"};
    TargetApp target;
};

TEST_F(SettingsProfileE2E, AProfileSavedAndLoadedThroughTheDialogsSwitchesLanguageAndHotkeys) {
    ASSERT_TRUE(app.ready()) << app.error();
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state_with_rows({"hello from the profile"})));
    ASSERT_TRUE(app.start()) << app.error();
    HWND status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
    ASSERT_TRUE(status);
    ASSERT_TRUE(wait_until([&] { return is_visible(app.main_window()); }, 5s));

    const std::filesystem::path profile = app.folder() / L"profile.ini";
    ASSERT_TRUE(use_file_dialog(0, profile));
    std::string last;
    EXPECT_TRUE(wait_for_text(status, "Saved settings to: " + narrow(profile.wstring()), 5s, &last)) << last;
    auto text = read_file(profile);
    ASSERT_TRUE(text);
    // The settings file's text, then the delivery profiles in a section of their own.
    ASSERT_EQ(*text, app.read_data_file("Relaydesk.ini").value_or("") +
                         "[delivery_profiles]\r\nprofiles = {\"profiles\": []}\r\n\r\n");

    // The profile as another machine keeps it: German, other hotkeys.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"language = en", "language = de"},
                                   {"send = Ctrl+Alt+V", "send = Ctrl+Alt+J"},
                                   {"capture = Ctrl+Alt+C", "capture = Ctrl+Alt+K"}}) {
        const std::size_t at = text->find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text->replace(at, from.size(), to);
    }
    ASSERT_TRUE(write_file(profile, *text));

    ASSERT_TRUE(use_file_dialog(1, profile));
    EXPECT_TRUE(wait_for_text(status, "Einstellungen geladen aus: " + narrow(profile.wstring()), 5s, &last)) << last;
    HWND delete_button = find_child(app.main_window(), L"Button", kDeleteButtonId);
    ASSERT_TRUE(delete_button);
    EXPECT_TRUE(wait_for_text(delete_button, "L\xC3\xB6schen", 5s, &last)) << last;
    // The settings file is written by the background writer: wait for it.
    std::string settings;
    EXPECT_TRUE(wait_until(
        [&] {
            settings = app.read_data_file("Relaydesk.ini").value_or("");
            return settings.find("language = de\r\n") != std::string::npos &&
                   settings.find("send = Ctrl+Alt+J\r\n") != std::string::npos;
        },
        5s))
        << settings;

    // The new send hotkey delivers the row into another program.
    ASSERT_TRUE(target.start(TargetStart{.title = "Profile target"})) << target.error();
    ASSERT_TRUE(target.focus());
    ASSERT_TRUE(wait_for_target(app.main_window(), "Profile target", 5s, &last)) << last;
    ASSERT_TRUE(press_chord("Ctrl+Alt+J").ok());
    EXPECT_TRUE(target.wait_for_text("hello from the profile", 10s, &last)) << last;
    EXPECT_EQ(app.close(), 0u);
}

}  // namespace
}  // namespace relaydesk::e2e
