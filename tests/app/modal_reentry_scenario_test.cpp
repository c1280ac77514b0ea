// Modal dialogs pump messages: hotkeys, the clipboard watch, timers and edits run while a
// question is open. These scenarios press and copy "inside" each dialog and check that nothing
// runs twice, nothing is lost, and a command finds its row again afterwards.
#include <algorithm>
#include <stdexcept>

#include <gtest/gtest-spi.h>

#include "app/modal_gate.hpp"
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;

// The send hotkey is Ctrl+Alt+V and the capture hotkey is Ctrl+Alt+C in these scenarios. OR-ing
// the two modifier flags gives the chord that press_hotkey has to match.
constexpr unsigned CTRL_ALT = MOD_CONTROL | MOD_ALT;
// This is the status shown when a send or capture arrives while a dialog holds the busy state.
// Tests search the status history for it because the command's own result later replaces it.
const std::string IN_PROGRESS = "A send is already in progress. Please wait for it to finish.";

class ModalReentry : public AppFixture {
protected:
    // Starts the app with the given rows and settings and opens an outside window as the send
    // target. It then gives the foreground back to the app's own window.
    TrellyApp& ready(Rows rows, const std::string& settings_text = "") {
        TrellyApp& a = start_with_rows(std::move(rows), {}, 0, settings_text);
        target = focus_new_window("Target");
        // The user is back in Relaydesk; the target stays the last outside window.
        desktop.foreground = desktop.own_window;
        // One tracker interval lets the window tracker observe both foreground changes before the
        // test acts.
        scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);
        return a;
    }
    // The event loop runs for a while (the dialog is open).
    void pump(std::int64_t ms = 1000) { scheduler.advance(ms); }
    // Searches every status shown so far, not just the current one. The busy message appears only
    // while the dialog is open.
    bool saw_status(const std::string& text) const {
        return std::find(ui.statuses.begin(), ui.statuses.end(), text) != ui.statuses.end();
    }
};

// The first press opens the danger question for "rm -rf /". The two presses inside it must be
// refused, so the test expects one question, one typed row, one logged send and a sent mark only
// on row 0.
TEST_F(ModalReentry, TheSendHotkeyPressedTwiceDuringTheDangerQuestionDeliversOnce) {
    TrellyApp& a = ready({"rm -rf /", "echo next"});
    // during_modal runs while the fake dialog is open, standing in for the messages a real modal
    // loop would pump.
    ui.during_modal = [&] {
        ASSERT_TRUE(desktop.press_hotkey(CTRL_ALT, 'V'));
        pump(100);
        ASSERT_TRUE(desktop.press_hotkey(CTRL_ALT, 'V'));
        pump(100);
    };
    ASSERT_TRUE(desktop.press_hotkey(CTRL_ALT, 'V'));
    // HOTKEY_POLL_MS lets the hotkey poll pick up the first press. The following second of pumping
    // lets the send finish after the question closes.
    pump(HOTKEY_POLL_MS);
    pump();

    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(typed(), "rm -rf /");
    EXPECT_EQ(a.session_logs().sends().size(), 1u);
    EXPECT_TRUE(saw_status(IN_PROGRESS));
    EXPECT_EQ(ui.status(), "Sent: rm -rf /");
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (std::vector<std::size_t>{0}));
    // If the busy state were not released, every later command would be refused with IN_PROGRESS.
    EXPECT_FALSE(a.busy());
}

