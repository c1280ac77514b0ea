// Find, Find & Replace, template variables, the token estimate and the tab text editor on the
// simulated desktop: each command's main paths, refusals and undo.
#include <set>

#include "app/commands.hpp"
#include "core/state/state_file.hpp"
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;
using Marks = std::vector<std::size_t>;

// Builds on AppFixture with a two-tab start and a selection reader; a test that starts more than
// once calls reset_world before each new start.
class EditDialogs : public AppFixture {
protected:
    // Starts with `rows` in the first tab and `other` in the second.
    TrellyApp& start_two_tabs(Rows rows, Rows other, Marks sent = {}) {
        // Both tabs[0] and tabs[1] are written directly, so a default AppState must already hold
        // two or more tabs.
        AppState s;
        s.tabs[0].items = std::move(rows);
        s.tabs[0].sent_indices = std::move(sent);
        s.tabs[1].items = std::move(other);
        // The state file has to exist before start(), which loads it; written afterwards it would
        // not be seen.
        write("Relaydesk.dat", state_to_bytes(s));
        return start();
    }
    // Gives the lowest selected row, or 9999 when nothing is selected, so a missing selection
    // fails the comparison instead of dereferencing an empty set.
    std::size_t selected() const { return ui.selection.empty() ? 9999 : *ui.selection.begin(); }
};

// ---------- Find ----------

TEST_F(EditDialogs, FindWalksTheMatchingRowsIgnoringCaseAndWraps) {
    // Only rows 0 and 2 contain "alpha" in any case, yet the count reads n/3: the first number is
    // the hit's row plus one and the second is the tab's row count, not the number of matches.
    start_with_rows({"Alpha", "beta", "ALPHABET"});
    ui.press(Command::open_find);
    ASSERT_TRUE(ui.edit_dialog_open(EditDialog::find));
    EXPECT_EQ(ui.find_texts.title, "Find");
    EXPECT_EQ(ui.find_texts.find_next, "Find Next");
    ui.find_next("alpha");
    EXPECT_EQ(ui.status(), "Found (1/3)");
    EXPECT_EQ(selected(), 0u);
    ui.find_next("alpha");
    EXPECT_EQ(ui.status(), "Found (3/3)");
    EXPECT_EQ(selected(), 2u);
    // The third search finds no match after row 2 and wraps back to row 0.
    ui.find_next("alpha");
    EXPECT_EQ(ui.status(), "Found (1/3)");
    // A miss forgets the position: the next hit starts again at the top.
    ui.find_next("zeta");
    EXPECT_EQ(ui.status(), "Not found: zeta");
    EXPECT_FALSE(app->find_last_index().has_value());
    // "a" matches all three rows, and because the miss cleared the position, the search starts
    // again at row 0.
    ui.find_next("a");
    EXPECT_EQ(ui.status(), "Found (1/3)");
    // An empty query does nothing at all.
    const std::size_t before = ui.statuses.size();
    ui.find_next("");
    EXPECT_EQ(ui.statuses.size(), before);
}

// Row 0 is "Alpha", so "ALPHA" misses while "(?i)ALPHA" hits it; the \w=\d expression then moves
// on to "x=1" at row 1, shown as 2/2.
TEST_F(EditDialogs, FindWithExpressionsIsCaseSensitiveUnlessTheExpressionSaysOtherwise) {
    start_with_rows({"Alpha", "x=1"});
    ui.press(Command::open_find);
    ui.find_next("ALPHA", true);
    EXPECT_EQ(ui.status(), "Not found: ALPHA");
    ui.find_next("(?i)ALPHA", true);
    EXPECT_EQ(ui.status(), "Found (1/2)");
    ui.find_next(R"(\w=\d)", true);
    EXPECT_EQ(ui.status(), "Found (2/2)");
}

// The plain search leaves the remembered hit at row 0; the bad expression must not clear it.
TEST_F(EditDialogs, AnInvalidExpressionIsShownInTheDialogAndKeepsThePosition) {
    start_with_rows({"a", "b", "a"});
    ui.press(Command::open_find);
    ui.find_next("a");
    ui.find_next("[unclosed", true);
    EXPECT_TRUE(ui.status().starts_with("Invalid regular expression: ")) << ui.status();
    EXPECT_GT(ui.status().size(), std::string("Invalid regular expression: ").size());
    EXPECT_EQ(ui.edit_dialog_message[EditDialog::find], ui.status());
    EXPECT_EQ(app->find_last_index(), std::optional<std::size_t>{0});
    // The next good search clears the message and goes on after the remembered hit.
    ui.find_next("a");
    EXPECT_EQ(ui.edit_dialog_message[EditDialog::find], "");
    EXPECT_EQ(ui.status(), "Found (3/3)");
}

