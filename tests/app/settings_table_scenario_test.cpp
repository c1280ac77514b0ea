// Every entry of the settings table in the running program: a settings file loaded by the user
// takes the entry over (or, for what describes this machine, leaves it alone), and every on/off
// setting with a label is a check entry that shows and flips its switch and the stored value.
#include "core/i18n/translator.hpp"
#include "core/ini/ini.hpp"
#include "core/settings/settings_file.hpp"
#include "core/settings/settings_table.hpp"
#include "sim/app_fixture.hpp"
#include "sim/shipped_translations_fixture.hpp"
#include "support/changed_settings.hpp"
#include "support/source_tree.hpp"

namespace relaydesk::sim {
namespace {

constexpr std::string_view CHANGED = tests::CHANGED_SETTINGS_FILE;

std::optional<std::string> stored_value(const std::string& bytes, const SettingRow& row) {
    const ini::ParseResult parsed = ini::parse(bytes);
    if (!parsed.ok()) return "<unparsable>";
    const auto v = parsed.document->get(row.section, row.key);
    return v ? std::optional<std::string>(*v) : std::nullopt;
}

// The shipped translations, so the language of a loaded file exists.
using SettingsTableScenario = ShippedTranslationsFixture;

TEST_F(SettingsTableScenario, LoadingASettingsFileTakesOverEveryEntryButThisMachines) {
    const ini::ParseResult changed = ini::parse(CHANGED);
    ASSERT_TRUE(changed.ok());
    const std::string defaults = settings_to_bytes(AppSettings{});
    for (const SettingRow& row : SETTINGS) {
        const std::string where = std::string(row.section) + "." + std::string(row.key);
        const auto value = changed.document->get(row.section, row.key);
        ASSERT_TRUE(value.has_value()) << where;
        reset_world();
        start();
        write("profile.ini", "[" + std::string(row.section) + "]\n" + std::string(row.key) + " = " +
                                 std::string(*value) + "\n");
        ui.open_answer = dir / "profile.ini";
        app->_load_settings_from_file();
        const std::optional<std::string> expected =
            row.in_profile ? std::optional<std::string>(*value) : stored_value(defaults, row);
        EXPECT_EQ(stored_value(settings_to_bytes(app->settings()), row), expected) << where << " in the program";
        EXPECT_EQ(stored_value(read("Relaydesk.ini"), row), expected) << where << " in the settings file";
        if (row.switchable) {
            EXPECT_EQ(app->switches()[row.flag].get(), app->settings().*row.flag) << where;
        }
        set_language("en");
    }
}

TEST_F(SettingsTableScenario, EveryLabelledSwitchIsACheckEntryThatFlipsIt) {
    start();
    std::vector<const MenuEntry*> checks;
    const std::function<void(const Menu&)> walk = [&](const Menu& menu) {
        for (const MenuEntry& e : menu) {
            if (e.kind == MenuEntryKind::check) checks.push_back(&e);
            walk(e.children);
        }
    };
    walk(ui.menu_bar);
    for (const SettingRow* row : SWITCH_SETTINGS) {
        if (row->label_key.empty()) continue;
        const std::string key(row->label_key);
        const auto found = std::find_if(checks.begin(), checks.end(), [&](const MenuEntry* e) { return e->label_key == key; });
        ASSERT_NE(found, checks.end()) << key << " is not in the menus";
        const int id = (*found)->id;
        const bool before = app->settings().*row->flag;
        EXPECT_EQ(ui.shown_menu_entry(id)->checked, before) << key;
        ASSERT_TRUE(ui.choose_menu_entry(id)) << key;
        EXPECT_EQ(app->settings().*row->flag, !before) << key;
        EXPECT_EQ(app->switches()[row->flag].get(), !before) << key;
        EXPECT_EQ(ui.shown_menu_entry(id)->checked, !before) << key;
        EXPECT_EQ(load_settings(dir / "Relaydesk.ini", {}).*row->flag, !before) << key << " is not saved";
    }
    // The other way round: no check entry of the settings without its table entry.
    for (const MenuEntry* e : checks) {
        if (e->label_key.rfind("text_transform_", 0) == 0) continue;  // the tab's own transforms, stored per tab
        const bool known = std::any_of(SETTINGS.begin(), SETTINGS.end(),
                                       [&](const SettingRow& s) { return s.label_key == e->label_key; });
        EXPECT_TRUE(known) << e->label_key;
    }
}

}  // namespace
}  // namespace relaydesk::sim
