// What every send passes through: the tab's clean-up, secret masking and the danger check, with
// the user's pattern files.
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;

class Guards : public AppFixture {
protected:
    TrellyApp& ready(Rows rows) {
        TrellyApp& a = start_with_rows(std::move(rows));
        target = focus_new_window("Target");
        return a;
    }
    std::string typed() { return desktop.window(target).text; }
    WindowHandle target = 0;
};

TEST_F(Guards, TheTabsCleanUpChangesWhatIsSentButNotTheStoredRow) {
    TrellyApp& a = ready({"  ＡＢＣ\nline   two  "});
    TextTransform& t = a.state.tabs[0].transform;
    t.fullwidth_ascii_to_halfwidth = true;
    t.remove_line_breaks = true;
    t.collapse_whitespace = true;
    t.case_ = "lower";
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "abc line two");
    EXPECT_EQ(ui.status(), "Sent: abc line two");
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"  ＡＢＣ\nline   two  "}));
}

TEST_F(Guards, TheSameSecretKeepsItsPlaceholderAndAnotherGetsTheNext) {
    const std::string key1 = "ghp_abcdefghijklmnopqrstuvwxyz0123456789";
    const std::string key2 = "ghp_ZYXWVUTSRQPONMLKJIHGFEDCBA9876543210";
    TrellyApp& a = ready({"one " + key1, "two " + key1, "three " + key2});
    a.settings.secret_masking_enabled = true;
    ASSERT_TRUE(a.send_selected());
    ASSERT_TRUE(a.send_selected());
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "one [MASKED-1]two [MASKED-1]three [MASKED-2]");
    EXPECT_EQ(a.secret_masker.unmask("[MASKED-2]"), key2);
}

TEST_F(Guards, UserPatternFilesReplaceTheBuiltInLists) {
    write("danger_patterns.txt", "# ours\ndeploy\\s+prod\n");
    write("secret_patterns.txt", "pin-\\d{4}\n");
    TrellyApp& a = ready({"rm -rf /", "deploy  prod", "my pin-1234 and ghp_abcdefghijklmnopqrstuvwxyz0123456789"});
    a.settings.secret_masking_enabled = true;
    ui.yes_no_answer = false;
    EXPECT_TRUE(a.send_selected()) << "the built-in list no longer applies";
    EXPECT_FALSE(a.send_selected());
    EXPECT_EQ(ui.status(), "Send cancelled — the row looked potentially dangerous.");
    ui.click_rows({2});
    EXPECT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "rm -rf /my [MASKED-1] and ghp_abcdefghijklmnopqrstuvwxyz0123456789");
}

TEST_F(Guards, TheDangerCheckCanBeSwitchedOff) {
    TrellyApp& a = ready({"rm -rf /"});
    a.settings.danger_check_enabled = false;
    ui.yes_no_answer = false;
    EXPECT_TRUE(a.send_selected());
    EXPECT_TRUE(ui.questions.empty());
}

}  // namespace
}  // namespace relaydesk::sim
