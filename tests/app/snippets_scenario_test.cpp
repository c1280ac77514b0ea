// Snippets: read at start (an unusable file kept aside), the submenu, saving the active tab,
// inserting below the selection, and the manager's buttons.
#include "sim/app_fixture.hpp"
#include "sim/menu_text.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;
using Marks = std::vector<std::size_t>;
using Lines = std::vector<std::string>;

// Fixture helpers that read and write the snippets file in the test directory and find entries of
// the File > Snippets submenu by label.
class Snippets : public AppFixture {
protected:
    void write_snippets(const std::vector<Snippet>& list) const { write("RelaydeskSnippets.json", snippets_to_bytes(list)); }
    std::vector<Snippet> saved_snippets() const { return load_snippets(dir / "RelaydeskSnippets.json"); }
    // A missing cascade turns into one placeholder line, so the comparison fails with a readable
    // difference instead of dereferencing null.
    Lines submenu() {
        MenuEntry* e = ui.menu_entry_at({"File", "Snippets"});
        return e == nullptr ? Lines{"<no Snippets cascade>"} : menu_lines(e->children);
    }
    // False when no entry has this label; otherwise whatever choose_menu_entry reports, which is
    // false for the disabled placeholder.
    bool choose(const std::string& label) {
        MenuEntry* e = ui.menu_entry_at({"File", "Snippets", label});
        return e != nullptr && ui.choose_menu_entry(e->id);
    }
    // Sorted so the kept-aside file is found the same way on any filesystem's listing order.
    std::vector<std::string> files_in_dir() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(Snippets, TheSubmenuListsEverySnippetAndFollowsEachChange) {
    start_with_rows({"a"});
    // With no snippets, a disabled placeholder sits between the two separators.
    EXPECT_EQ(submenu(), (Lines{"cmd:Save current tab as...", "-", "cmd:(No snippets saved yet) (disabled)", "-",
                                "cmd:Manage..."}));
    EXPECT_FALSE(choose("(No snippets saved yet)"));

    reset_world();
    // The menu shows the tab in the second name as a space, and the ampersand as typed.
    write_snippets({{"Deploy & test", {"x"}}, {"tab\there", {}}});
    start();
    EXPECT_EQ(submenu(), (Lines{"cmd:Save current tab as...", "-", "cmd:Deploy & test", "cmd:tab here", "-",
                                "cmd:Manage..."}));
    // The answer is queued before the prompt is shown, since the fake UI reads its replies from
    // text_answers.
    ui.text_answers.push_back("Third");
    ASSERT_TRUE(choose("Save current tab as..."));
    // Index 4 follows Save, the separator and the two loaded names, so the new snippet is added
    // last.
    EXPECT_EQ(submenu()[4], "cmd:Third");
}

TEST_F(Snippets, SavingTheActiveTabAsksForAUniqueName) {
    TrellyApp& a = start_with_rows({});
    ASSERT_TRUE(choose("Save current tab as..."));
    // An empty tab is refused before any prompt is shown.
    EXPECT_EQ(ui.status(), "There's nothing in this tab to save as a snippet.");
    EXPECT_TRUE(ui.prompts.empty());

    reset_world();
    write_snippets({{"daily", {"old"}}});
    AppState s;
    s.tabs[0].items = {"one", "two"};
    s.tabs[0].sent_indices = {0};
    s.tabs[0].name = "Daily";
    write("Relaydesk.dat", state_to_bytes(s));
    TrellyApp& b = start();
    const std::size_t before = ui.statuses.size();
    b._save_current_tab_as_snippet();  // Cancel
    // Blank here includes the ideographic space, so trimming must go beyond ASCII whitespace.
    ui.text_answers.push_back(" \t\u3000");
    b._save_current_tab_as_snippet();  // only white space
    // Neither Cancel nor a blank name sets a status, and neither adds a snippet.
    EXPECT_EQ(ui.statuses.size(), before);
    // The prompt's default is the tab's name.
    EXPECT_EQ(ui.prompts[0], "Save Snippet|Snippet name:|Daily");
    EXPECT_EQ(b.snippets().size(), 1u);

    // After trimming, "Daily" matches the existing "daily" ignoring case, so it becomes "Daily
    // (2)"; the next save finds (2) taken and gets "Daily (3)".
    for (const std::string expected : {"Daily (2)", "Daily (3)"}) {
        ui.text_answers.push_back("  Daily  ");
        b._save_current_tab_as_snippet();
        EXPECT_EQ(ui.status(), "Saved snippet \"" + expected + "\".");
    }
    // 70 characters are cut to 60.
    ui.text_answers.push_back(std::string(70, 'n'));
    b._save_current_tab_as_snippet();
    EXPECT_EQ(b.snippets().back().name, std::string(60, 'n'));
    // The file keeps the old entry untouched and adds new ones in save order.
    EXPECT_EQ(saved_snippets(), (std::vector<Snippet>{{"daily", {"old"}},
                                                      {"Daily (2)", {"one", "two"}},
                                                      {"Daily (3)", {"one", "two"}},
                                                      {std::string(60, 'n'), {"one", "two"}}}));
    (void)a;
}

TEST_F(Snippets, InsertingPutsRowsBelowTheSelectionAndMovesTheMarks) {
    write_snippets({{"Three", {"s1", "s2", "s3"}}, {"Empty", {}}});
    TrellyApp& a = start_with_rows({"r1", "r2", "r3", "r4", "r5"}, {2, 4}, 1);
    // Row 1 is r2, so the three rows go in at indices 2 to 4; marks 2 and 4 move by 3, to 5 and 7,
    // and the selection moves to the first inserted row.
    ui.click_rows({1});
    ASSERT_TRUE(choose("Three"));
    EXPECT_EQ(active_tab(a).items, (Rows{"r1", "r2", "s1", "s2", "s3", "r3", "r4", "r5"}));
    EXPECT_EQ(active_tab(a).sent_indices, (Marks{5, 7}));
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{2}));
    EXPECT_EQ(ui.status(), "Inserted 3 item(s) from \"Three\".");
    EXPECT_EQ(saved_state().tabs[0].items, active_tab(a).items);
    // One undo step restores both the rows and the marks.
    a.undo();
    EXPECT_EQ(active_tab(a).items, (Rows{"r1", "r2", "r3", "r4", "r5"}));
    EXPECT_EQ(active_tab(a).sent_indices, (Marks{2, 4}));

    ASSERT_TRUE(choose("Empty"));
    EXPECT_EQ(ui.status(), "Snippet \"Empty\" has no items.");

    // Room for two: the first two rows go in, the third is reported.
    a.settings_for_testing().max_items = 7;
    // With no selection, the rows are appended at the end.
    ui.click_rows({});
    ASSERT_TRUE(choose("Three"));
    EXPECT_EQ(active_tab(a).items, (Rows{"r1", "r2", "r3", "r4", "r5", "s1", "s2"}));
    EXPECT_EQ(ui.status(),
              "Inserted 2 item(s) from \"Three\". Warning: 1 line(s) were not added because the max item count was "
              "reached");
    // A refused insert must not push an undo step.
    const std::size_t depth = a.undo_depth(0);
    ASSERT_TRUE(choose("Three"));
    EXPECT_EQ(ui.status(), "No room to insert more items (the max item count has been reached).");
    EXPECT_EQ(a.undo_depth(0), depth);
}

