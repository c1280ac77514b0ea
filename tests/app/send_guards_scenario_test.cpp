// What every send passes through: the tab's clean-up, secret masking and the danger check, with
// the user's pattern files.
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;

class Guards : public AppFixture {};

TEST_F(Guards, TheTabsCleanUpChangesWhatIsSentButNotTheStoredRow) {
    TrellyApp& a = start_with_target({"  ＡＢＣ\nline   two  "});
    TextTransform& t = a.state_for_testing().tabs[0].transform;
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
    TrellyApp& a = start_with_target({"one " + key1, "two " + key1, "three " + key2});
    a.settings_for_testing().secret_masking_enabled = true;
    ASSERT_TRUE(a.send_selected());
    ASSERT_TRUE(a.send_selected());
    ASSERT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "one [MASKED-1]two [MASKED-1]three [MASKED-2]");
    EXPECT_EQ(a.secret_masker().unmask("[MASKED-2]"), key2);
}

TEST_F(Guards, UserPatternFilesReplaceTheBuiltInLists) {
    write("danger_patterns.txt", "# ours\ndeploy\\s+prod\n");
    write("secret_patterns.txt", "pin-\\d{4}\n");
    TrellyApp& a = start_with_target({"rm -rf /", "deploy  prod", "my pin-1234 and ghp_abcdefghijklmnopqrstuvwxyz0123456789"});
    a.settings_for_testing().secret_masking_enabled = true;
    ui.yes_no_answer = false;
    EXPECT_TRUE(a.send_selected()) << "the built-in list no longer applies";
    EXPECT_FALSE(a.send_selected());
    EXPECT_EQ(ui.status(), "Send cancelled — the row looked potentially dangerous.");
    ui.click_rows({2});
    EXPECT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "rm -rf /my [MASKED-1] and ghp_abcdefghijklmnopqrstuvwxyz0123456789");
}

TEST_F(Guards, TheDangerCheckCanBeSwitchedOff) {
    TrellyApp& a = start_with_target({"rm -rf /"});
    a.settings_for_testing().danger_check_enabled = false;
    ui.yes_no_answer = false;
    EXPECT_TRUE(a.send_selected());
    EXPECT_TRUE(ui.questions.empty());
}

}  // namespace
}  // namespace relaydesk::sim

namespace relaydesk::sim {
namespace {

class TransformMenu : public AppFixture {
protected:
    MenuEntry* entry(const std::string& label) {
        return ui.menu_entry_at({"Settings", "Sending", "Clean up text on send (this tab)", label});
    }
};

TEST_F(TransformMenu, EntriesFollowAndChangeTheActiveTabsTransform) {
    TrellyApp& a = start_with_rows({"x"});
    ASSERT_TRUE(entry("Trim leading and trailing spaces"));
    EXPECT_FALSE(entry("Trim leading and trailing spaces")->checked);
    EXPECT_TRUE(entry("Keep original case")->checked);
    ASSERT_TRUE(ui.choose_menu_entry(entry("Trim leading and trailing spaces")->id));
    ASSERT_TRUE(ui.choose_menu_entry(entry("UPPERCASE")->id));
    EXPECT_TRUE(a.state().tabs[0].transform.trim);
    EXPECT_EQ(saved_state().tabs[0].transform.case_, "upper");
    EXPECT_TRUE(entry("Trim leading and trailing spaces")->checked);
    EXPECT_TRUE(entry("UPPERCASE")->checked);

    // Another tab has its own transform; coming back shows the first one's again.
    ui.click_tab(1);
    EXPECT_FALSE(entry("Trim leading and trailing spaces")->checked);
    EXPECT_TRUE(entry("Keep original case")->checked);
    ui.click_tab(0);
    EXPECT_TRUE(entry("UPPERCASE")->checked);
}

}  // namespace
}  // namespace relaydesk::sim