// Every command that opens a modal dialog: a send and a capture hotkey pressed and a copy made
// while it is open neither deliver nor replace rows, and the watch takes the copy afterwards.
TEST_F(ModalReentry, EveryDialogHoldsOffHotkeysAndTheWatchCatchesUpAfterwards) {
    // Each case names a dialog and supplies a lambda that opens it. Its rows let a case start from
    // a dangerous, multi-line or overlong row when its dialog needs one.
    struct Case {
        const char* name;
        Rows rows;
        std::function<void(TrellyApp&, FakeUi&)> open;
    };
    // These ordinary rows trigger no danger, length or multi-line question.
    const Rows plain{"echo one", "echo two"};
    const Case cases[] = {
        {"danger question", {"rm -rf /", "echo two"}, [](TrellyApp& a, FakeUi&) { a.send_selected(); }},
        {"edit prompt", plain,
         [](TrellyApp& a, FakeUi& u) {
             // The answer is queued before the call so the fake's prompt has text to return.
             u.text_answers.push_back("echo edited");
             a.edit_selected();
         }},
        {"clear question", plain, [](TrellyApp& a, FakeUi&) { a.clear_items(); }},
        {"skip prefix prompt", plain,
         [](TrellyApp& a, FakeUi& u) {
             u.text_answers.push_back("#");
             a._change_skip_line_prefix();
         }},
        {"hotkey dialog", plain, [](TrellyApp& a, FakeUi&) { a._change_hotkey(Hotkey::capture); }},
        {"paste shortcut dialog", plain, [](TrellyApp& a, FakeUi&) { a.paste_shortcuts().add(); }},
        {"paste shortcut manager", plain, [](TrellyApp& a, FakeUi&) { a.paste_shortcuts().manage(); }},
        {"save dialog", plain,
         [](TrellyApp& a, FakeUi&) {
             // An empty send log entry is recorded first, so there is a send log to export when
             // the save dialog opens.
             a.session_logs().record_send(logs::SendLogEntry{}, false);
             a.export_send_log();
         }},
        {"long rows question", {std::string(2100, 'x'), "echo two"},
         [](TrellyApp& a, FakeUi& u) {
             // The question about the 2100-character row is answered no.
             u.yes_no_answer = false;
             a._start_continuous_send();
         }},
        {"too long error", {std::string(3000, 'x')},
         [](TrellyApp& a, FakeUi&) {
             // Lowering the limit to 1000 makes the single 3000-character row too long, which
             // opens the error box.
             a.settings_for_testing().continuous_send_max_chars = 1000;
             a._start_continuous_send();
         }},
        {"rename tab prompt", plain,
         [](TrellyApp&, FakeUi& u) {
             u.text_answers.push_back("Renamed");
             // Double-clicking tab 0 opens the rename prompt, which is answered with "Renamed".
             u.double_click_tab(0);
         }},
        {"save snippet prompt", plain,
         [](TrellyApp& a, FakeUi& u) {
             u.text_answers.push_back("Kept");
             a._save_current_tab_as_snippet();
         }},
        {"delete snippet question", plain,
         [](TrellyApp& a, FakeUi& u) {
             // Adds a snippet so the manager has an entry at index 0; pressing remove on it opens
             // the delete question.
             a.snippets_for_testing().push_back(Snippet{"Old", {"o"}});
             a._open_manage_snippets_dialog();
             u.snippet_manager_press(0, &SnippetManagerHandlers::remove);
         }},
        {"settings profile save dialog", plain, [](TrellyApp& a, FakeUi&) { a._save_settings_to_file(); }},
        {"settings profile open dialog", plain, [](TrellyApp& a, FakeUi&) { a._load_settings_from_file(); }},
        {"tab export dialog", plain, [](TrellyApp& a, FakeUi&) { a.export_current_tab(); }},
        {"tab import dialog", plain, [](TrellyApp& a, FakeUi&) { a.import_into_current_tab(); }},
        {"all tabs export dialog", plain, [](TrellyApp& a, FakeUi&) { a.export_all_tabs(); }},
        {"all tabs import dialog", plain, [](TrellyApp& a, FakeUi&) { a.import_all_tabs(); }},
        {"reset question", plain, [](TrellyApp& a, FakeUi&) { a.reset_all_tabs(); }},
        {"token estimate box", plain, [](TrellyApp& a, FakeUi&) { a.show_token_estimate(); }},
        {"delivery profile manager", plain, [](TrellyApp& a, FakeUi&) { a.manage_delivery_profiles(); }},
        {"multi-line question", {"echo one\necho two", "echo three"},
         [](TrellyApp& a, FakeUi&) {
             // This profile is set to ask before multi-line rows. Because the first row holds a
             // newline, sending it reaches that question.
             send::DeliveryProfile shell{.name = "Shell", .executable = "simedit.exe"};
             shell.ask_before_multiline = true;
             a.delivery_profiles_for_testing().push_back(shell);
             a.send_selected();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        // auto_capture_watch turns on the clipboard watch, which must catch up with the copy made
        // during the dialog.
        TrellyApp& a = ready(c.rows, "[behavior]\nauto_capture_watch = true\n");
        ASSERT_TRUE(a.settings().auto_capture_watch);
        bool ran = false;
        ui.during_modal = [&] {
            // The flag limits the presses and the copy to one dialog, so a command that opens a
            // second dialog adds no second copy.
            if (ran) return;  // only the first dialog
            ran = true;
            EXPECT_TRUE(a.busy());
            // The target is given selected text so the capture hotkey would have something to
            // take. A missing "captured" row then shows the press was held, not that it found
            // nothing.
            desktop.window(target).selection = "captured";
            ASSERT_TRUE(desktop.press_hotkey(CTRL_ALT, 'V'));
            ASSERT_TRUE(desktop.press_hotkey(CTRL_ALT, 'C'));
            desktop.user_copies("copied during the dialog");
            // Two seconds give the hotkey poll and the clipboard watch time to act if they were
            // not being held off.
            pump(2000);
            EXPECT_EQ(typed(), "");
            EXPECT_TRUE(saw_status(IN_PROGRESS));
            const Rows rows = saved_state().tabs[0].items;
            EXPECT_EQ(std::count(rows.begin(), rows.end(), "copied during the dialog"), 0);
            EXPECT_EQ(std::count(rows.begin(), rows.end(), "captured"), 0);
        };
        c.open(a, ui);
        EXPECT_TRUE(ran);
        // After the command returns, busy must be clear.
        EXPECT_FALSE(a.busy());
        // One more second lets the watch take the dialog-time copy exactly once. "captured" stays
        // absent because the capture press was refused, not queued.
        pump(1000);
        const Rows rows = saved_state().tabs[0].items;
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "copied during the dialog"), 1) << testing::PrintToString(rows);
        EXPECT_EQ(std::count(rows.begin(), rows.end(), "captured"), 0);
    }
}

