// Exit chosen from the notification area while a question is open: the program closes inside the
// question (its last save is done, the window is gone), and whatever answer the question then
// returns is not acted on. Nothing on disk changes after the close, nothing in memory changes,
// and no second question is asked.
#include <functional>
#include <map>

#include "core/settings/settings_file.hpp"
#include "core/tabs/tab_export.hpp"
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Files = std::map<std::string, std::string>;

// files_in maps every regular file under dir, keyed by its UTF-8 path relative to dir, to its
// contents. A file that cannot be read is stored as "<unreadable>". This lets two snapshots of the
// folder be compared for any change.
Files files_in(const std::filesystem::path& dir) {
    Files out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            out[files::path_to_utf8(std::filesystem::relative(entry.path(), dir))] =
                files::read_file(entry.path()).value_or("<unreadable>");
    return out;
}

// arrange prepares files in the folder and the answers the fake will return. ask runs the command
// that opens the question.
struct ClosingCase {
    const char* what;
    // Files the answer points at and the answer the question returns once the program closed.
    std::function<void(FakeUi& fake, const std::filesystem::path& folder)> arrange;
    std::function<void(TrellyApp& app)> ask;
};

class ClosingDuringQuestion : public AppFixture {};

// For each case, the test starts from a fresh world and an empty folder. It closes the program
// from inside the first question, then checks that the command acted on none of the answers it got
// back.
TEST_F(ClosingDuringQuestion, AnAnswerArrivingAfterExitIsNotActedOn) {
    const std::vector<ClosingCase> cases{
        {"tab files: reset all tabs, answered yes", [](FakeUi& fake, auto&) { fake.yes_no_answer = true; },
         [](TrellyApp& a) { a.reset_all_tabs(); }},
        {"tab files: import all tabs from a good export, then replace?",
         [](FakeUi& fake, const std::filesystem::path& folder) {
             std::vector<TabState> tabs(TAB_COUNT);
             tabs[0].items = {"imported"};
             write_tab_export_file(folder / "all.json", tabs);
             fake.open_answer = folder / "all.json";
             fake.yes_no_answer = true;
         },
         [](TrellyApp& a) { a.import_all_tabs(); }},
        {"tab files: import a text file into the tab",
         [](FakeUi& fake, const std::filesystem::path& folder) {
             write_tab_text_file(folder / "rows.txt", std::vector<std::string>{"x", "y"});
             fake.open_answer = folder / "rows.txt";
         },
         [](TrellyApp& a) { a.import_into_current_tab(); }},
        {"tab files: export the tab", [](FakeUi& fake, auto& folder) { fake.save_answer = folder / "out.txt"; },
         [](TrellyApp& a) { a.export_current_tab(); }},
        {"tab files: export all tabs", [](FakeUi& fake, auto& folder) { fake.save_answer = folder / "out.json"; },
         [](TrellyApp& a) { a.export_all_tabs(); }},
        {"snippets: save the tab under a name", [](FakeUi& fake, auto&) { fake.text_answers = {"Mine"}; },
         [](TrellyApp& a) { a._save_current_tab_as_snippet(); }},
        {"settings file: load one that switches chat mode on",
         [](FakeUi& fake, const std::filesystem::path& folder) {
             AppSettings profile;
             profile.chat_mode = true;
             profile.max_items = 7;
             files::write_file_atomic(folder / "profile.ini", settings_to_bytes(profile));
             fake.open_answer = folder / "profile.ini";
         },
         [](TrellyApp& a) { a.run_command(Command::load_settings_file); }},
        {"settings file: save", [](FakeUi& fake, auto& folder) { fake.save_answer = folder / "saved.ini"; },
         [](TrellyApp& a) { a.run_command(Command::save_settings_file); }},
        {"paste shortcuts: add one", [](FakeUi& fake, auto&) { fake.combo_presses = {{"Ctrl+Shift+V"}}; },
         [](TrellyApp& a) { a.run_command(Command::add_paste_shortcut); }},
    };
    for (const ClosingCase& c : cases) {
        SCOPED_TRACE(c.what);
        reset_world();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        TrellyApp& a = start_with_rows({"one", "two"});
        scheduler.advance(100);
        c.arrange(ui, dir);
        // The tabs are taken after arrange and before the question. Any change to tabs after this
        // point would mean an answer was acted on.
        const AppState state_before = a.state();

        // What the close left (it remembers the window's place in the settings, and saves).
        Files files_at_close;
        AppSettings settings_at_close;
        std::size_t snippets_at_close = 0;
        ui.during_modal = [&] {
            // The hook clears itself first, so a second question would not close the app again,
            // and modal_calls would reveal that question.
            ui.during_modal = nullptr;
            a.tray_events().put(TrayEvent::exit);
            // Advancing the scheduler by one tray poll lets the program handle the queued exit
            // while the question is still open.
            scheduler.advance(TRAY_POLL_MS);
            ASSERT_TRUE(a.is_closed());
            // The snapshot is taken right after the close, so any later write by the command shows
            // up as a difference.
            files_at_close = files_in(dir);
            settings_at_close = a.settings();
            snippets_at_close = a.snippets().size();
        };
        // ask returns only after the question, which then hands back the arranged answer to the
        // already closed program.
        c.ask(a);

        EXPECT_TRUE(a.is_closed());
        EXPECT_EQ(ui.modal_calls, 1) << "no second question after the close";
        EXPECT_EQ(files_in(dir), files_at_close) << "nothing written after the last save";
        EXPECT_EQ(a.state().tabs, state_before.tabs);
        EXPECT_TRUE(a.settings() == settings_at_close);
        EXPECT_EQ(a.snippets().size(), snippets_at_close);
    }
}

}  // namespace
}  // namespace relaydesk::sim
