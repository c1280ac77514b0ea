// The menu bar and the context menus: their structure, the preferences their check and radio
// entries store, the entries that follow the program's state, and About.
#include <functional>

#include "core/i18n/translator.hpp"
#include "core/settings/settings_file.hpp"
#include "core/state/state_file.hpp"
#include "sim/app_fixture.hpp"
#include "sim/menu_text.hpp"

namespace relaydesk::sim {
namespace {

using Lines = std::vector<std::string>;
using Path = std::vector<std::string>;

class MenuScenario : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        set_program_dir(dir);  // no language files: English only
    }
    TrellyApp& start_with_rows(std::vector<std::string> rows) {
        AppState s;
        s.tabs[0].items = std::move(rows);
        write("Relaydesk.dat", state_to_bytes(s));
        return start();
    }
    MenuEntry& at(const Path& path) {
        MenuEntry* e = ui.menu_entry_at(path);
        if (e == nullptr) throw std::runtime_error("no menu entry at " + ::testing::PrintToString(path));
        return *e;
    }
    Lines lines_at(const Path& path) { return menu_lines(at(path).children); }
    bool choose(const Path& path) { return ui.choose_menu_entry(at(path).id); }
    AppSettings saved() const { return load_settings(dir / "Relaydesk.ini", [] { return std::string("en"); }); }
};

