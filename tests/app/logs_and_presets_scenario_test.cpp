// The send log and prompt/response log exports, and the paste-shortcut presets.
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;

class Logs : public AppFixture {};
class Presets : public AppFixture {};

TEST_F(Logs, TheSendLogExportIsCsvWithCrLfAndTheFormulaGuard) {
    TrellyApp& a = start_with_rows({"=SUM(A1)", "say \"hi\",\nthen go"});
    focus_new_window("Sheet");
    a.export_send_log();
    EXPECT_EQ(ui.status(), "Nothing has been sent yet this session.");
    EXPECT_TRUE(ui.save_requests.empty());
    ASSERT_TRUE(a.send_selected());
    ASSERT_TRUE(a.send_selected());

    ui.save_answer = dir / "log.csv";
    a.export_send_log();
    ASSERT_EQ(ui.save_requests.size(), 1u);
    EXPECT_EQ(ui.save_requests[0].initial_name, "Relaydesk_send_log.csv");
    EXPECT_EQ(ui.save_requests[0].default_extension, ".csv");
    EXPECT_EQ(ui.save_requests[0].file_types,
              (std::vector<std::pair<std::string, std::string>>{{"CSV files", "*.csv"}, {"All files", "*.*"}}));
    EXPECT_EQ(ui.status(), "Exported 2 send log entry(ies).");
    EXPECT_EQ(read("log.csv"),
              "timestamp,tab,item_index,text,method\r\n"
              "2026-12-16T09:00:00,TAB_1,0,'=SUM(A1),paste\r\n"
              "2026-12-16T09:00:00,TAB_1,1,\"say \"\"hi\"\",\r\nthen go\",paste\r\n");
}

TEST_F(Logs, CancelAndAFailedWriteLeaveTheLogAndReport) {
    TrellyApp& a = start_with_rows({"x"});
    focus_new_window("T");
    ASSERT_TRUE(a.send_selected());
    const auto statuses = ui.statuses.size();
    a.export_send_log();  // Cancel
    EXPECT_EQ(ui.statuses.size(), statuses);
    ui.save_answer = dir;  // a folder cannot be replaced by a file
    a.export_send_log();
    EXPECT_EQ(ui.status().rfind("Failed to export: ", 0), 0u) << ui.status();
    EXPECT_EQ(a.session_logs().sends().size(), 1u);
}

TEST_F(Logs, PairsAreRecordedExportedAndCleared) {
    TrellyApp& a = start_with_rows({"prompt one"});
    a.settings_for_testing().pair_log_enabled = true;
    const WindowHandle chat = focus_new_window("Chat");
    a.export_pair_log();
    EXPECT_EQ(ui.status(), "No prompt/response pairs recorded yet this session.");
    ASSERT_TRUE(a.send_selected());
    desktop.window(chat).selection = "answer\n```\ncode\n```";
    a.capture_active_selection();
    a.capture_active_selection();  // a second capture without a send records nothing
    ASSERT_EQ(a.session_logs().pairs().size(), 1u);

    ui.save_answer = dir / "pairs.md";
    a.export_pair_log();
    EXPECT_EQ(ui.status(), "Exported 1 prompt/response pair(s).");
    EXPECT_EQ(read("pairs.md"),
              "# Relaydesk Prompt/Response Log\r\n\r\n## 1. 2026-12-16T09:00:00\r\n\r\n**Prompt:**\r\n\r\n```\r\n"
              "prompt one\r\n```\r\n\r\n**Response:**\r\n\r\n````\r\nanswer\r\n```\r\ncode\r\n```\r\n````\r\n");
    a._clear_pair_log();
    EXPECT_EQ(ui.status(), "Cleared 1 prompt/response pair(s) from memory.");
    EXPECT_TRUE(a.session_logs().pairs().empty());
}

TEST_F(Logs, ClearingMaskedSecretsReportsTheCount) {
    TrellyApp& a = start();
    a.secret_masker_for_testing().mask("ghp_abcdefghijklmnopqrstuvwxyz0123456789");
    a._clear_secret_mapping();
    EXPECT_EQ(ui.status(), "Cleared 1 masked secret(s) from memory.");
    a._clear_secret_mapping();
    EXPECT_EQ(ui.status(), "Cleared 0 masked secret(s) from memory.");
}

TEST_F(Presets, AddingAppendsSelectsAndADuplicateOnlySelects) {
    TrellyApp& a = start();
    ui.combo_presses.push_back({"Ctrl+Shift+V"});
    a.paste_shortcuts().add();
    EXPECT_EQ(a.settings().paste_shortcut_presets, (Rows{"Ctrl+V", "Alt+V", "Ctrl+Shift+V"}));
    EXPECT_EQ(a.settings().paste_shortcut, "Ctrl+Shift+V");
    EXPECT_EQ(ui.paste_current, "Ctrl+Shift+V");
    EXPECT_EQ(ui.paste_presets.back(), "Ctrl+Shift+V");
    EXPECT_EQ(ui.status(), "Registered new paste shortcut: Ctrl+Shift+V");
    EXPECT_EQ(ui.key_combo_dialogs.back().title, "Add Paste Shortcut");
    ui.combo_presses.push_back({"Alt+V"});
    a.paste_shortcuts().add();
    EXPECT_EQ(a.settings().paste_shortcut_presets.size(), 3u);
    EXPECT_EQ(ui.status(), "Paste shortcut set to: Alt+V");
    EXPECT_NE(read("Relaydesk.ini").find("Ctrl+Shift+V"), std::string::npos);
}

TEST_F(Presets, TheManagerProtectsBuiltInsEditsAndDeletes) {
    TrellyApp& a = start();
    a.paste_shortcuts().load({"Ctrl+V", "Alt+V", "Shift+Insert", "Ctrl+Shift+V"}, "Shift+Insert");
    ui.combo_presses = {{"Ctrl+V"}, {"Ctrl+Alt+P"}};
    ui.manage_actions = {{"edit", "Ctrl+V"}, {"delete", "Alt+V"}, {"edit", "Shift+Insert"},
                         {"edit", "Shift+Insert"}, {"delete", "Ctrl+Alt+P"}};
    a.paste_shortcuts().manage();
    EXPECT_EQ(ui.manage_texts.default_tag, "(default, fixed)");
    ASSERT_GE(ui.manage_rows_seen.size(), 1u);
    EXPECT_TRUE(ui.manage_rows_seen[0][0].builtin);
    EXPECT_FALSE(ui.manage_rows_seen[0][2].builtin);
    // Built-ins untouched; the edit to a duplicate was refused, then the second edit applied and
    // followed the current choice; deleting the current one falls back to Ctrl+V.
    EXPECT_EQ(a.settings().paste_shortcut_presets, (Rows{"Ctrl+V", "Alt+V", "Ctrl+Shift+V"}));
    EXPECT_EQ(a.settings().paste_shortcut, "Ctrl+V");
    EXPECT_EQ(ui.paste_current, "Ctrl+V");
    EXPECT_EQ(ui.status(), "Deleted paste shortcut: Ctrl+Alt+P");
    EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(),
                        "That combo is already registered as another shortcut: Ctrl+V"),
              ui.statuses.end());
    EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(), "Updated paste shortcut: Shift+Insert → Ctrl+Alt+P"),
              ui.statuses.end());
    EXPECT_EQ(ui.manage_rows_seen.back().size(), 3u);
}

}  // namespace
}  // namespace relaydesk::sim