// The port's questions cannot be reached except through the gate, which holds the busy state.
template <class Port>
concept asks_directly = requires(Port& port, const std::string& text, const SaveFileRequest& request) {
    // Matches any Port on which both question calls compile directly.
    port.ask_yes_no(text, text);
    port.ask_save_path(request);
};
// Ui and DialogUi must not offer the questions; only ModalGate does, so any question goes through
// the gate that holds the busy state.
static_assert(!asks_directly<Ui>);
static_assert(!asks_directly<DialogUi>);
static_assert(asks_directly<ModalGate>);

// The fake reports a question asked while app_busy returns false through fail, which here adds a
// non-fatal gtest failure mentioning "not busy".
TEST(ModalGateCheck, TheFakeFailsAScenarioThatAsksWhileTheApplicationIsNotBusy) {
    FakeUi ui;
    bool busy = false;
    ui.app_busy = [&busy] { return busy; };
    ui.fail = [](const std::string& why) { ADD_FAILURE() << why; };
    EXPECT_NONFATAL_FAILURE(ui.ask_yes_no("Title", "Question?"), "not busy");
    EXPECT_NONFATAL_FAILURE(ui.ask_open_path({}), "not busy");
    busy = true;
    ui.ask_yes_no("Title", "Question?");  // no failure
    // All three calls are counted, including the two refused ones, so the fake still carries out a
    // question it reports.
    EXPECT_EQ(ui.modal_calls, 3);
}

