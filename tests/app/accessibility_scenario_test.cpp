// What a screen reader user and a keyboard user get: each row's state in words, toggles that
// report checked, a name for every control in every language, the status changes that are read
// out (and the countdown ticks that are not), access keys in every menu of every language, and
// every command within reach of the keyboard.
#include <algorithm>
#include <functional>

#include "app/command_table.hpp"
#include "core/i18n/catalogue.hpp"
#include "core/i18n/language_files.hpp"
#include "core/i18n/translator.hpp"
#include "core/menus/access_keys.hpp"
#include "sim/shipped_lang.hpp"
#include "sim/shipped_translations_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Texts = std::vector<std::string>;

class Accessibility : public ShippedTranslationsFixture {
protected:
    Texts row_states() {
        Texts out;
        for (std::size_t i = 0; i < ui.source->row_count(); ++i) out.push_back(ui.source->row_state_text(i));
        return out;
    }
    // "en" and the code of every language file shipped.
    static std::vector<std::string> languages() {
        std::vector<std::string> codes{"en"};
        for (const LanguageFile& f : find_language_files(SHIPPED_LANG)) codes.push_back(f.code);
        return codes;
    }
    void switch_to_german() {
        for (const MenuEntry& e : ui.shown_menu_entry(app->_submenu_id(Submenu::language))->children) {
            if (e.label == "Deutsch") {
                ASSERT_TRUE(ui.choose_menu_entry(e.id));
            }
        }
        ASSERT_EQ(current_language(), "de");
    }
    TrellyApp& start_in(const std::string& language, std::vector<std::string> rows = {"a"}) {
        reset_world();
        return start_with_rows(std::move(rows), {}, 0, "[behavior]\r\nlanguage = " + language + "\r\n");
    }
};

TEST_F(Accessibility, EachRowSaysWhetherItWasSentIsSkippedOrGoesNext) {
    start_with_target({"one", "!note", "two", "three"});
    EXPECT_EQ(row_states(), (Texts{"not sent, next to send", "skipped when sending", "not sent", "not sent"}));
    ui.press(Command::send);
    // The send moves on past the skip row: "two" is what goes next now.
    EXPECT_EQ(row_states(), (Texts{"sent", "skipped when sending", "not sent, next to send", "not sent"}));
    // On a skip row the send passes over it: the row after it goes next.
    ui.click_rows({1});
    EXPECT_EQ(row_states(), (Texts{"sent", "skipped when sending", "not sent, next to send", "not sent"}));
    ui.click_rows({3});
    EXPECT_EQ(row_states()[2], "not sent") << "rows above the selection are not next";

    ui.click_rows({0});
    switch_to_german();
    EXPECT_EQ(row_states()[0], "gesendet, wird als Nächstes gesendet");
}

TEST_F(Accessibility, TogglesReportTheirCheckedState) {
    start_with_target({"a"});
    EXPECT_FALSE(ui.widget_pressed[Widget::auto_enter]);
    EXPECT_FALSE(ui.widget_pressed[Widget::lock]);
    ui.press(Command::toggle_auto_enter);
    ui.press(Command::toggle_target_lock);
    EXPECT_TRUE(ui.widget_pressed[Widget::auto_enter]);
    EXPECT_TRUE(ui.widget_pressed[Widget::lock]);
    ui.press(Command::toggle_target_lock);
    EXPECT_FALSE(ui.widget_pressed[Widget::lock]);
}

TEST_F(Accessibility, EveryControlHasANameInEveryLanguage) {
    for (const std::string& language : languages()) {
        start_in(language);
        for (int w = 0; w <= static_cast<int>(Widget::target); ++w)
            EXPECT_FALSE(ui.widget_text[static_cast<Widget>(w)].empty()) << language << ": widget " << w;
        for (const NamedControl c : {NamedControl::row_list, NamedControl::tabs})
            EXPECT_FALSE(ui.control_names[c].empty()) << language << ": control " << static_cast<int>(c);
    }
}

TEST_F(Accessibility, ANameFollowsALanguageSwitch) {
    start();
    EXPECT_EQ(ui.control_names[NamedControl::row_list], "Rows");
    switch_to_german();
    EXPECT_EQ(ui.control_names[NamedControl::row_list], "Zeilen");
}

TEST_F(Accessibility, EveryStatusIsReadOutEvenARepeatedOne) {
    start_with_target({"a", "b"});
    ui.press(Command::send);
    ui.click_rows({0});
    ui.press(Command::send);
    ASSERT_EQ(ui.announced.size(), 2u);
    EXPECT_EQ(ui.announced[0], ui.announced[1]) << "the second send reads the same text again";
    EXPECT_EQ(ui.announced.back(), ui.status());
}

TEST_F(Accessibility, AContinuousSendReadsOutItsWaitOnceNotEverySecond) {
    start_with_target({"a", "!wait 3", "b"});
    ui.press(Command::continuous_send);
    const std::size_t before = ui.announced.size();
    scheduler.advance(1000);
    EXPECT_EQ(ui.status(), "Waiting 3s before the next line...");
    scheduler.advance(2000);
    EXPECT_EQ(ui.statuses.end()[-1], "Waiting 1s before the next line...");
    scheduler.advance(1000);
    EXPECT_EQ(ui.status(), "Continuous send finished.");
    const Texts heard(ui.announced.begin() + static_cast<std::ptrdiff_t>(before), ui.announced.end());
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Waiting 3s before the next line..."), 1);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Waiting 2s before the next line..."), 0);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "Waiting 1s before the next line..."), 0);
    EXPECT_EQ(heard.back(), "Continuous send finished.");
}

// Every menu level of every language, as the window marks it, gives each entry an access key
// of its own.
TEST_F(Accessibility, EveryMenuEntryHasItsOwnAccessKeyInEveryLanguage) {
    for (const std::string& language : languages()) {
        start_in(language);
        const std::function<void(const Menu&, const std::string&)> walk = [&](const Menu& menu, const std::string& path) {
            Texts labels, hints;
            for (const MenuEntry& e : menu) {
                if (e.kind == MenuEntryKind::separator) continue;
                labels.push_back(e.label);
                hints.emplace_back(english_text(e.label_key).value_or(""));
            }
            const Texts marked = menus::mark_access_keys(labels, hints);
            for (const std::string& m : marked) EXPECT_TRUE(menus::access_key(m).has_value()) << language << path << ": " << m;
            EXPECT_TRUE(menus::clashing_access_keys(marked).empty()) << language << path;
            for (const MenuEntry& e : menu)
                if (e.kind == MenuEntryKind::cascade) walk(e.children, path + " > " + e.label);
        };
        walk(ui.menu_bar, "");
        walk(ui.context_menus[ContextMenu::item], " (row menu)");
        walk(ui.context_menus[ContextMenu::tab], " (tab menu)");
    }
}

// Without a mouse a command is reached through a menu, a key, or a button Tab stops at (the
// toolbar's and the lock); the dock handle is a tab stop of its own.
TEST_F(Accessibility, EveryCommandIsReachableFromTheKeyboard) {
    start();
    for (const CommandRow& row : CommandTable::rows) {
        const bool in_menu = (row.offered & (in_menu_bar | in_row_menu | in_tab_menu)) != 0;
        const bool keyed = row.keys[0].has_value();
        const bool button = row.button.has_value() || row.command == Command::toggle_dock_panel;
        EXPECT_TRUE(in_menu || keyed || button) << "command " << static_cast<int>(row.command);
    }
}

}  // namespace
}  // namespace relaydesk::sim
