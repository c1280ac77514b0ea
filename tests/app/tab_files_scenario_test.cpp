// Tab files through the File menu: one tab to and from a text file, all tabs to and from a
// JSON export, Reset all tabs; every refusal leaves the tabs as they were.
#include "sim/app_fixture.hpp"
#include "core/tabs/tab_export.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;
using Marks = std::vector<std::size_t>;
using Types = std::vector<std::pair<std::string, std::string>>;

// Fixture whose helper starts the app on a state in which all ten tabs differ in names, rows,
// marks or transform.
class TabFiles : public AppFixture {
protected:
    // Ten tabs with names, rows, marks and a transform, and an undo step in the first tab.
    TrellyApp& start_with_full_state() {
        AppState s;
        for (std::size_t t = 0; t < TAB_COUNT; ++t) {
            s.tabs[t].items = {"row " + std::to_string(t) + "a", "row " + std::to_string(t) + "b"};
            // In every tab row 1 is both sent and selected, so an import that drops marks and
            // selection is visible.
            s.tabs[t].sent_indices = {1};
            s.tabs[t].selected_index = 1;
        }
        s.tabs[0].name = "Deploy";
        // Tab 3 is given an explicitly empty name; after a round trip it must still show its
        // default label.
        s.tabs[3].name = "";
        // A non-ASCII name checks that UTF-8 text survives export and import.
        s.tabs[5].name = "Größe";
        s.tabs[5].transform.trim = true;
        s.tabs[5].transform.case_ = "upper";
        s.active_tab = 4;
        write("Relaydesk.dat", state_to_bytes(s));
        TrellyApp& a = start();
        a.delete_selected();  // an undo step in tab 5
        // Index 4 is the active tab, so the deletion left exactly one undo step there.
        EXPECT_EQ(a.undo_depth(4), 1u);
        return a;
    }
};

TEST_F(TabFiles, ExportingTheActiveTabWritesItsRowsUnderItsName) {
    // An empty tab is refused before any save dialog is opened.
    TrellyApp& a = start_with_rows({});
    a.export_current_tab();
    EXPECT_EQ(ui.status(), "There's nothing in this tab to export.");
    EXPECT_TRUE(ui.save_requests.empty());

    reset_world();
    AppState s;
    s.tabs[0].items = {"echo 1", "", "日本 ✓"};
    s.tabs[0].sent_indices = {0};
    s.tabs[1].items = {"x"};
    s.tabs[1].name = "ops/db: main";
    write("Relaydesk.dat", state_to_bytes(s));
    TrellyApp& b = start();
    // Counts statuses so the cancelled dialog can be shown to add none.
    const std::size_t before = ui.statuses.size();
    b.export_current_tab();  // Cancel
    EXPECT_EQ(ui.statuses.size(), before);
    ASSERT_EQ(ui.save_requests.size(), 1u);
    EXPECT_EQ(ui.save_requests[0].default_extension, ".txt");
    // An unnamed first tab offers its default label as the file name.
    EXPECT_EQ(ui.save_requests[0].initial_name, "TAB_1.txt");
    EXPECT_EQ(ui.save_requests[0].file_types, (Types{{"Text files", "*.txt"}, {"All files", "*.*"}}));

    ui.save_answer = dir / "out.txt";
    b.export_current_tab();
    // Rows are joined with CRLF and no trailing break; the empty middle row and the UTF-8 text are
    // kept, giving three items.
    EXPECT_EQ(read("out.txt"), "echo 1\r\n\r\n日本 ✓");
    EXPECT_EQ(ui.status(), "Exported 3 item(s).");

    ui.click_tab(1);
    b.export_current_tab();
    // "ops/db: main" becomes "ops_db_ main.txt": both '/' and ':' are replaced by '_' and the
    // space is kept.
    EXPECT_EQ(ui.save_requests.back().initial_name, "ops_db_ main.txt");
    // The answer is still out.txt, so the second export overwrites the first.
    EXPECT_EQ(read("out.txt"), "x");

    // A folder given as the save target makes the write fail.
    ui.save_answer = dir;  // a folder cannot be replaced by a file
    b.export_current_tab();
    // rfind at position 0 returning 0 checks that the status starts with the prefix.
    EXPECT_EQ(ui.status().rfind("Failed to export: ", 0), 0u) << ui.status();
}

