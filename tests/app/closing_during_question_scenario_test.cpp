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

Files files_in(const std::filesystem::path& dir) {
    Files out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            out[files::path_to_utf8(std::filesystem::relative(entry.path(), dir))] =
                files::read_file(entry.path()).value_or("<unreadable>");
    return out;
}

struct ClosingCase {
    const char* what;
    // Files the answer points at and the answer the question returns once the program closed.
    std::function<void(FakeUi& ui, const std::filesystem::path& dir)> arrange;
    std::function<void(TrellyApp& app)> ask;
};

class ClosingDuringQuestion : public AppFixture {};

TEST_F(ClosingDuringQuestion, AnAnswerArrivingAfterExitIsNotActedOn) {
    const std::vector<ClosingCase> cases{
        {"tab files: reset all tabs, answered yes", [](FakeUi& ui, auto&) { ui.yes_no_answer = true; },
         [](TrellyApp& a) { a.reset_all_tabs(); }},
        {"tab files: import all tabs from a good export, then replace?",
         [](FakeUi& ui, const std::filesystem::path& dir) {
             std::vector<TabState> tabs(TAB_COUNT);
             tabs[0].items = {"imported"};
             write_tab_export_file(dir / "all.json", tabs);
             ui.open_answer = dir / "all.json";
             ui.yes_no_answer = true;
         },
         [](TrellyApp& a) { a.import_all_tabs(); }},
        {"tab files: import a text file into the tab",
         [](FakeUi& ui, const std::filesystem::path& dir) {
             write_tab_text_file(dir / "rows.txt", std::vector<std::string>{"x", "y"});
             ui.open_answer = dir / "rows.txt";
         },
         [](TrellyApp& a) { a.import_into_current_tab(); }},
        {"tab files: export the tab", [](FakeUi& ui, auto& dir) { ui.save_answer = dir / "out.txt"; },
         [](TrellyApp& a) { a.export_current_tab(); }},
        {"tab files: export all tabs", [](FakeUi& ui, auto& dir) { ui.save_answer = dir / "out.json"; },
         [](TrellyApp& a) { a.export_all_tabs(); }},
        {"snippets: save the tab under a name", [](FakeUi& ui, auto&) { ui.text_answers = {"Mine"}; },
         [](TrellyApp& a) { a._save_current_tab_as_snippet(); }},
        {"settings file: load one that switches chat mode on",
         [](FakeUi& ui, const std::filesystem::path& dir) {
             AppSettings profile;
             profile.chat_mode = true;
             profile.max_items = 7;
             files::write_file_atomic(dir / "profile.ini", settings_to_bytes(profile));
             ui.open_answer = dir / "profile.ini";
         },
         [](TrellyApp& a) { a.run_command(Command::load_settings_file); }},
        {"settings file: save", [](FakeUi& ui, auto& dir) { ui.save_answer = dir / "saved.ini"; },
         [](TrellyApp& a) { a.run_command(Command::save_settings_file); }},
        {"paste shortcuts: add one", [](FakeUi& ui, auto&) { ui.combo_presses = {{"Ctrl+Shift+V"}}; },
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
        const AppState state_before = a.state();
        const AppSettings settings_before = a.settings();
        const std::vector<Snippet> snippets_before = a.snippets();

        Files at_close;
        ui.during_modal = [&] {
            ui.during_modal = nullptr;
            a.tray_events().put(TrayEvent::exit);
            scheduler.advance(TRAY_POLL_MS);
            ASSERT_TRUE(a.is_closed());
            at_close = files_in(dir);
        };
        c.ask(a);

        EXPECT_TRUE(a.is_closed());
        EXPECT_EQ(ui.modal_calls, 1) << "no second question after the close";
        EXPECT_EQ(files_in(dir), at_close) << "nothing written after the last save";
        EXPECT_EQ(a.state().tabs, state_before.tabs);
        EXPECT_EQ(a.settings(), settings_before);
        EXPECT_EQ(a.snippets().size(), snippets_before.size());
    }
}

}  // namespace
}  // namespace relaydesk::sim