TEST_F(Snippets, AnUnusableFileIsReportedAndKeptAsideBeforeTheFirstSave) {
    const struct {
        std::string what;
        std::string bytes;
    } cases[] = {
        {"cut short", "{\"snippets\": [{\"name\": \"Deploy\", \"items\": [\"git pu"},
        {"not ours", "{\"tabs\": []}"},
        {"UTF-16", std::string("\xFF\xFE{\0\"\0", 6)},
        {"Latin-1", "{\"snippets\": [{\"name\": \"caf\xE9\"}]}"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty directory, so a copy kept aside by the previous case
        // cannot be taken for this one's.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        write("RelaydeskSnippets.json", c.bytes);
        // One tab with one row, so the later save has something to store.
        write("Relaydesk.dat", state_to_bytes(AppState{{TabState{{"row"}}}}));
        TrellyApp& a = start();
        EXPECT_TRUE(a.snippets().empty()) << c.what;
        EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(),
                            "The snippets file could not be read, so no snippets were loaded. It will be kept under "
                            "another name before snippets are saved again."),
                  ui.statuses.end())
            << c.what;
        EXPECT_EQ(read("RelaydeskSnippets.json"), c.bytes) << c.what;  // start-up writes nothing

        ui.text_answers.push_back("New");
        a._save_current_tab_as_snippet();
        EXPECT_EQ(saved_snippets(), (std::vector<Snippet>{{"New", {"row"}}})) << c.what;
        std::string kept;
        // The kept copy's name starts with the file name plus a suffix; the loop keeps the last
        // match in sorted order.
        for (const std::string& name : files_in_dir())
            if (name.starts_with("RelaydeskSnippets.json.unreadable-")) kept = read(name);
        EXPECT_EQ(kept, c.bytes) << c.what;
        reset_world();
    }
}