TEST_F(TabFiles, ImportingATextFileReplacesTheTabAsOneUndoStep) {
    TrellyApp& a = start_with_rows({"old 1", "old 2"}, {0, 1}, 1);
    // A UTF-8 BOM followed by CRLF, CR and LF breaks: the BOM is dropped and each break ends a
    // row, giving three rows.
    write("in.txt", "\xEF\xBB\xBFnew 1\r\nnew 2\rnew 3\n");
    a.import_into_current_tab();  // Cancel
    ASSERT_EQ(ui.open_requests.size(), 1u);
    EXPECT_EQ(ui.open_requests[0].file_types, (Types{{"Text files", "*.txt"}, {"All files", "*.*"}}));
    EXPECT_EQ(active_tab(a).items, (Rows{"old 1", "old 2"}));

    ui.open_answer = dir / "in.txt";
    a.import_into_current_tab();
    EXPECT_EQ(active_tab(a).items, (Rows{"new 1", "new 2", "new 3"}));
    // Marks are cleared and the first row is selected.
    EXPECT_TRUE(active_tab(a).sent_indices.empty());
    EXPECT_EQ(ui.selection, (std::set<std::size_t>{0}));
    EXPECT_EQ(ui.status(), "Captured 3 item(s).");
    // The import is saved at once.
    EXPECT_EQ(saved_state().tabs[0].items, active_tab(a).items);
    // One undo brings back both the old rows and their marks.
    a.undo();
    EXPECT_EQ(active_tab(a).items, (Rows{"old 1", "old 2"}));
    EXPECT_EQ(active_tab(a).sent_indices, (Marks{0, 1}));

    // The item delimiter and the limits of the settings apply, with the capture's warnings.
    a.settings_for_testing().item_delimiter = "comma";
    a.settings_for_testing().max_items = 2;
    write("in.txt", "a,b,c");
    a.import_into_current_tab();
    // With a comma delimiter and a limit of two, "a,b,c" keeps "a" and "b" and the status carries
    // a warning.
    EXPECT_EQ(active_tab(a).items, (Rows{"a", "b"}));
    EXPECT_NE(ui.status().find(" Warning: "), std::string::npos) << ui.status();

    write("in.txt", "");
    a.import_into_current_tab();
    // An empty file gets the same message as an empty clipboard and leaves the rows as they were.
    EXPECT_EQ(ui.status(), "There's no text on the clipboard to capture.");
    EXPECT_EQ(active_tab(a).items, (Rows{"a", "b"}));
}

TEST_F(TabFiles, ATextFileThatCannotBeImportedChangesNothing) {
    TrellyApp& a = start_with_rows({"keep"}, {0});
    const struct {
        std::string name;
        std::string bytes;
        std::string status;
    } cases[] = {
        {"latin1.txt", "caf\xE9", "Failed to import: The file is not UTF-8 text (invalid byte at offset 3)."},
        {"utf16.txt", std::string("\xFF\xFEh\0i\0", 6), "Failed to import: The file is UTF-16 text. Save it as UTF-8 and try again."},
        {"binary.bin", std::string("PK\x03\x04\0\0", 6),
         "Failed to import: The file is not a text file (it holds a zero byte at offset 4)."},
        {"cut.txt", "ends in the middle of \xE6\x97", "Failed to import: The file is not UTF-8 text (invalid byte at offset 22)."},
    };
    for (const auto& c : cases) {
        write(c.name, c.bytes);
        ui.open_answer = dir / c.name;
        a.import_into_current_tab();
        EXPECT_EQ(ui.status(), c.status) << c.name;
    }
    ui.open_answer = dir / "missing.txt";
    a.import_into_current_tab();
    EXPECT_EQ(ui.status(), "Failed to import: The file could not be read.");
    EXPECT_EQ(active_tab(a).items, (Rows{"keep"}));
    EXPECT_EQ(active_tab(a).sent_indices, (Marks{0}));
    // No refusal, the missing file included, adds an undo step.
    EXPECT_EQ(a.undo_depth(0), 0u);
}

