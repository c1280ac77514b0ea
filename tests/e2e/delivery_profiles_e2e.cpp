// Delivery profiles in the real Relaydesk.exe: the dialog opened from Settings > Sending, a
// profile added for the current target with its program and class filled in, the footer naming
// it, and the next send going the profile's way (typing, where the settings say paste).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/e2e_harness.hpp"
#include "target_footer.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
// The dialogs' controls.
constexpr int kAddForTargetId = 3202;
constexpr int kFirstFieldId = 3300;  // name, program, class, method, ...
constexpr int kMethodId = kFirstFieldId + 3;
constexpr int kTypingPaceId = kFirstFieldId + 6;
constexpr int kMessageId = 3321;

class DeliveryProfilesE2E : public ::testing::Test {
protected:
    RelaydeskApp app{"profiles"};
    TargetApp target;
};

TEST_F(DeliveryProfilesE2E, AProfileAddedForTheTargetDecidesTheNextSend) {
    ASSERT_TRUE(app.ready()) << app.error();
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state_with_rows({"typed by the profile"})));
    ASSERT_TRUE(app.start()) << app.error();
    HWND status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
    ASSERT_TRUE(status);
    ASSERT_TRUE(target.start(TargetStart{.title = "Profile target"})) << target.error();
    ASSERT_TRUE(target.focus());
    ASSERT_TRUE(wait_for_target(app.main_window(), "Profile target"));
    std::string last;
    EXPECT_TRUE(footer_names_profile(app.main_window(), "Profile target", default_profile_name(), &last)) << last;

    // Settings > Sending > Delivery profiles...
    ASSERT_TRUE(bring_to_foreground(app.main_window()));
    ASSERT_TRUE(press_menu_keys(app.pid(), {"F10", "Right", "Right", "Down", "Down", "Down", "Right", "Down", "Down",
                                            "Down", "Down", "Down", "Down", "Down", "Enter"},
                                5s, app.main_window()));
    HWND manager = wait_for_window(WindowQuery{app.pid(), L"RelaydeskProfileManager", std::string("Delivery Profiles")}, 5s);
    ASSERT_TRUE(manager);
    ASSERT_TRUE(click_dialog_button(manager, kAddForTargetId));
    HWND editor = wait_for_window(WindowQuery{app.pid(), L"RelaydeskProfileEditor"}, 5s);
    ASSERT_TRUE(editor);
    EXPECT_EQ(window_text(find_child(editor, L"Edit", kFirstFieldId + 1)), "target_app.exe");
    EXPECT_EQ(window_text(find_child(editor, L"Edit", kFirstFieldId + 2)), "RelaydeskE2ETarget");

    // A pace the form refuses is named in the dialog, which stays open.
    HWND pace = find_child(editor, L"Edit", kTypingPaceId);
    ASSERT_TRUE(pace);
    ASSERT_TRUE(set_window_text(pace, "fast"));
    ASSERT_TRUE(click_dialog_button(editor, IDOK));
    EXPECT_TRUE(wait_for_text(find_child(editor, L"Static", kMessageId),
                              "Typing pace (ms between keys) takes a whole number from 0 to 1000.", 5s, &last))
        << last;
    ASSERT_TRUE(set_window_text(pace, "5"));
    HWND method = find_child(editor, L"ComboBox", kMethodId);
    ASSERT_TRUE(method);
    ASSERT_EQ(send_message(method, CB_SETCURSEL, 1), std::optional<LRESULT>(1));  // typing
    ASSERT_TRUE(click_dialog_button(editor, IDOK));
    ASSERT_TRUE(wait_for_window_gone(editor, 5s));
    EXPECT_TRUE(wait_for_text(status, "Added delivery profile: target_app.exe", 5s, &last)) << last;
    ASSERT_TRUE(dismiss_dialog(manager, IDCANCEL));
    EXPECT_TRUE(wait_until([&] {
        return app.read_data_file("RelaydeskProfiles.json").value_or("").find("\"executable\": \"target_app.exe\"") !=
               std::string::npos;
    }, 5s));

    // The footer names it; the send types the row and leaves the clipboard alone.
    ASSERT_TRUE(target.focus());
    EXPECT_TRUE(footer_names_profile(app.main_window(), "Profile target", "target_app.exe", &last)) << last;
    ASSERT_TRUE(set_clipboard_text("the user's own"));
    const DWORD seq = clipboard_sequence();
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    EXPECT_TRUE(target.wait_for_text("typed by the profile", 10s, &last)) << last;
    EXPECT_TRUE(wait_for_text(status, "Sent: typed by the profile", 10s, &last)) << last;
    EXPECT_EQ(clipboard_sequence(), seq) << "typed, not pasted";
    EXPECT_EQ(clipboard_text(), std::optional<std::string>("the user's own"));
}

}  // namespace
}  // namespace relaydesk::e2e
