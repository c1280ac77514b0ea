// A row with line breaks sent to a terminal, in the real Relaydesk.exe: the terminal's profile
// asks first, in the program's own words; No sends nothing, leaves the row unsent and says why on
// the status line; Yes delivers the row once and marks it. A profile with the question off sends
// without asking.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "core/send/delivery_profiles.hpp"
#include "harness/e2e_harness.hpp"
#include "target_footer.hpp"

namespace relaydesk::e2e {
namespace {

constexpr int kStatusId = 1001;
// The test target with the Windows console's class: its built-in profile pastes and asks first.
constexpr char kConsoleClass[] = "ConsoleWindowClass";
constexpr char kTitle[] = "Console target";
const std::string kRow = "echo one\necho two";

// A line break reads back as CR LF from an edit box and a static text: compared without the CRs.
std::string without_cr(std::string text) {
    std::erase(text, '\r');
    return text;
}

class MultiLineQuestionE2E : public ::testing::Test {
protected:
    bool start(const std::vector<std::string>& rows, const std::vector<send::DeliveryProfile>& profiles,
               const std::string& profile_named) {
        if (!app.ready() || !app.write_data_file("Relaydesk.dat", state_with_rows(rows, {}, 0))) return false;
        if (!profiles.empty() && !app.write_data_file(std::string(send::DELIVERY_PROFILES_FILE_NAME),
                                                      send::delivery_profiles_to_bytes(profiles)))
            return false;
        if (!app.start()) return false;
        status = wait_for_child(app.main_window(), L"Static", kStatusId, 5s);
        if (status == nullptr || !target.start(TargetStart{.title = kTitle, .window_class = kConsoleClass})) return false;
        if (!target.focus() || !wait_for_target(app.main_window(), kTitle)) return false;
        std::string last;
        const bool named = footer_names_profile(app.main_window(), kTitle, profile_named, &last);
        EXPECT_TRUE(named) << last;
        return named;
    }
    std::string state() const { return app.read_data_file("Relaydesk.dat").value_or(""); }
    std::string target_text() const { return without_cr(target.text().value_or("<none>")); }
    bool wait_status(const std::string& expected, std::string* last) const {
        return wait_until([&] {
            *last = window_text(status).value_or("");
            return without_cr(*last) == expected;
        }, 10s);
    }
    // The status line after a send names the row from its first line on (how it shows the line
    // break is the status line's business).
    bool wait_sent_status(std::string* last) const {
        const std::string sent = tr("status_send_success", {{"text", std::string("echo one")}});
        return wait_until([&] {
            *last = window_text(status).value_or("");
            return last->starts_with(sent);
        }, 10s);
    }

    RelaydeskApp app{"multiline"};
    TargetApp target;
    HWND status = nullptr;
};

TEST_F(MultiLineQuestionE2E, ATerminalsProfileAsksFirstNoSendsNothingAndYesSendsTheRowOnce) {
    ASSERT_TRUE(start({kRow, "echo three"}, {}, "Windows console")) << app.error() << target.error();
    ASSERT_TRUE(set_clipboard_text("the user's own"));

    // Asked, in the program's words, naming the lines, the profile and the row.
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    std::optional<DialogInfo> question = wait_for_dialog(app.pid(), 5s);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, tr("dialog_multiline_confirm_title"));
    EXPECT_EQ(without_cr(question->text),
              tr("dialog_multiline_confirm_message", {{"lines", 2}, {"profile", std::string("Windows console")}, {"text", kRow}}));
    EXPECT_NE(std::find(question->button_ids.begin(), question->button_ids.end(), IDNO), question->button_ids.end());

    // No: nothing arrives, the row stays unsent, the status says why.
    ASSERT_TRUE(dismiss_dialog(question->window, IDNO));
    std::string last;
    EXPECT_TRUE(wait_status(tr("status_send_multiline_cancelled"), &last)) << last;
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(target_text(), "");
    EXPECT_EQ(clipboard_text(), std::optional<std::string>("the user's own"));
    EXPECT_TRUE(first_tab_sent(state()).empty()) << state();
    EXPECT_EQ(first_tab_selected(state()), 0) << state();

    // Again, Yes: the row arrives once and is marked sent.
    ASSERT_TRUE(target.focus());
    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    question = wait_for_dialog(app.pid(), 5s);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->title, tr("dialog_multiline_confirm_title"));
    ASSERT_TRUE(dismiss_dialog(question->window, IDYES));
    EXPECT_TRUE(wait_until([&] { return target_text() == kRow; }, 10s)) << target_text();
    EXPECT_TRUE(wait_sent_status(&last)) << last;
    EXPECT_TRUE(wait_until([&] { return first_tab_sent(state()) == std::vector<int>{0}; }, 5s)) << state();
    EXPECT_FALSE(wait_for_dialog(app.pid(), 500ms)) << "asked a second time";
    EXPECT_EQ(target_text(), kRow) << "once";
    EXPECT_TRUE(wait_until([] { return clipboard_text() == std::optional<std::string>("the user's own"); }, 5s));
}

TEST_F(MultiLineQuestionE2E, AProfileWithTheQuestionOffSendsWithoutAsking) {
    send::DeliveryProfile calm;
    calm.name = "Calm console";
    calm.window_class = kConsoleClass;
    calm.ask_before_multiline = false;
    ASSERT_TRUE(start({kRow}, {calm}, calm.name)) << app.error() << target.error();

    ASSERT_TRUE(press_chord("Ctrl+Alt+V").ok());
    std::string last;
    EXPECT_TRUE(wait_until([&] { return target_text() == kRow; }, 10s)) << target_text();
    EXPECT_TRUE(wait_sent_status(&last)) << last;
    EXPECT_FALSE(find_dialog(app.pid())) << "asked";
    EXPECT_TRUE(wait_until([&] { return first_tab_sent(state()) == std::vector<int>{0}; }, 5s)) << state();
}

}  // namespace
}  // namespace relaydesk::e2e