TEST_F(Snippets, AFailedSaveIsReportedAndTheSnippetKeptForTheSession) {
    TrellyApp& a = start_with_rows({"row"});
    // A directory at the file's path makes the replacement fail.
    std::filesystem::create_directories(dir / "RelaydeskSnippets.json");  // cannot be replaced
    ui.text_answers.push_back("Kept");
    a._save_current_tab_as_snippet();
    EXPECT_EQ(ui.status().rfind("Failed to save the snippets: ", 0), 0u) << ui.status();
    // After the failure the snippet stays in memory and in the menu for the rest of the session.
    EXPECT_EQ(a.snippets().size(), 1u);
    EXPECT_EQ(submenu()[2], "cmd:Kept");
}

TEST_F(Snippets, TheManagerRenamesMovesAndDeletes) {
    write_snippets({{"Alpha", {"a"}}, {"Beta", {"b", "b"}}, {"Gamma", {}}});
    TrellyApp& a = start_with_rows({"r"});
    ASSERT_TRUE(choose("Manage..."));
    EXPECT_EQ(ui.snippet_manager_texts.title, "Manage Snippets");
    EXPECT_EQ(ui.snippet_manager_lines, (Lines{"Alpha (1)", "Beta (2)", "Gamma (0)"}));
    ASSERT_TRUE(choose("Manage..."));  // open already: raised, not opened twice
    EXPECT_EQ(ui.snippet_managers_opened, 1);
    EXPECT_EQ(ui.snippet_manager_raises, 1);

    // Rename: another letter case of its own name is stored as typed; another's name is made unique.
    ui.text_answers.push_back("BETA");
    // Index 1 is "Beta"; the prompt offers its current name.
    ui.snippet_manager_press(1, &SnippetManagerHandlers::rename);
    EXPECT_EQ(ui.prompts.back(), "Rename Snippet|Snippet name:|Beta");
    EXPECT_EQ(a.snippets()[1].name, "BETA");
    ui.text_answers.push_back("alpha");
    ui.snippet_manager_press(1, &SnippetManagerHandlers::rename);
    // "alpha" matches "Alpha" ignoring case, so it is made unique as "alpha (2)"; the manager line
    // adds the item count, giving "alpha (2) (2)".
    EXPECT_EQ(a.snippets()[1].name, "alpha (2)");
    EXPECT_EQ(ui.snippet_manager_lines[1], "alpha (2) (2)");
    EXPECT_EQ(ui.snippet_manager_selected, std::optional<std::size_t>(1));
    // A blank name leaves the snippet unchanged.
    ui.text_answers.push_back("   ");
    ui.snippet_manager_press(1, &SnippetManagerHandlers::rename);
    EXPECT_EQ(a.snippets()[1].name, "alpha (2)");

    // Moves, with nothing at the ends.
    ui.snippet_manager_press(0, &SnippetManagerHandlers::move_up);
    // Moving the first row up and the last row down changes nothing.
    ui.snippet_manager_press(2, &SnippetManagerHandlers::move_down);
    EXPECT_EQ(ui.snippet_manager_lines, (Lines{"Alpha (1)", "alpha (2) (2)", "Gamma (0)"}));
    // Index 2 swaps with index 1, and the selection follows the moved row.
    ui.snippet_manager_press(2, &SnippetManagerHandlers::move_up);
    EXPECT_EQ(ui.snippet_manager_lines, (Lines{"Alpha (1)", "Gamma (0)", "alpha (2) (2)"}));
    EXPECT_EQ(ui.snippet_manager_selected, std::optional<std::size_t>(1));
    // The new order reaches both the submenu and the saved file.
    EXPECT_EQ(submenu()[3], "cmd:Gamma");
    EXPECT_EQ(saved_snippets()[1].name, "Gamma");

    // Delete asks over the manager; No keeps it.
    ui.yes_no_answer = false;
    // With No, the question is asked over the manager window, and nothing is removed.
    ui.snippet_manager_press(0, &SnippetManagerHandlers::remove);
    EXPECT_EQ(ui.questions.back(), "manager:Delete Snippet|Delete the snippet \"Alpha\"? This can't be undone.");
    EXPECT_EQ(a.snippets().size(), 3u);
    ui.yes_no_answer = true;
    ui.snippet_manager_press(0, &SnippetManagerHandlers::remove);
    EXPECT_EQ(ui.snippet_manager_lines, (Lines{"Gamma (0)", "alpha (2) (2)"}));
    // After a delete, nothing is selected in the manager.
    EXPECT_EQ(ui.snippet_manager_selected, std::nullopt);
    EXPECT_EQ(saved_snippets().size(), 2u);

    // Insert keeps the window open and acts like the menu entry.
    ui.snippet_manager_press(1, &SnippetManagerHandlers::insert);
    // Index 1 is now "alpha (2)", whose two "b" rows are inserted.
    EXPECT_EQ(active_tab(a).items, (Rows{"r", "b", "b"}));
    // With no manager selection, Insert does nothing.
    ui.snippet_manager_press(std::nullopt, &SnippetManagerHandlers::insert);
    EXPECT_EQ(active_tab(a).items, (Rows{"r", "b", "b"}));
}