TEST_F(TabFiles, ExportingAndImportingAllTabsRestoresNamesRowsAndTransformsOnly) {
    TrellyApp& a = start_with_full_state();
    ui.save_answer = dir / "all.json";
    a.export_all_tabs();
    ASSERT_EQ(ui.save_requests.size(), 1u);
    EXPECT_EQ(ui.save_requests[0].initial_name, "Relaydesk_tabs.json");
    EXPECT_EQ(ui.save_requests[0].default_extension, ".json");
    EXPECT_EQ(ui.save_requests[0].file_types, (Types{{"JSON files", "*.json"}, {"All files", "*.*"}}));
    EXPECT_EQ(ui.status(), "Exported 10 tab(s).");
    const std::string exported = read("all.json");
    // The exported bytes equal the export serialisation of the tabs at that moment.
    EXPECT_EQ(exported, tab_export_bytes(a.state().tabs));

    ui.open_answer = dir / "all.json";
    const AppState before = a.state();
    // Answering No to the question leaves the state exactly as it was.
    ui.yes_no_answer = false;
    a.import_all_tabs();
    ASSERT_EQ(ui.open_requests.size(), 1u);
    EXPECT_EQ(ui.open_requests[0].file_types, (Types{{"JSON files", "*.json"}, {"All files", "*.*"}}));
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0],
              "Import All Tabs|This replaces the items in every tab with the contents of the file. This can't be undone. "
              "Continue?");
    EXPECT_EQ(a.state(), before);

    ui.yes_no_answer = true;
    a.import_all_tabs();
    EXPECT_EQ(ui.status(), "Imported 10 tab(s).");
    // Import makes the first tab active and selects it in the tab strip.
    EXPECT_EQ(a.state().active_tab, 0u);
    EXPECT_EQ(ui.selected_tab, 0u);
    // Names, rows and transforms come back; marks, selection and undo history are dropped in every
    // tab.
    for (std::size_t t = 0; t < TAB_COUNT; ++t) {
        EXPECT_EQ(a.state().tabs[t].items, before.tabs[t].items) << t;
        EXPECT_EQ(a.state().tabs[t].name, before.tabs[t].name) << t;
        EXPECT_EQ(a.state().tabs[t].transform, before.tabs[t].transform) << t;
        EXPECT_TRUE(a.state().tabs[t].sent_indices.empty()) << t;
        EXPECT_EQ(a.state().tabs[t].selected_index, 0u) << t;
        EXPECT_EQ(a.undo_depth(t), 0u) << t;
    }
    EXPECT_EQ(ui.tab_labels[0], "Deploy");
    // The tab exported with an empty name shows its default label TAB_4.
    EXPECT_EQ(ui.tab_labels[3], "TAB_4");
    EXPECT_EQ(ui.shown_rows(), before.tabs[0].items);
    EXPECT_EQ(saved_state(), a.state());
    EXPECT_FALSE(a.can_undo());
}

TEST_F(TabFiles, ImportedTabsArePaddedCutAndClamped) {
    TrellyApp& a = start_with_rows({"a"});
    // Limits of two items and four characters a line apply to imported tabs.
    a.settings_for_testing().max_items = 2;
    a.settings_for_testing().max_line_chars = 4;
    // The first tab is cut to "1234" and two rows; the second has a numeric name and a string for
    // items, and the third is not an object.
    write("three.json", R"({"tabs": [{"name": "One", "items": ["123456", "b", "c"]}, {"name": 5, "items": "x"}, 7]})");
    ui.open_answer = dir / "three.json";
    a.import_all_tabs();
    EXPECT_EQ(ui.status(), "Imported 10 tab(s).");  // always ten, however many the file held
    EXPECT_EQ(a.state().tabs[0].items, (Rows{"1234", "b"}));
    EXPECT_EQ(a.state().tabs[0].name, "One");
    // Tabs 1 to 9 come out as default tabs, both the malformed ones and those the file did not
    // hold.
    for (std::size_t t = 1; t < TAB_COUNT; ++t) EXPECT_EQ(a.state().tabs[t], TabState{}) << t;

    std::string twelve = "{\"tabs\": [";
    // Builds a list of twelve tabs named T0 to T11; only the first ten are kept, so the last tab
    // is T9.
    for (int t = 0; t < 12; ++t) twelve += (t ? ", " : "") + std::string("{\"name\": \"T") + std::to_string(t) + "\"}";
    write("twelve.json", twelve + "]}");
    ui.open_answer = dir / "twelve.json";
    a.import_all_tabs();
    EXPECT_EQ(a.state().tabs.size(), TAB_COUNT);
    EXPECT_EQ(a.state().tabs[9].name, "T9");
}

TEST_F(TabFiles, AFileThatIsNotATabExportIsRefusedBeforeTheQuestion) {
    TrellyApp& a = start_with_full_state();
    const AppState before = a.state();
    const struct {
        std::string bytes;
        std::string error;
    } cases[] = {
        {"\xEF\xBB\xBF{\"tabs\": [{}]}",
         "The file starts with a byte-order mark. Save it as UTF-8 without a byte-order mark and try again."},
        {"{\"settings\": {\"language\": \"en\"}}", "The file is not a tab export: it holds no list of tabs."},
        {"{\"tabs\": []}", "The file is not a tab export: it holds no list of tabs."},
        {"{\"tabs\": [{\"name\": \"a\", \"items\": [\"x\"", "The file is not valid JSON: Expecting ',' delimiter"},
        {"{\"tabs\": [{\"name\": \"caf\xE9\"}]}", "The file is not UTF-8 text (invalid byte at offset 23)."},
        {std::string("\xFF\xFE{\0", 4), "The file is UTF-16 text. Save it as UTF-8 and try again."},
    };
    for (const auto& c : cases) {
        write("bad.json", c.bytes);
        ui.open_answer = dir / "bad.json";
        a.import_all_tabs();
        EXPECT_EQ(ui.status().rfind("Failed to import: " + c.error, 0), 0u) << c.error << " -> " << ui.status();
    }
    // Every case fails before the question, so none was asked.
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(a.state(), before);
    // The undo step in the active tab survives every refused import.
    EXPECT_EQ(a.undo_depth(4), 1u);
}

