// Delivery profiles in the real Relaydesk.exe: the dialog opened from Settings > Sending, a
// profile added for the current target with its program and class filled in, the footer naming
// it, and the next send going the profile's way (typing, where the settings say paste); the
// user's profiles put in another order from the keyboard, which decides the target's profile.
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/send/delivery_profiles.hpp"
#include "harness/e2e_harness.hpp"
#include "target_footer.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
// The dialogs' controls.
constexpr int kProfileListId = 3200;
constexpr int kAddForTargetId = 3202;
constexpr int kMoveUpId = 3205;
constexpr int kFirstFieldId = 3300;  // name, program, class, method, ...
constexpr int kMethodId = kFirstFieldId + 3;
constexpr int kTypingPaceId = kFirstFieldId + 6;
constexpr int kMessageId = 3321;

// The access key a control's caption marks ('&' before it), upper-cased; 0 when none.
char access_key_of(HWND control) {
    const std::string text = window_text(control).value_or("");
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
        ++i;
    }
    return 0;
}

class DeliveryProfilesE2E : public ::testing::Test {
protected:
    HWND open_manager() {
        // Settings > Sending > Delivery profiles...
        if (!bring_to_foreground(app.main_window())) return nullptr;
        if (!press_menu_keys(app.pid(), {"F10", "Right", "Right", "Down", "Down", "Down", "Right", "Down", "Down",
                                         "Down", "Down", "Down", "Down", "Down", "Enter"},
                             5s, app.main_window()))
            return nullptr;
        return wait_for_window(WindowQuery{app.pid(), L"RelaydeskProfileManager", std::string("Delivery Profiles")}, 5s);
    }
    // The names in the profiles file, in its order.
    std::vector<std::string> stored_names() const {
        std::vector<std::string> names;
        for (const send::DeliveryProfile& p :
             send::delivery_profiles_from_bytes(app.read_data_file(std::string(send::DELIVERY_PROFILES_FILE_NAME)).value_or(""))
                 .profiles)
            names.push_back(p.name);
        return names;
    }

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

    HWND manager = open_manager();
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

TEST_F(DeliveryProfilesE2E, TheUsersProfilesAreReorderedFromTheKeyboardAndTheFirstThatNamesTheTargetWins) {
    // Both name the test target: by its program, and by its class.
    send::DeliveryProfile by_program;
    by_program.name = "By program";
    by_program.executable = "target_app.exe";
    send::DeliveryProfile by_class;
    by_class.name = "By class";
    by_class.window_class = "RelaydeskE2ETarget";
    const send::DeliveryProfile profiles[] = {by_program, by_class};
    ASSERT_TRUE(app.ready()) << app.error();
    ASSERT_TRUE(app.write_data_file("Relaydesk.dat", state_with_rows({"x"})));
    ASSERT_TRUE(app.write_data_file(std::string(send::DELIVERY_PROFILES_FILE_NAME), send::delivery_profiles_to_bytes(profiles)));
    ASSERT_TRUE(app.start()) << app.error();
    HWND status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
    ASSERT_TRUE(status);
    ASSERT_TRUE(target.start(TargetStart{.title = "Order target"})) << target.error();
    ASSERT_TRUE(target.focus());
    ASSERT_TRUE(wait_for_target(app.main_window(), "Order target"));
    std::string last;
    EXPECT_TRUE(footer_names_profile(app.main_window(), "Order target", "By program", &last)) << last;

    HWND manager = open_manager();
    ASSERT_TRUE(manager);
    HWND list = find_child(manager, L"ListBox", kProfileListId);
    ASSERT_TRUE(list);
    HWND move_up = find_child(manager, L"Button", kMoveUpId);
    ASSERT_TRUE(move_up);
    EXPECT_EQ(caption_text(move_up), std::optional<std::string>("Move Up"));
    const char key = access_key_of(move_up);
    ASSERT_NE(key, 0) << window_text(move_up).value_or("");

    // The list has the focus: Down selects "By class", the button's access key moves it up, and
    // the selection goes with it.
    ASSERT_TRUE(wait_until([&] { return focused_control(manager) == list; }, 5s));
    ASSERT_TRUE(press_chord("Down").ok());
    ASSERT_TRUE(wait_until([&] { return send_message(list, LB_GETCURSEL) == std::optional<LRESULT>(1); }, 5s));
    ASSERT_TRUE(press_chord(std::string("Alt+") + key).ok());
    const std::vector<std::string> moved = {"By class", "By program"};
    EXPECT_TRUE(wait_until([&] { return stored_names() == moved; }, 5s)) << ::testing::PrintToString(stored_names());
    EXPECT_TRUE(wait_until([&] { return send_message(list, LB_GETCURSEL) == std::optional<LRESULT>(0); }, 5s));
    EXPECT_TRUE(wait_for_text(status, "Moved delivery profile By class to place 1 of 2; your profiles are tried in this order.",
                              5s, &last))
        << last;

    // Alt+Down in the list moves it back down, and up again for the rest of the test.
    ASSERT_TRUE(wait_until([&] { return focused_control(manager) == list; }, 5s));
    ASSERT_TRUE(press_chord("Alt+Down").ok());
    EXPECT_TRUE(wait_until([&] { return stored_names() == std::vector<std::string>{"By program", "By class"}; }, 5s))
        << ::testing::PrintToString(stored_names());
    EXPECT_TRUE(wait_until([&] { return send_message(list, LB_GETCURSEL) == std::optional<LRESULT>(1); }, 5s));
    ASSERT_TRUE(press_chord("Alt+Up").ok());
    EXPECT_TRUE(wait_until([&] { return stored_names() == moved; }, 5s)) << ::testing::PrintToString(stored_names());
    ASSERT_TRUE(dismiss_dialog(manager, IDCANCEL));

    // The first of the user's profiles that names the target is the one it gets.
    ASSERT_TRUE(target.focus());
    EXPECT_TRUE(footer_names_profile(app.main_window(), "Order target", "By class", &last)) << last;
}

}  // namespace
}  // namespace relaydesk::e2e