TEST_F(Snippets, ADeleteQuestionFindsItsSnippetAgainAfterwards) {
    write_snippets({{"One", {"1"}}, {"Two", {"2"}}});
    TrellyApp& a = start_with_rows({"r"});
    a._open_manage_snippets_dialog();
    // While the question is open the user saves a snippet from the menu and presses other
    // buttons of the manager: the buttons wait, the delete still removes "Two".
    ui.during_question = [&] {
        // These presses come while the question is open; by the test's expectations they change
        // nothing.
        ui.snippet_manager_press(0, &SnippetManagerHandlers::remove);
        ui.snippet_manager_press(1, &SnippetManagerHandlers::move_up);
        // A snippet is inserted at the front, so "Two" moves from index 1 to 2; the delete must
        // find it by itself, not by its old index.
        a.snippets_for_testing().insert(a.snippets_for_testing().begin(), Snippet{"Zero", {"0"}});
    };
    ui.snippet_manager_press(1, &SnippetManagerHandlers::remove);
    // "Two" is gone, leaving "Zero" and "One" in order.
    ASSERT_EQ(a.snippets().size(), 2u);
    EXPECT_EQ(a.snippets()[0].name, "Zero");
    EXPECT_EQ(a.snippets()[1].name, "One");
}

}  // namespace
}  // namespace relaydesk::sim