// The edit prompt writes to the row it asked about, wherever that row is after the dialog.
TEST_F(ModalReentry, TheEditPromptFindsItsRowAgainOrReportsItGone) {
    // Each case changes the rows while the edit prompt for "b" is open. expected is the tab
    // afterwards and status is the final status line.
    struct Case {
        const char* name;
        std::function<void(TrellyApp&, FakeUi&)> meanwhile;
        Rows expected;
        std::string status;
    };
    const Case cases[] = {
        {"nothing changed", [](TrellyApp&, FakeUi&) {}, {"a", "B", "c"}, "Edited: B"},
        {"a row above removed",
         [](TrellyApp& a, FakeUi& u) {
             // Deleting "a" moves "b" from index 1 to 0, and the edit still lands on it.
             u.selection = {0};
             a.delete_selected();
         },
         {"B", "c"}, "Edited: B"},
        {"rows inserted above",
         [](TrellyApp& a, FakeUi&) {
             // The snapshot keeps the undo history consistent. Inserting two rows moves "b" from
             // index 1 to 3.
             a._push_undo_snapshot();
             a.state_for_testing().items().insert(a.state_for_testing().items().begin(), {"x", "y"});
         },
         {"x", "y", "a", "B", "c"}, "Edited: B"},
        {"the row itself removed",
         [](TrellyApp& a, FakeUi& u) {
             u.selection = {1};
             a.delete_selected();
         },
         {"a", "c"}, "The row was changed or removed while the dialog was open, so nothing was done."},
        {"undone to before the row existed",
         [](TrellyApp& a, FakeUi&) { a.undo(); },
         {"a", "c"}, "The row was changed or removed while the dialog was open, so nothing was done."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        // The rows start as {"a", "c"}, and "b" is inserted at index 1 after a snapshot, so one
        // undo returns to {"a", "c"}.
        TrellyApp& a = ready({"a", "c"});
        // An undoable insert of "b" first, so undo can take the edited row away.
        a._push_undo_snapshot();
        a.state_for_testing().items().insert(a.state_for_testing().items().begin() + 1, "b");
        // Reloads the listbox so that selection index 1 refers to the inserted "b".
        a._load_items_into_listbox();
        ui.selection = {1};
        ui.text_answers.push_back("B");
        ui.during_modal = [&] { c.meanwhile(a, ui); };
        a.edit_selected();
        EXPECT_EQ(active_tab(a).items, c.expected);
        EXPECT_EQ(ui.status(), c.status);
    }
}

// The row the danger question is about is deleted inside it, so send_selected returns false with
// nothing typed, logged or marked.
TEST_F(ModalReentry, ADangerousRowRemovedDuringTheQuestionIsNotSent) {
    TrellyApp& a = ready({"rm -rf /", "echo two"});
    ui.during_modal = [&] {
        ui.selection = {0};
        a.delete_selected();
    };
    EXPECT_FALSE(a.send_selected());
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(ui.status(), "The row was changed or removed while the dialog was open, so nothing was done.");
    EXPECT_TRUE(a.session_logs().sends().empty());
    EXPECT_TRUE(saved_state().tabs[0].sent_indices.empty());
}

// Inserting a row above moves "rm -rf /" to index 1. The row is still delivered and the sent mark
// follows it to index 1.
TEST_F(ModalReentry, ARowInsertedAboveDuringTheQuestionLeavesTheSentMarkOnTheDeliveredRow) {
    TrellyApp& a = ready({"rm -rf /", "echo two"});
    ui.during_modal = [&] {
        a._push_undo_snapshot();
        a.state_for_testing().items().insert(a.state_for_testing().items().begin(), "new first");
    };
    EXPECT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "rm -rf /");
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (std::vector<std::size_t>{1}));
}

// Delete pressed inside the edit prompt is refused, and undo is disabled while the prompt is open.
// Afterwards only the edit has happened and undo is enabled again.
TEST_F(ModalReentry, KeysAndMenuEntriesWaitForTheOpenDialog) {
    TrellyApp& a = ready({"a", "b"});
    std::vector<std::string> inside;
    ui.during_modal = [&] {
        ui.press(Command::delete_selected);
        inside.push_back(ui.status());
        EXPECT_FALSE(ui.handlers.command_enabled(Command::undo));
    };
    ui.text_answers.push_back("A");
    a.edit_selected();
    EXPECT_EQ(inside, (std::vector<std::string>{"Please answer the open dialog first."}));
    EXPECT_EQ(active_tab(a).items, (Rows{"A", "b"}));
    EXPECT_TRUE(ui.handlers.command_enabled(Command::undo));
}