TEST_F(TabFiles, ResetAllTabsAsksThenEmptiesEveryTabAndHistory) {
    TrellyApp& a = start_with_full_state();
    // A snippets file is written to show that resetting the tabs leaves it alone.
    write("RelaydeskSnippets.json", R"({"snippets": [{"name": "Keep", "items": ["k"]}]})");
    const AppState before = a.state();
    ui.yes_no_answer = false;
    a.reset_all_tabs();
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0],
              "Reset all tabs|This will erase every tab's contents, tab name, send state, text transform settings, and "
              "undo/redo history. This action cannot be undone. Continue?");
    EXPECT_EQ(a.state(), before);

    ui.yes_no_answer = true;
    a.reset_all_tabs();
    EXPECT_EQ(ui.status(), "All tabs were reset.");
    // Yes resets memory and the saved file to the default state.
    EXPECT_EQ(a.state(), AppState{});
    EXPECT_EQ(saved_state(), AppState{});
    EXPECT_EQ(a.undo_depth(4), 0u);
    EXPECT_EQ(ui.selected_tab, 0u);
    // Every tab shows its default label, TAB_1 to TAB_10.
    for (std::size_t t = 0; t < TAB_COUNT; ++t) EXPECT_EQ(ui.tab_labels[t], "TAB_" + std::to_string(t + 1));
    EXPECT_TRUE(ui.shown_rows().empty());
    EXPECT_EQ(read("RelaydeskSnippets.json"), R"({"snippets": [{"name": "Keep", "items": ["k"]}]})");
}

// Replacing every tab under a running continuous send stops it first: it would otherwise go on
// sending rows the user never chose.
TEST_F(TabFiles, ResetAndImportAllStopAContinuousSendBeforeReplacing) {
    const struct {
        const char* name;
        // Pointer to member, so the same steps run for both reset and import.
        void (TrellyApp::*replace)();
        const char* status;
    } cases[] = {
        {"reset", &TrellyApp::reset_all_tabs, "All tabs were reset."},
        {"import", &TrellyApp::import_all_tabs, "Imported 10 tab(s)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        write("next.json", R"({"tabs": [{"name": "Next", "items": ["x", "y", "z"]}]})");
        // Three rows with a target window, so continuous send has rows to type.
        TrellyApp& a = start_with_target({"a", "b", "c"});
        ui.press(Command::continuous_send);
        ASSERT_TRUE(a.continuous_sending());
        // Both the question and the open dialog are pre-answered, so either command goes ahead.
        ui.yes_no_answer = true;
        ui.open_answer = dir / "next.json";
        (a.*c.replace)();
        EXPECT_FALSE(a.continuous_sending());
        // The stop is reported among earlier statuses, before the command's own final status.
        EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(), "Continuous send stopped."), ui.statuses.end());
        EXPECT_EQ(ui.status(), c.status);
        // After five seconds only "a" has been typed; nothing was sent from the replaced tabs.
        scheduler.advance(5000);
        EXPECT_EQ(typed(), "a");
    }
}

TEST_F(TabFiles, TheFileMenuReachesEveryCommand) {
    start_with_rows({"r"});
    ui.save_answer = dir / "menu.txt";
    // No to the question, so Reset asks once and changes nothing.
    ui.yes_no_answer = false;
    const std::pair<std::string, std::size_t> entries[] = {
        {"Export this tab to a text file...", 1}, {"Export all tabs...", 2}};
    for (const auto& [label, saves] : entries) {
        MenuEntry* e = ui.menu_entry_at({"File", label});
        ASSERT_NE(e, nullptr) << label;
        EXPECT_TRUE(ui.choose_menu_entry(e->id));
        // save_requests builds up, reaching one after the first entry and two after the second.
        EXPECT_EQ(ui.save_requests.size(), saves) << label;
    }
    for (const std::string label : {"Import a text file into this tab...", "Import all tabs..."}) {
        MenuEntry* e = ui.menu_entry_at({"File", label});
        ASSERT_NE(e, nullptr) << label;
        EXPECT_TRUE(ui.choose_menu_entry(e->id));
    }
    // Both import entries opened a file dialog.
    EXPECT_EQ(ui.open_requests.size(), 2u);
    MenuEntry* reset = ui.menu_entry_at({"File", "Reset all tabs..."});
    ASSERT_NE(reset, nullptr);
    EXPECT_TRUE(ui.choose_menu_entry(reset->id));
    EXPECT_EQ(ui.questions.size(), 1u);
}

}  // namespace
}  // namespace relaydesk::sim
