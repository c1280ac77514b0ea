// Saves on a background writer: the UI thread hands over the newest content and carries on; a
// slow writer coalesces bursts, a failing one reports on the status line, closing and the end of
// the Windows session wait for the last write.
#include <gtest/gtest.h>

#include "sim/app_fixture.hpp"
#include "sim/slow_save_writer.hpp"

namespace relaydesk::sim {
namespace {

constexpr int WRITE_MS = 120;

class BackgroundSaveScenario : public AppFixture {
protected:
    // Ten tabs of rows, the first with `rows` rows, on a writer that needs WRITE_MS per file.
    TrellyApp& start_slow(std::size_t rows = 100) {
        AppState s;
        for (std::size_t t = 0; t < TAB_COUNT; ++t)
            for (std::size_t i = 0; i < (t == 0 ? rows : 20); ++i)
                s.tabs[t].items.push_back("tab " + std::to_string(t) + " row " + std::to_string(i));
        write("Relaydesk.dat", state_to_bytes(s));
        app = std::make_unique<TrellyApp>(AppPorts{ui, desktop.ports(), scheduler, &writer}, paths());
        scheduler.advance(1000);  // the start-up saves are done
        return *app;
    }
    std::string state_file() const { return read("Relaydesk.dat"); }

    SlowSaveWriter writer{scheduler, WRITE_MS};
};

TEST_F(BackgroundSaveScenario, BurstOfSelectionChangesGivesAtMostTwoWritesOfTheLastContent) {
    TrellyApp& a = start_slow();
    const std::size_t before = writer.writes_of(SaveFile::state);
    const std::int64_t slept = scheduler.slept_ms;
    for (std::size_t i = 1; i <= 100; ++i) ui.click_rows({i % 100});
    // Nothing waited for the disk while the user moved.
    EXPECT_EQ(scheduler.slept_ms, slept);
    scheduler.advance(5 * WRITE_MS);
    EXPECT_LE(writer.writes_of(SaveFile::state) - before, 2u);
    EXPECT_EQ(state_file(), state_to_bytes(a.state()));
    EXPECT_EQ(saved_state().tabs[0].selected_index, 0u);
}

TEST_F(BackgroundSaveScenario, HeldArrowKeyWritesInOrderAndEndsOnTheLastRow) {
    TrellyApp& a = start_slow();
    std::vector<std::size_t> written;
    writer.after_write = [&](SaveFile file) {
        if (file == SaveFile::state) written.push_back(saved_state().tabs[0].selected_index);
    };
    for (std::size_t i = 1; i <= 60; ++i) {  // Down held for two seconds
        ui.click_rows({i});
        scheduler.advance(33);
    }
    scheduler.advance(2 * WRITE_MS);
    ASSERT_FALSE(written.empty());
    EXPECT_LT(written.size(), 60u);
    EXPECT_TRUE(std::is_sorted(written.begin(), written.end()));
    EXPECT_EQ(written.back(), 60u);
    EXPECT_EQ(state_file(), state_to_bytes(a.state()));
}

TEST_F(BackgroundSaveScenario, EveryRowCommandWritesWhatTheFullSerialisationWrites) {
    TrellyApp& a = start_slow(8);
    const auto settle_and_compare = [&](const char* what) {
        scheduler.advance(3 * WRITE_MS);
        EXPECT_EQ(state_file(), state_to_bytes(a.state())) << what;
    };
    ui.click_rows({2});
    a.move_selected_down();
    settle_and_compare("move");
    ui.click_rows({1});
    ui.text_answers.push_back("tab 0 row X");  // same length as the row it replaces: an edit in place
    a.edit_selected();
    settle_and_compare("edit");
    a.undo();
    settle_and_compare("undo");
    a.redo();
    settle_and_compare("redo");
    ui.click_rows({4});
    a.delete_selected();
    settle_and_compare("delete");
    ui.click_tab(3);
    settle_and_compare("tab");
    a.clear_items();
    settle_and_compare("clear");
    a.undo();
    settle_and_compare("undo clear");
}

TEST_F(BackgroundSaveScenario, FailingWriterReportsTheQuietSaveTextAndTheNextSaveRecovers) {
    TrellyApp& a = start_slow();
    writer.failing = "The disk is full (Relaydesk.dat)";
    ui.click_rows({5});
    a.move_selected_down();
    const std::string command_status = ui.status();
    EXPECT_FALSE(command_status.starts_with("Failed")) << command_status;
    scheduler.advance(WRITE_MS + HOTKEY_POLL_MS);
    EXPECT_EQ(ui.status(), "Failed to save tabs/items: The disk is full (Relaydesk.dat)");
    EXPECT_NE(saved_state().tabs[0].items, a.state().tabs[0].items);  // the file kept its old content

    writer.failing.reset();
    ui.click_rows({7});
    scheduler.advance(3 * WRITE_MS);
    EXPECT_EQ(state_file(), state_to_bytes(a.state()));
}

TEST_F(BackgroundSaveScenario, SettingsFailureNamesTheSettings) {
    TrellyApp& a = start_slow();
    writer.failing = "Access is denied (Relaydesk.ini)";
    a._set_switch(&AppSettings::chat_mode, true);
    scheduler.advance(WRITE_MS + HOTKEY_POLL_MS);
    EXPECT_EQ(ui.status(), "Failed to save settings: Access is denied (Relaydesk.ini)");
}

TEST_F(BackgroundSaveScenario, CloseWaitsForTheLastWrite) {
    TrellyApp& a = start_slow();
    ui.click_rows({5});  // a write starts
    ui.click_rows({7});  // and this one waits behind it
    a.settings_for_testing().chat_mode = true;
    a.close();
    EXPECT_TRUE(a.is_closed());
    EXPECT_GE(writer.waits, 1);
    EXPECT_EQ(saved_state().tabs[0].selected_index, 7u);
    EXPECT_EQ(state_file(), state_to_bytes(a.state()));
    EXPECT_NE(read("Relaydesk.ini").find("chat_mode = true"), std::string::npos) << read("Relaydesk.ini");
}

TEST_F(BackgroundSaveScenario, EndOfSessionSavesBeforeAgreeingAndClosesWhenItEnds) {
    TrellyApp& a = start_slow();
    ui.click_rows({9});
    a._on_query_end_session();
    EXPECT_EQ(saved_state().tabs[0].selected_index, 9u);  // on disk before the answer
    EXPECT_FALSE(a.is_closed());
    a._on_end_session(false);  // another program refused: carry on
    EXPECT_FALSE(a.is_closed());
    ui.click_rows({11});
    a._on_end_session(true);
    EXPECT_TRUE(a.is_closed());
    EXPECT_EQ(saved_state().tabs[0].selected_index, 11u);
}

TEST_F(BackgroundSaveScenario, UnreadableFileIsKeptAsideByTheWriterBeforeTheFirstSave) {
    write("Relaydesk.dat", "{ not json");
    app = std::make_unique<TrellyApp>(AppPorts{ui, desktop.ports(), scheduler, &writer}, paths());
    EXPECT_EQ(read("Relaydesk.dat"), "{ not json");  // nothing touched the disk yet
    scheduler.advance(WRITE_MS * 3);
    std::size_t kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("Relaydesk.dat.unreadable-")) {
            ++kept;
            EXPECT_EQ(files::read_file(entry.path()), "{ not json");
        }
    EXPECT_EQ(kept, 1u);
    EXPECT_EQ(state_file(), state_to_bytes(app->state()));
}

}  // namespace
}  // namespace relaydesk::sim