// The continuous send types the first row at once, then waits 500 ms between rows. Inside the
// question only its button stays enabled, so Stop works while a new start is refused.
TEST_F(ModalReentry, StoppingAContinuousSendRunsInsideAQuestionWhileOtherCommandsWait) {
    TrellyApp& a = ready({"echo one", "echo two", "echo three"}, "[behavior]\ncontinuous_send_interval_ms = 500\n");
    ui.press(Command::continuous_send);
    ASSERT_EQ(typed(), "echo one");
    std::vector<std::string> inside;
    ui.during_modal = [&] {
        EXPECT_TRUE(ui.handlers.command_enabled(Command::continuous_send));
        EXPECT_FALSE(ui.handlers.command_enabled(Command::clear_items));
        ui.press(Command::clear_items);  // held
        inside.push_back(ui.status());
        ui.press(Command::continuous_send);  // Stop runs
        inside.push_back(ui.status());
        EXPECT_FALSE(a.continuous_sending());
        ui.press(Command::continuous_send);  // a new start would send inside the question: held
        inside.push_back(ui.status());
        EXPECT_FALSE(a.continuous_sending());
        pump(3000);
    };
    a._change_skip_line_prefix();  // cancelled
    EXPECT_EQ(inside, (std::vector<std::string>{"Please answer the open dialog first.", "Continuous send stopped.",
                                                "Please answer the open dialog first."}));
    pump(3000);
    // Three more seconds type nothing, the held clear never ran, and the button shows its start
    // label again.
    EXPECT_EQ(typed(), "echo one");
    EXPECT_EQ(active_tab(a).items, (Rows{"echo one", "echo two", "echo three"}));
    EXPECT_EQ(ui.widget_text[Widget::continuous_send], "Continuous Send");
}

// An open dialog only pauses the continuous send: nothing is typed inside it and the send keeps
// running. Within 3 s after the dialog the remaining two rows follow.
TEST_F(ModalReentry, ContinuousSendWaitsForAnOpenDialogInsteadOfStopping) {
    TrellyApp& a = ready({"echo one", "echo two", "echo three"}, "[behavior]\ncontinuous_send_interval_ms = 500\n");
    a._start_continuous_send();
    ASSERT_EQ(typed(), "echo one");
    ui.during_modal = [&] {
        pump(3000);
        EXPECT_EQ(typed(), "echo one");
        EXPECT_TRUE(a.continuous_sending());
    };
    a._change_skip_line_prefix();  // cancelled
    pump(3000);
    EXPECT_EQ(typed(), "echo oneecho twoecho three");
}

// An exception escaping a dialog is caught at the command boundary. Its message goes to the status
// line and busy is released.
TEST_F(ModalReentry, AFailingCommandEndsOnTheStatusLineAndReleasesTheBusyState) {
    TrellyApp& a = ready({"a", "b"});
    ui.during_modal = [] { throw std::runtime_error("dialog broke"); };
    ui.press(Command::edit_selected);
    EXPECT_EQ(ui.status(), "The command failed: dialog broke");
    EXPECT_FALSE(a.busy());

    // The same boundary guards menu entries.
    ui.during_modal = [] { throw 42; };
    // Finds the id of the item menu's send entry. It stays 0 if the entry is absent, and then the
    // ASSERT on choose_menu_entry stops the test.
    const int send_id = [&] {
        for (const MenuEntry& e : ui.context_menus[ContextMenu::item])
            if (e.label_key == "menu_item_send") return e.id;
        return 0;
    }();
    a._show_item_context_menu(0, 0, 0);
    // Making row 0 dangerous means the menu send opens the danger question, where the hook throws.
    a.state_for_testing().items()[0] = "rm -rf /";
    ASSERT_TRUE(ui.choose_menu_entry(send_id));
    EXPECT_EQ(ui.status(), "The command failed: unknown error");
    EXPECT_FALSE(a.busy());
    // The sending state is cleared as well as busy.
    EXPECT_FALSE(a.sending());

    // Nothing stays stuck: the next command runs.
    ui.during_modal = nullptr;
    // With no hook, the danger question returns the fake's default answer and the row goes out.
    // This shows no busy or sending state was left behind.
    EXPECT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "rm -rf /");
}

}  // namespace
}  // namespace relaydesk::sim
