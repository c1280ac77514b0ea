// Switching the interface language from the Language menu while the program runs.
#include <functional>

#include "core/i18n/catalogue.hpp"
#include "core/i18n/translator.hpp"
#include "core/settings/settings_file.hpp"
#include "sim/app_fixture.hpp"
#include "sim/menu_text.hpp"
#include "sim/shipped_lang.hpp"

namespace relaydesk::sim {
namespace {

using Lines = std::vector<std::string>;

// Copies the German and Japanese files into a lang folder of the test directory and makes that the
// program directory, so English and these two files are all the Language menu can offer.
class LanguageSwitch : public AppFixture {
protected:
    // This runs before a test calls start, so the app finds the copied files when it starts.
    void SetUp() override {
        AppFixture::SetUp();
        std::filesystem::create_directories(dir / "lang");
        for (const char* code : {"de.json", "ja.json"})
            std::filesystem::copy_file(SHIPPED_LANG / code, dir / "lang" / code);
        set_program_dir(dir);
    }
    // The current language is read and set through free functions, so it outlives the app; going
    // back to "en" keeps the following tests in English.
    void TearDown() override {
        AppFixture::TearDown();
        set_language("en");
    }
    // The status is set after start so that a test can check whether a language switch overwrites
    // it.
    TrellyApp& start_with_status(const std::string& text) {
        TrellyApp& a = start();
        a.set_status(text);
        return a;
    }
    // Searches by the label as shown, and throws so that a missing language fails the test instead
    // of returning a dangling entry.
    MenuEntry& language(const std::string& name) {
        for (MenuEntry& e : language_menu().children)
            if (e.label == name) return e;
        throw std::runtime_error("no language " + name);
    }
    // Looked up again on every call through the app's submenu id, so callers always get the entry
    // as currently shown.
    MenuEntry& language_menu() { return *ui.shown_menu_entry(app->_submenu_id(Submenu::language)); }
    // Every shown entry of every menu, parents first.
    std::vector<const MenuEntry*> all_entries() {
        std::vector<const MenuEntry*> out;
        // A std::function is used because the lambda has to call itself for each child menu.
        const std::function<void(const Menu&)> walk = [&](const Menu& menu) {
            for (const MenuEntry& e : menu) {
                out.push_back(&e);
                walk(e.children);
            }
        };
        walk(ui.menu_bar);
        for (const auto& [which, menu] : ui.context_menus) walk(menu);
        return out;
    }
    // The whole menu tree as text lines, for comparing two windows.
    Lines tree(FakeUi& u) {
        Lines out;
        // Children are indented two more spaces and context menus start with "ctx ", so the
        // comparison catches differences in nesting as well as in labels.
        const std::function<void(const Menu&, const std::string&)> walk = [&](const Menu& menu, const std::string& in) {
            for (const MenuEntry& e : menu) {
                out.push_back(in + menu_line(e));
                walk(e.children, in + "  ");
            }
        };
        walk(u.menu_bar, "");
        for (const auto& [which, menu] : u.context_menus) walk(menu, "ctx ");
        return out;
    }
};

TEST_F(LanguageSwitch, TheLanguageMenuListsEnglishThenEachFileUntranslated) {
    start();
    // "rad" marks a radio entry and "*" the checked one; each file is listed under its own
    // language name, not translated into English.
    EXPECT_EQ(menu_lines(language_menu().children),
              (Lines{"rad*:English", "rad:Deutsch", "rad:\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}));
}

TEST_F(LanguageSwitch, SwitchingToGermanRelabelsEveryMenuEntryAndWidgetButKeepsTheStatus) {
    TrellyApp& a = start_with_status("Deleted: a");
    ASSERT_TRUE(ui.choose_menu_entry(language("Deutsch").id));

    EXPECT_EQ(current_language(), "de");
    EXPECT_EQ(a.settings().language, "de");
    // The setting is written at once, with a CRLF line ending.
    EXPECT_NE(read("Relaydesk.ini").find("language = de\r\n"), std::string::npos);
    EXPECT_EQ(ui.status(), "Deleted: a");
    EXPECT_EQ(ui.title, "Relaydesk");
    // The window title and tab label stay as they were; only translatable texts change.
    EXPECT_EQ(ui.tab_labels[0], "TAB_1");
    EXPECT_EQ(menu_lines(language_menu().children),
              (Lines{"rad:English", "rad*:Deutsch", "rad:\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}));

    // Entries labelled by a plain key show its German text; the German file translates them all.
    int plain = 0;
    // Entries whose English text has a "{" placeholder are left out here, because their labels
    // carry values and are checked separately below.
    for (const MenuEntry* e : all_entries()) {
        if (e->label_key.empty()) continue;
        const std::string english(english_text(e->label_key).value_or(""));
        if (english.find('{') != std::string::npos) continue;
        ++plain;
        EXPECT_EQ(e->label, tr(e->label_key)) << e->label_key;
    }
    // The lower bound makes sure the walk actually reached the menus, so an almost empty tree
    // cannot pass.
    EXPECT_GT(plain, 80);
    // A literal check that does not depend on tr, in case tr and the labels were both wrong in the
    // same way.
    EXPECT_EQ(ui.menu_bar[1].children[0].label, "R\xC3\xBC" "ckg\xC3\xA4ngig");  // Edit > Undo
    // Entries with values: numbers formed as in English, texts from the German catalogue.
    EXPECT_EQ(ui.menu_entry_at({tr("menu_settings"), tr("menu_autosend_settings"), tr("menu_continuous_interval")})
                  ->children[0]
                  .label,
              tr("interval_seconds_label", {{"seconds", "0.5"}}));
    // The sixth child shows 100,000 grouped with a comma, as in English.
    EXPECT_EQ(ui.menu_entry_at({tr("menu_settings"), tr("menu_autosend_settings"), tr("menu_continuous_max_chars")})
                  ->children[5]
                  .label,
              tr("chars_label", {{"value", "100,000"}}));
    EXPECT_NE(ui.menu_entry_at({tr("menu_settings"), tr("menu_autosend_settings"),
                                tr("menu_skip_line_prefix", {{"value", "!"}})}),
              nullptr);
    EXPECT_NE(ui.menu_entry_at({tr("menu_settings"), tr("menu_hotkey_settings"),
                                tr("menu_hotkey_capture", {{"value", "Ctrl+Alt+C"}})}),
              nullptr);

    // The menus now read exactly as in a program started in German.
    FakeUi fresh_ui;
    SimDesktop fresh_desktop;
    VirtualScheduler fresh_scheduler;
    const std::filesystem::path fresh_dir = dir / "fresh";
    std::filesystem::create_directories(fresh_dir);
    files::write_file_atomic(fresh_dir / "Relaydesk.ini", "[behavior]\nlanguage = de\n");
    {
        // The fresh app is scoped inside the block, so it is destroyed before the fake UI, desktop
        // and scheduler declared above it.
        TrellyApp fresh(AppPorts{fresh_ui, fresh_desktop.ports(), fresh_scheduler}, AppPaths{fresh_dir / "Relaydesk.exe", fresh_dir});
        EXPECT_EQ(tree(ui), tree(fresh_ui));
        // The loop runs over the fresh app's widgets; operator[] on the switched UI inserts an
        // empty text for any widget it lacks, and that text then fails the comparison.
        for (const auto& [widget, text] : fresh_ui.widget_text) EXPECT_EQ(ui.widget_text[widget], text);
    }

    // The toolbar and the footer.
    const std::vector<std::pair<Widget, std::string>> widgets = {
        {Widget::capture, tr("toolbar_capture", {{"value", "Ctrl+Alt+C"}})},
        {Widget::send, tr("toolbar_send", {{"value", "Ctrl+Alt+V"}})},
        {Widget::delete_rows, tr("toolbar_delete")},
        {Widget::clear_all, tr("toolbar_clear_all")},
        {Widget::auto_enter, tr("menu_auto_enter") + ": OFF"},
        {Widget::jump_previous, tr("toolbar_jump_previous_sendable")},
        {Widget::jump_next, tr("toolbar_jump_next_sendable")},
        {Widget::continuous_send, tr("toolbar_continuous_send_start")},
        {Widget::remove_blank_lines, tr("toolbar_remove_blank_lines")},
        {Widget::remove_skip_marked_lines, tr("toolbar_remove_skip_marked_lines")},
        {Widget::paste_shortcut_label, tr("toolbar_paste_shortcut_label")},
        {Widget::lock, tr("lock_button_unlocked")},
        {Widget::target, tr("target_not_found")},
    };
    for (const auto& [widget, text] : widgets) EXPECT_EQ(ui.widget_text[widget], text) << static_cast<int>(widget);
    // Guards against tr handing back the English text.
    EXPECT_NE(ui.widget_text[Widget::delete_rows], "Delete");
    EXPECT_EQ(a.target_lock_text().get(), tr("lock_button_unlocked"));

    // About opens in the new language.
    a._show_about_dialog();
    // The About title is built when the dialog opens, so it follows the current language.
    EXPECT_EQ(ui.about_dialogs.back().title, "\xC3\x9C" "ber Relaydesk");

    // And back to English.
    ASSERT_TRUE(ui.choose_menu_entry(language("English").id));
    EXPECT_EQ(ui.menu_entry_at({"Edit", "Undo"})->label, "Undo");
    EXPECT_EQ(ui.widget_text[Widget::delete_rows], "Delete");
    EXPECT_EQ(a.settings().language, "en");
}

// The file is broken after start, so the menu still offers Deutsch; choosing it falls back to
// English and stores "en".
TEST_F(LanguageSwitch, ALanguageWhoseFileBecameUnreadableLeavesEnglishAndStoresEn) {
    TrellyApp& a = start();
    const int deutsch = language("Deutsch").id;
    files::write_file_atomic(dir / "lang" / "de.json", "[\"no longer an object\"]");
    ASSERT_TRUE(ui.choose_menu_entry(deutsch));
    EXPECT_EQ(current_language(), "en");
    EXPECT_EQ(a.settings().language, "en");
    EXPECT_NE(read("Relaydesk.ini").find("language = en\r\n"), std::string::npos);
    EXPECT_EQ(ui.menu_entry_at({"Edit", "Undo"})->label, "Undo");
    EXPECT_EQ(menu_lines(language_menu().children),
              (Lines{"rad*:English", "rad:Deutsch", "rad:\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}));
}

TEST_F(LanguageSwitch, TheLockButtonShowsTheLockedTextInTheNewLanguage) {
    TrellyApp& a = start();
    focus_new_window("Target");
    a.toggle_target_lock();
    ASSERT_TRUE(a.target_locked());
    ASSERT_TRUE(ui.choose_menu_entry(language("Deutsch").id));
    EXPECT_EQ(ui.widget_text[Widget::lock], tr("lock_button_locked"));
    // Without this, a German file that kept "Locked" would let the check above pass without
    // showing any translation.
    EXPECT_NE(tr("lock_button_locked"), "Locked");
}

}  // namespace
}  // namespace relaydesk::sim