TEST_F(MenuScenario, TheMenuBarHoldsEveryEntryInOrder) {
    start();
    EXPECT_EQ(menu_lines(ui.menu_bar), (Lines{">File", ">Edit", ">Settings", ">Help"}));
    const std::vector<std::pair<Path, Lines>> expected = {
        {{"File"},
         {"cmd:Export this tab to a text file...", "cmd:Import a text file into this tab...", "-",
          "cmd:Export all tabs...", "cmd:Import all tabs...", "-",
          "cmd:Reset all tabs...", "-",
          "cmd:Export send log...", "cmd:Export prompt/response log...", "-", ">Snippets"}},
        {{"Edit"},
         {"cmd:Undo\tCtrl+Z (disabled)", "cmd:Redo\tCtrl+Y (disabled)", "-", "cmd:Find...\tCtrl+F",
          "cmd:Find & Replace...\tCtrl+H", "cmd:Edit tab as text...\tCtrl+E", "-",
          "cmd:Move tab left\tCtrl+Alt+Left", "cmd:Move tab right\tCtrl+Alt+Right", "-",
          "cmd:Fill template variables..."}},
        {{"Settings"},
         {">General", ">Window and tray", ">Sending", ">AutoSend", ">Hotkeys", ">Settings files", "-",
          "cmd:Check for updates (disabled)"}},
        {{"Settings", "General"},
         {">Language", "cmd:Start with Windows", "chk:Auto-capture clipboard changes", ">Capture cleanup",
          "chk*:Warn before sending dangerous commands", "chk:Mask secrets before sending",
          "cmd:Clear masked secrets now", "chk:Record prompt/response pairs", "cmd:Clear prompt/response log now",
          "chk*:Check for updates automatically", "chk*:Edge dock"}},
        {{"Settings", "General", "Language"}, {"rad*:English"}},
        {{"Settings", "General", "Capture cleanup"},
         {"chk:Mark non-code text as skip (don't discard)", "chk:Strip list markers (1. / - / *)",
          "chk:Strip prompt symbols ($ / >)", "chk:Split multiple code blocks into separate items",
          "chk:Validate and format JSON"}},
        {{"Settings", "Window and tray"},
         {"chk:Minimize to tray", "chk:Minimize to tray on close (\xC3\x97)", "cmd:Minimize to tray", "-", ">Theme"}},
        {{"Settings", "Window and tray", "Theme"}, {"rad*:Follow Windows", "rad:Light", "rad:Dark"}},
        {{"Settings", "Sending"},
         {">Send method", "chk:Chat mode (send newlines as Shift+Enter, for keystroke typing)",
          ">Paste shortcut (sent to target app)", ">Item delimiter", ">AUTO ENTER key",
          ">AUTO ENTER delay (increase if it's sent to the wrong place or dropped)",
          ">Clean up text on send (this tab)", "cmd:Delivery profiles..."}},
        {{"Settings", "Sending", "Send method"},
         {"rad*:Clipboard paste (fast, recommended)", "rad:Keystroke typing (fallback if paste is blocked)"}},
        {{"Settings", "Sending", "Paste shortcut (sent to target app)"},
         {"rad*:Ctrl+V", "rad:Alt+V", "-", "cmd:Add new shortcut...", "cmd:Edit/Delete shortcuts..."}},
        {{"Settings", "Sending", "Item delimiter"},
         {"rad*:Newline (Enter)", "rad:Comma (,)", "rad:Tab", "rad:Semicolon (;)"}},
        {{"Settings", "Sending", "AUTO ENTER key"}, {"rad*:Enter", "rad:Tab"}},
        {{"Settings", "Sending", "AUTO ENTER delay (increase if it's sent to the wrong place or dropped)"},
         {"rad:0s", "rad:0.1s", "rad:0.2s", "rad*:0.3s", "rad:0.5s", "rad:1s"}},
        {{"Settings", "AutoSend"},
         {">Continuous send interval", ">AutoSend maximum characters per row", "cmd:Skip-line prefix: !",
          "chk:After send, advance past skipped rows"}},
        {{"Settings", "AutoSend", "Continuous send interval"}, {"rad:0.5s", "rad*:1s", "rad:2s", "rad:3s"}},
        {{"Settings", "AutoSend", "AutoSend maximum characters per row"},
         {"rad:1,000 characters", "rad:2,000 characters", "rad*:5,000 characters", "rad:10,000 characters",
          "rad:50,000 characters", "rad:100,000 characters"}},
        {{"Settings", "Hotkeys"},
         {"cmd:Capture hotkey (global): Ctrl+Alt+C", "cmd:Send hotkey (global): Ctrl+Alt+V"}},
        {{"Settings", "Settings files"}, {"cmd:Save Settings to File...", "cmd:Load Settings from File..."}},
        {{"Help"}, {"cmd:About Relaydesk"}},
    };
    for (const auto& [path, lines] : expected) EXPECT_EQ(lines_at(path), lines) << ::testing::PrintToString(path);

    EXPECT_EQ(menu_lines(ui.context_menus[ContextMenu::item]),
              (Lines{"cmd:Send", "cmd:Broadcast Send...", "cmd:Edit", "cmd:Mark as unsent", "cmd:Token estimate...",
                     "-", "cmd:Move up", "cmd:Move down", "-", "cmd:Paste clipboard text below",
                     "cmd:Edit tab as text...", "-", "cmd:Delete"}));
    EXPECT_EQ(menu_lines(ui.context_menus[ContextMenu::tab]),
              (Lines{"cmd:Rename tab...", "-", "cmd:Move tab left", "cmd:Move tab right"}));

    // Ids are unique across every menu, so one handler serves them all.
    std::set<int> ids;
    std::size_t count = 0;
    const std::function<void(const Menu&)> collect = [&](const Menu& menu) {
        for (const MenuEntry& e : menu) {
            ids.insert(e.id), ++count;
            collect(e.children);
        }
    };
    collect(ui.menu_bar);
    for (const auto& [which, menu] : ui.context_menus) collect(menu);
    EXPECT_EQ(ids.size(), count);
}

TEST_F(MenuScenario, StoredValuesAreCheckedAndAPresetOutsideTheListChecksNothing) {
    write("Relaydesk.ini",
          "[typing]\nmethod = typing\nchat_mode = true\n[limits]\nitem_delimiter = tab\n"
          "[behavior]\npost_send_key_delay_ms = 250\n");
    TrellyApp& a = start();
    ASSERT_EQ(a.settings().post_send_key_delay_ms, 250) << read("Relaydesk.ini");
    EXPECT_EQ(lines_at({"Settings", "Sending", "AUTO ENTER delay (increase if it's sent to the wrong place or dropped)"}),
              (Lines{"rad:0s", "rad:0.1s", "rad:0.2s", "rad:0.3s", "rad:0.5s", "rad:1s"}));
    EXPECT_EQ(menu_line(at({"Settings", "Sending", "Chat mode (send newlines as Shift+Enter, for keystroke typing)"})),
              "chk*:Chat mode (send newlines as Shift+Enter, for keystroke typing)");
    EXPECT_EQ(lines_at({"Settings", "Sending", "Item delimiter"}),
              (Lines{"rad:Newline (Enter)", "rad:Comma (,)", "rad*:Tab", "rad:Semicolon (;)"}));
    EXPECT_EQ(lines_at({"Settings", "Sending", "Send method"}),
              (Lines{"rad:Clipboard paste (fast, recommended)", "rad*:Keystroke typing (fallback if paste is blocked)"}));
}