// After four hits the last index is 3, so the next search starts at 4; on the second tab 4 modulo
// 2 is index 0, which the status shows as 1/2.
TEST_F(EditDialogs, FindOnAnotherTabStartsAfterTheRememberedIndexModuloItsRows) {
    start_two_tabs({"x", "x", "x", "x", "x"}, {"x", "x"});
    ui.press(Command::open_find);
    for (int n = 0; n < 4; ++n) ui.find_next("x");
    EXPECT_EQ(ui.status(), "Found (4/5)");
    ui.click_tab(1);
    ui.find_next("x");  // start 4, modulo 2 = row 1
    EXPECT_EQ(ui.status(), "Found (1/2)");
    // No row of the third tab matches, so the remembered position meets a miss there.
    ui.click_tab(2);
    ui.find_next("x");
    EXPECT_EQ(ui.status(), "Not found: x");
}

// The single "{{a}}" row is there so the template dialog has a placeholder and agrees to open.
TEST_F(EditDialogs, OpeningAnOpenDialogBringsItForwardInsteadOfAnotherOne) {
    start_with_rows({"{{a}}"});
    for (const Command c : {Command::open_find, Command::open_replace, Command::open_tab_editor}) {
        ui.press(c);
        ui.press(c);
    }
    app->open_fill_template_dialog();
    app->open_fill_template_dialog();
    // Each dialog counts one opening although it was asked for twice; the second request only
    // raises it.
    for (const EditDialog d : {EditDialog::find, EditDialog::replace, EditDialog::tab_editor, EditDialog::template_variables})
        EXPECT_EQ(ui.edit_dialogs_opened[d], 1);
    // Raised dialogs are listed in the order their second request came.
    EXPECT_EQ(ui.raised_edit_dialogs, (std::vector<EditDialog>{EditDialog::find, EditDialog::replace,
                                                               EditDialog::tab_editor, EditDialog::template_variables}));
}

// ---------- Replace ----------

TEST_F(EditDialogs, ReplaceAllIsOneUndoableChangeThatKeepsMarks) {
    // Rows 1 and 2 start marked as sent. "-" occurs twice in row 0 and once in row 2, which gives
    // 3 occurrences in 2 items.
    start_with_rows({"a-a-a", "b", "c-d"}, {1, 2});
    ui.press(Command::open_replace);
    EXPECT_EQ(ui.replace_texts.title, "Find & Replace");
    ui.replace_all("-", "+");
    EXPECT_EQ(ui.status(), "Replaced 3 occurrence(s) in 2 item(s).");
    EXPECT_EQ(ui.shown_rows(), (Rows{"a+a+a", "b", "c+d"}));
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"a+a+a", "b", "c+d"}));
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (Marks{1, 2}));
    // The whole replace is one undo step, so a single undo restores every row.
    EXPECT_EQ(app->undo_depth(0), 1u);
    app->undo();
    EXPECT_EQ(ui.shown_rows(), (Rows{"a-a-a", "b", "c-d"}));
}

// Each case starts from the same four rows. The dialog message is set only for invalid
// expressions, and the undo depth is 1 only when the rows changed.
TEST_F(EditDialogs, ReplaceRulesAndRefusals) {
    struct Case {
        std::string query, with;
        bool regex;
        Rows expected;
        std::string status;  // a prefix
        bool message_in_dialog;
    };
    const Rows rows{"Alpha", "beta", "ALPHABET", "a=b"};
    // "\\2 is \\1" swaps the captured groups, turning "a=b" into "b is a"; "\\9" names a group
    // that "(a)" lacks and is reported as an invalid expression. Removing a lowercase "a" hits
    // "Alpha", "beta" and "a=b" once each, 3 in 3 items.
    const std::vector<Case> cases{
        {"alpha", "x", false, rows, "Not found: alpha", false},  // plain replace is case-sensitive
        {"(\\w+)=(\\w+)", "\\2 is \\1", true, {"Alpha", "beta", "ALPHABET", "b is a"}, "Replaced 1 occurrence(s) in 1 item(s).", false},
        {"a", "", false, {"Alph", "bet", "ALPHABET", "=b"}, "Replaced 3 occurrence(s) in 3 item(s).", false},
        {"[unclosed", "x", true, rows, "Invalid regular expression: ", true},
        {"(a)", "\\9", true, rows, "Invalid regular expression: ", true},
        {"a", "a", false, rows, "Not found: a", false},  // replacing by the same text changes nothing
    };
    for (const Case& c : cases) {
        reset_world();
        start_with_rows(rows);
        ui.press(Command::open_replace);
        ui.replace_all(c.query, c.with, c.regex);
        // The trace is set after the replace but still labels every expectation that follows in
        // this pass.
        SCOPED_TRACE(c.query);
        EXPECT_EQ(ui.shown_rows(), c.expected);
        EXPECT_TRUE(ui.status().starts_with(c.status)) << ui.status();
        EXPECT_EQ(ui.edit_dialog_message[EditDialog::replace].empty(), !c.message_in_dialog);
        // Refusals and changes that alter nothing leave the undo stack empty.
        EXPECT_EQ(app->undo_depth(0), c.expected == rows ? 0u : 1u);
    }
}