TEST_F(MenuScenario, CheckEntriesFlipTheirValueStoreItAndSaveQuietly) {
    TrellyApp& a = start();
    struct Case {
        Path path;
        std::function<bool(const AppSettings&)> field;
    };
    const std::vector<Case> cases = {
        {{"Settings", "General", "Auto-capture clipboard changes"}, [](auto& s) { return s.auto_capture_watch; }},
        {{"Settings", "General", "Capture cleanup", "Mark non-code text as skip (don't discard)"},
         [](auto& s) { return s.cleanup_fences; }},
        {{"Settings", "General", "Capture cleanup", "Strip list markers (1. / - / *)"},
         [](auto& s) { return s.cleanup_list_markers; }},
        {{"Settings", "General", "Capture cleanup", "Strip prompt symbols ($ / >)"},
         [](auto& s) { return s.cleanup_prompt_symbols; }},
        {{"Settings", "General", "Capture cleanup", "Split multiple code blocks into separate items"},
         [](auto& s) { return s.cleanup_fences_as_items; }},
        {{"Settings", "General", "Capture cleanup", "Validate and format JSON"},
         [](auto& s) { return s.cleanup_validate_json; }},
        {{"Settings", "General", "Warn before sending dangerous commands"},
         [](auto& s) { return s.danger_check_enabled; }},
        {{"Settings", "General", "Mask secrets before sending"}, [](auto& s) { return s.secret_masking_enabled; }},
        {{"Settings", "General", "Record prompt/response pairs"}, [](auto& s) { return s.pair_log_enabled; }},
        {{"Settings", "General", "Check for updates automatically"}, [](auto& s) { return s.update_check_enabled; }},
        {{"Settings", "Window and tray", "Minimize to tray on close (\xC3\x97)"},
         [](auto& s) { return s.close_to_tray; }},
        {{"Settings", "Sending", "Chat mode (send newlines as Shift+Enter, for keystroke typing)"},
         [](auto& s) { return s.chat_mode; }},
        {{"Settings", "AutoSend", "After send, advance past skipped rows"},
         [](auto& s) { return s.advance_past_skipped_lines; }},
    };
    for (const Case& c : cases) {
        const bool before = c.field(a.settings());
        for (const bool expected : {!before, before}) {
            ASSERT_TRUE(choose(c.path)) << ::testing::PrintToString(c.path);
            EXPECT_EQ(c.field(a.settings()), expected) << ::testing::PrintToString(c.path);
            EXPECT_EQ(c.field(saved()), expected) << ::testing::PrintToString(c.path);
            EXPECT_EQ(at(c.path).checked, expected) << ::testing::PrintToString(c.path);
        }
    }
    // The two "Minimize to tray" entries share a label: the first is the setting, the second a command.
    MenuEntry& setting = at({"Settings", "Window and tray"}).children[0];
    ASSERT_TRUE(ui.choose_menu_entry(setting.id));
    EXPECT_TRUE(a.settings().minimize_to_tray && saved().minimize_to_tray && setting.checked);
    ASSERT_TRUE(ui.choose_menu_entry(at({"Settings", "Window and tray"}).children[2].id));
    EXPECT_TRUE(ui.withdrawn);
    EXPECT_EQ(ui.status(), "Minimized to tray.");
}

TEST_F(MenuScenario, TurningTheClipboardWatchOnTakesTheCurrentClipboardAsItsBaseline) {
    TrellyApp& a = start();
    desktop.user_copies("copied while the watch was off");
    const std::uint32_t now = desktop.clipboard_sequence_number();
    ASSERT_NE(a.clipboard_watch_baseline_seq(), now);
    ASSERT_TRUE(choose({"Settings", "General", "Auto-capture clipboard changes"}));
    EXPECT_EQ(a.clipboard_watch_baseline_seq(), now);
    desktop.user_copies("another");
    ASSERT_TRUE(choose({"Settings", "General", "Auto-capture clipboard changes"}));  // off: baseline kept
    EXPECT_EQ(a.clipboard_watch_baseline_seq(), now);
}

TEST_F(MenuScenario, RadioEntriesStoreTheirValueAndMoveTheMark) {
    TrellyApp& a = start();
    const Path delay = {"Settings", "Sending", "AUTO ENTER delay (increase if it's sent to the wrong place or dropped)"};
    const Path interval{"Settings", "AutoSend", "Continuous send interval"};
    const Path chars{"Settings", "AutoSend", "AutoSend maximum characters per row"};
    const auto with = [](Path p, std::string last) {
        p.push_back(std::move(last));
        return p;
    };
    struct Case {
        Path path;
        std::function<std::string(const AppSettings&)> field;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{"Settings", "Sending", "Send method", "Keystroke typing (fallback if paste is blocked)"},
         [](auto& s) { return std::string(send_method_name(s.send_method)); }, "typing"},
        {{"Settings", "Sending", "Item delimiter", "Semicolon (;)"}, [](auto& s) { return s.item_delimiter; },
         "semicolon"},
        {{"Settings", "Sending", "AUTO ENTER key", "Tab"}, [](auto& s) { return s.post_send_key; }, "tab"},
        {with(delay, "0.1s"), [](auto& s) { return std::to_string(s.post_send_key_delay_ms); }, "100"},
        {with(delay, "0s"), [](auto& s) { return std::to_string(s.post_send_key_delay_ms); }, "0"},
        {with(interval, "0.5s"), [](auto& s) { return std::to_string(s.continuous_send_interval_ms); }, "500"},
        {with(chars, "100,000 characters"), [](auto& s) { return std::to_string(s.continuous_send_max_chars); },
         "100000"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(choose(c.path)) << ::testing::PrintToString(c.path);
        EXPECT_EQ(c.field(a.settings()), c.expected);
        EXPECT_EQ(c.field(saved()), c.expected);
        Path group = c.path;
        group.pop_back();
        int checked = 0;
        for (const MenuEntry& e : at(group).children) checked += e.checked ? 1 : 0;
        EXPECT_EQ(checked, 1) << ::testing::PrintToString(group);
        EXPECT_TRUE(at(c.path).checked);
    }
}

TEST_F(MenuScenario, PasteShortcutRadiosAndTheToolbarComboShowTheSameChoice) {
    TrellyApp& a = start();
    const Path menu{"Settings", "Sending", "Paste shortcut (sent to target app)"};
    ASSERT_TRUE(choose({menu[0], menu[1], menu[2], "Alt+V"}));
    EXPECT_EQ(a.settings().paste_shortcut, "Alt+V");
    EXPECT_EQ(saved().paste_shortcut, "Alt+V");
    EXPECT_EQ(ui.paste_current, "Alt+V");
    EXPECT_EQ(ui.status(), "Paste shortcut set to: Alt+V");

    // Chosen in the combo box: the menu follows.
    ui.handlers.paste_shortcut_chosen("Ctrl+V");
    EXPECT_EQ(lines_at(menu), (Lines{"rad*:Ctrl+V", "rad:Alt+V", "-", "cmd:Add new shortcut...",
                                     "cmd:Edit/Delete shortcuts..."}));

    // A changed preset list refills the submenu and the combo box.
    a.paste_shortcuts().load({"Ctrl+V", "Alt+V", "Ctrl+Shift+V"}, "Ctrl+V");
    a._build_paste_shortcut_menu();
    EXPECT_EQ(lines_at(menu), (Lines{"rad*:Ctrl+V", "rad:Alt+V", "rad:Ctrl+Shift+V", "-", "cmd:Add new shortcut...",
                                     "cmd:Edit/Delete shortcuts..."}));
    EXPECT_EQ(ui.paste_presets, (Lines{"Ctrl+V", "Alt+V", "Ctrl+Shift+V"}));
    ASSERT_TRUE(choose({menu[0], menu[1], menu[2], "Ctrl+Shift+V"}));
    EXPECT_EQ(saved().paste_shortcut, "Ctrl+Shift+V");

    // Windows reports a chosen id in 16 bits: refilling a submenu again and again reuses its ids.
    for (int i = 0; i < 20000; ++i) a._build_paste_shortcut_menu();
    for (const MenuEntry& e : at(menu).children) EXPECT_LT(e.id, 65536);
}