// ---------- template variables ----------

TEST_F(EditDialogs, TemplateFillReplacesTheFilledNamesAndUndoBringsThemBack) {
    // "{{host}}" appears in both rows but is labelled once, after "{{user}}", in order of first
    // appearance.
    start_with_rows({"login {{user}} on {{host}}", "ping {{host}}"});
    app->open_fill_template_dialog();
    ASSERT_TRUE(ui.edit_dialog_open(EditDialog::template_variables));
    EXPECT_EQ(ui.template_texts.labels, (Rows{"{{user}}", "{{host}}"}));
    EXPECT_EQ(ui.template_texts.prompt, "Enter a value for each {{variable}} found in this tab:");
    // The empty value for user is skipped; host is filled in both rows and counts as one variable.
    ui.apply_template({"", "db1"});
    EXPECT_EQ(ui.status(), "Filled in 1 variable(s).");
    EXPECT_EQ(ui.shown_rows(), (Rows{"login {{user}} on db1", "ping db1"}));
    // No "{{host}}" is left, so the same values match nothing and the rows stay as they are.
    ui.apply_template({"", "db1"});
    EXPECT_EQ(ui.status(), "None of the entered values matched a placeholder in this tab.");
    // The text "{{host}}" put in for user stays literal; it is not filled again by the host value.
    ui.apply_template({"{{host}}", " "});  // values are literal; blanks are a value
    EXPECT_EQ(ui.shown_rows(), (Rows{"login {{host}} on db1", "ping db1"}));
    EXPECT_EQ(ui.status(), "Filled in 2 variable(s).");
    // Two undos reverse the two fills that changed rows; the refused apply left no step behind.
    app->undo();
    app->undo();
    EXPECT_EQ(ui.shown_rows(), (Rows{"login {{user}} on {{host}}", "ping {{host}}"}));
    EXPECT_EQ(saved_state().tabs[0].items, ui.shown_rows());
}

// An empty value is refused, switching tabs after opening makes apply refuse without touching the
// rows, and a tab with no placeholders keeps the dialog from opening.
TEST_F(EditDialogs, TemplateRefusals) {
    start_two_tabs({"{{a}}"}, {"{{a}}"});
    app->open_fill_template_dialog();
    ui.apply_template({""});
    EXPECT_EQ(ui.status(), "Enter at least one value to apply.");
    ui.click_tab(1);
    ui.apply_template({"x"});
    EXPECT_TRUE(ui.status().starts_with("The active tab changed since this dialog was opened")) << ui.status();
    EXPECT_EQ(ui.shown_rows(), (Rows{"{{a}}"}));
    ui.close_edit_dialog(EditDialog::template_variables);
    ui.click_tab(2);
    app->open_fill_template_dialog();
    EXPECT_EQ(ui.status(), "No {{variable}} placeholders found in this tab.");
    EXPECT_FALSE(ui.edit_dialog_open(EditDialog::template_variables));
}

// ---------- token estimate ----------

TEST_F(EditDialogs, TokenEstimateShowsTheTabAndTheSelectedRow) {
    // With row 1 selected the estimate lists that row before the tab total; each info text is the
    // title and the body joined by "|".
    start_with_rows({"a", "日本語abc"});
    ui.click_rows({1});
    app->show_token_estimate();
    ASSERT_EQ(ui.infos.size(), 1u);
    EXPECT_TRUE(ui.infos[0].starts_with("Token Estimate|Selected row: ~4 tokens\nThis tab: ~5 tokens across 2 row(s)."))
        << ui.infos[0];
    // An empty click clears the selection, so only the tab line remains.
    ui.click_rows({});
    app->show_token_estimate();
    EXPECT_TRUE(ui.infos[1].starts_with("Token Estimate|This tab: ~5 tokens across 2 row(s). This is a rough"));
    reset_world();
    // A tab with no rows still reports a total of zero tokens rather than refusing.
    start_with_rows({});
    app->show_token_estimate();
    EXPECT_TRUE(ui.infos[0].starts_with("Token Estimate|This tab: ~0 tokens across 0 row(s)."));
}