TEST_F(MenuScenario, UndoAndRedoFollowTheHistoryOfTheActiveTab) {
    TrellyApp& a = start_with_rows({"a", "b"});
    const auto undo = [&] { return at({"Edit", "Undo"}).enabled; };
    const auto redo = [&] { return at({"Edit", "Redo"}).enabled; };
    EXPECT_FALSE(undo() || redo());
    EXPECT_FALSE(choose({"Edit", "Undo"}));  // a disabled entry cannot be chosen

    ui.click_rows({0});
    a.delete_selected();
    EXPECT_TRUE(undo());
    EXPECT_FALSE(redo());

    ASSERT_TRUE(choose({"Edit", "Undo"}));
    EXPECT_EQ(active_tab(a).items, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(undo());
    EXPECT_TRUE(redo());

    ui.click_tab(1);  // a tab without history
    EXPECT_FALSE(undo() || redo());
    ui.click_tab(0);
    EXPECT_TRUE(redo());
    ASSERT_TRUE(choose({"Edit", "Redo"}));
    EXPECT_EQ(active_tab(a).items, (std::vector<std::string>{"b"}));
    EXPECT_TRUE(undo());
    EXPECT_FALSE(redo());
}

TEST_F(MenuScenario, EntriesWithValuesAreRelabelledWhenTheValueChanges) {
    TrellyApp& a = start();
    ui.text_answers.push_back("  #  ");
    ASSERT_TRUE(choose({"Settings", "AutoSend", "Skip-line prefix: !"}));
    EXPECT_EQ(a.settings().skip_line_prefix, "#");
    EXPECT_NO_THROW(at({"Settings", "AutoSend", "Skip-line prefix: #"}));

    // The update check found a newer version: the entry says so and can be chosen.
    a._on_update_check_result(update::LatestVersion{.version = "v2.0.0", .page_url = "https://example.org/r"});
    EXPECT_EQ(menu_line(at({"Settings"}).children.back()), "cmd:Update available: v2.0.0 (click to open)");
}

TEST_F(MenuScenario, ContextMenuEntriesRunTheirCommands) {
    TrellyApp& a = start_with_rows({"a", "b", "c"});
    ui.click_rows({0});
    const auto choose_item = [&](const std::string& label) {
        for (const MenuEntry& e : ui.context_menus[ContextMenu::item])
            if (e.label == label) return ui.choose_menu_entry(e.id);
        return false;
    };
    ASSERT_TRUE(choose_item("Move down"));
    EXPECT_EQ(active_tab(a).items, (std::vector<std::string>{"b", "a", "c"}));
    ASSERT_TRUE(choose_item("Delete"));
    EXPECT_EQ(active_tab(a).items, (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(at({"Edit", "Undo"}).enabled);
}

TEST_F(MenuScenario, AboutShowsNameVersionAuthorAndTheIcon) {
    TrellyApp& a = start();
    ASSERT_TRUE(choose({"Help", "About Relaydesk"}));
    ASSERT_EQ(ui.about_dialogs.size(), 1u);
    const AboutDialogTexts& about = ui.about_dialogs[0];
    EXPECT_EQ(about.title, "About Relaydesk");
    EXPECT_EQ(about.name, "Relaydesk");
    EXPECT_EQ(about.version, "Version " RELAYDESK_APP_VERSION);
    EXPECT_EQ(about.author, "Author: Relaydesk contributors");
    EXPECT_EQ(about.close, "Close");
    EXPECT_EQ(about.icon_path, a.icon_path());
}

}  // namespace
}  // namespace relaydesk::sim