// ---------- tab text editor ----------

TEST_F(EditDialogs, EditorOpensWithTheTabAsTextAndALiveCount) {
    // The empty middle row shows as a blank line between "alpha" and "gamma" and still counts as
    // an item.
    AppState s;
    s.tabs[0].items = {"alpha", "", "gamma"};
    s.tabs[0].name = "Work";
    write("Relaydesk.dat", state_to_bytes(s));
    start();
    ui.press(Command::open_tab_editor);
    EXPECT_EQ(ui.editor_texts.title, "Edit Work");
    EXPECT_EQ(ui.editor_text, "alpha\n\ngamma");
    EXPECT_EQ(ui.editor_count, "3 item(s)");
    // "\r\n", a lone "\r" and U+2028 each end a line, while the final "\n" adds no row, which
    // gives 4.
    ui.edit_editor_text("a\r\nb\rc\u2028d\n");
    EXPECT_EQ(ui.editor_count, "4 item(s)");
    ui.edit_editor_text("");
    EXPECT_EQ(ui.editor_count, "0 item(s)");
}

// Marks move with the rows that survive. Reordered to "gamma", "alpha", only alpha keeps its mark,
// now at index 1; of two "alpha" rows cut to one, the marked second row is gone; "alpha " with its
// trailing space no longer counts as alpha, and the trailing "\n\n" leaves one empty row.
TEST_F(EditDialogs, ApplyKeepsTheMarksOfRowsThatSurvived) {
    struct Case {
        Rows rows;
        Marks sent;
        std::string text;
        Rows expected;
        Marks expected_sent;
    };
    const std::vector<Case> cases{
        {{"alpha", "beta", "gamma"}, {0, 2}, "alpha\ndelta\ngamma", {"alpha", "delta", "gamma"}, {0, 2}},
        {{"alpha", "beta", "gamma"}, {0, 2}, "gamma\nalpha", {"gamma", "alpha"}, {1}},
        {{"alpha", "alpha"}, {1}, "alpha", {"alpha"}, {}},
        {{"alpha", "beta"}, {0, 1}, "alpha \nbeta\n\n", {"alpha ", "beta", ""}, {1}},
        {{"alpha", "beta"}, {0, 1}, "", {}, {}},
    };
    for (const Case& c : cases) {
        reset_world();
        // Row 1 starts selected; after apply the selection is clamped to the last row, or 0 when
        // no row is left.
        start_with_rows(c.rows, c.sent, 1);
        ui.press(Command::open_tab_editor);
        ui.edit_editor_text(c.text);
        ui.editor_apply();
        SCOPED_TRACE(c.text);
        EXPECT_EQ(saved_state().tabs[0].items, c.expected);
        EXPECT_EQ(saved_state().tabs[0].sent_indices, c.expected_sent);
        EXPECT_EQ(ui.status(), "Updated this tab to " + std::to_string(c.expected.size()) + " item(s).");
        EXPECT_EQ(saved_state().tabs[0].selected_index, c.expected.empty() ? 0u : std::min<std::size_t>(1, c.expected.size() - 1));
        EXPECT_GE(ui.editor_history_resets, 1);
        EXPECT_TRUE(ui.edit_dialog_open(EditDialog::tab_editor));
        // One undo step brings back rows and marks.
        app->undo();
        EXPECT_EQ(saved_state().tabs[0].items, c.rows);
        EXPECT_EQ(saved_state().tabs[0].sent_indices, c.sent);
    }
}

// The limits allow 3 items of 4 characters each. "abcdef" is cut to "abcd", "ok" and "xyz" fit,
// and "12345" and "longlonglong" fall beyond the count, so only the one kept line counts as
// truncated.
TEST_F(EditDialogs, ApplyReportsRowsLostToTheLimits) {
    start_with_rows({"x"}, {}, 0, "[limits]\nmax_items = 3\nmax_line_chars = 4\n");
    ASSERT_EQ(app->settings().max_items, 3);
    ui.press(Command::open_tab_editor);
    // Two lines beyond the limit; one long line kept and cut, the long one beyond the limit not counted.
    ui.edit_editor_text("abcdef\nok\nxyz\n12345\nlonglonglong");
    EXPECT_EQ(ui.editor_count, "3 item(s)");
    ui.editor_apply();
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"abcd", "ok", "xyz"}));
    EXPECT_EQ(ui.status(),
              "Updated this tab to 3 item(s). Warning: 2 line(s) were not applied because the max item count is 3 / "
              "1 line(s) were truncated to the max character limit");
}

// "a\nb\n" gives the same two rows, because the final newline adds none, so apply finds nothing to
// change.
TEST_F(EditDialogs, ApplyWithoutChangeRecordsNothingAndApplyAndCloseStillCloses) {
    start_with_rows({"a", "b"});
    ui.press(Command::open_tab_editor);
    ui.edit_editor_text("a\nb\n");
    ui.editor_apply();
    EXPECT_EQ(ui.status(), "No tab editor changes to apply.");
    EXPECT_EQ(app->undo_depth(0), 0u);
    EXPECT_TRUE(ui.edit_dialog_open(EditDialog::tab_editor));
    // Apply-and-close closes the editor even when there is nothing to apply.
    ui.editor_apply(true);
    EXPECT_FALSE(ui.edit_dialog_open(EditDialog::tab_editor));
}

// The editor stays bound to the tab it was opened on; with another tab active, apply refuses
// whether or not it would close, and the dialog stays open.
TEST_F(EditDialogs, ApplyOnAnotherTabIsRefusedUntilTheUserSwitchesBack) {
    start_two_tabs({"a"}, {"other"});
    ui.press(Command::open_tab_editor);
    ui.edit_editor_text("changed");
    ui.click_tab(1);
    for (const bool close : {false, true}) {
        ui.editor_apply(close);
        EXPECT_EQ(ui.status(), "The active tab changed. Switch back to this tab before applying.");
        EXPECT_TRUE(ui.edit_dialog_open(EditDialog::tab_editor));
    }
    EXPECT_EQ(saved_state().tabs[1].items, (Rows{"other"}));
    // Reload reads the editor's own tab, not the active one.
    ui.editor_reload();
    EXPECT_EQ(ui.editor_text, "a");
    ui.edit_editor_text("changed");
    ui.click_tab(0);
    ui.editor_apply(true);
    // Once the editor's tab is active again, the edited text is applied and the dialog closes.
    EXPECT_EQ(saved_state().tabs[0].items, (Rows{"changed"}));
    EXPECT_FALSE(ui.edit_dialog_open(EditDialog::tab_editor));
}

TEST_F(EditDialogs, ReloadShowsRowsChangedElsewhereAndForgetsTheEditorHistory) {
    start_with_rows({"a"});
    ui.press(Command::open_tab_editor);
    ui.edit_editor_text("typed");
    // Pushing straight into the state stands in for a change made outside the editor.
    app->state_for_testing().items().push_back("b");  // a capture or an edit in the list
    const int resets = ui.editor_history_resets;
    // Reload drops the typed text, shows the tab's current rows and resets the editor's own undo
    // history exactly once.
    ui.editor_reload();
    EXPECT_EQ(ui.editor_text, "a\nb");
    EXPECT_EQ(ui.editor_count, "2 item(s)");
    EXPECT_EQ(ui.editor_history_resets, resets + 1);
}

TEST_F(EditDialogs, EditMenuAndContextMenuEntriesOpenTheDialogs) {
    start_with_rows({"{{a}}"});
    for (const auto& path : std::vector<std::vector<std::string>>{
             {"Edit", "Find..."}, {"Edit", "Find & Replace..."}, {"Edit", "Edit tab as text..."},
             {"Edit", "Fill template variables..."}}) {
        // A missing path gives nullptr, and the assertion stops before it is dereferenced.
        const MenuEntry* e = ui.menu_entry_at(path);
        ASSERT_NE(e, nullptr) << path[1];
        EXPECT_TRUE(ui.choose_menu_entry(e->id)) << path[1];
    }
    for (const EditDialog d : {EditDialog::find, EditDialog::replace, EditDialog::tab_editor, EditDialog::template_variables})
        EXPECT_TRUE(ui.edit_dialog_open(d));
    // A row is selected first, so the item context menu is the one that offers the token estimate.
    ui.click_rows({0});
    for (const MenuEntry& e : ui.context_menus[ContextMenu::item])
        if (e.label == "Token estimate...") {
            EXPECT_TRUE(ui.choose_menu_entry(e.id));
        }
    EXPECT_EQ(ui.infos.size(), 1u);
}

}  // namespace
}  // namespace relaydesk::sim
