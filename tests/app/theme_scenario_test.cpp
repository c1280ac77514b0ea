// The "Theme" setting: read at start, chosen in Settings > Window and tray, and handed to the
// windows at once; what the stored text does not name follows Windows.
#include "core/settings/settings_file.hpp"
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

class ThemeSetting : public AppFixture {
protected:
    // Looks the entry up by its full path of labels, ending in the one Theme choice. The first
    // test checks the result against nullptr before it reads it.
    MenuEntry* entry(const std::string& label) { return ui.menu_entry_at({"Settings", "Window and tray", "Theme", label}); }
};

// An empty file and an unknown value such as "sepia" both fall back to following Windows. Exactly
// one of the three entries is checked, and it matches the theme given to the windows.
TEST_F(ThemeSetting, TheStoredChoiceReachesTheWindowsAtStart) {
    const struct {
        const char* stored;
        window::ThemeChoice expected;
        const char* checked;
    } cases[] = {
        {"", window::ThemeChoice::system, "Follow Windows"},
        {"[window]\ntheme = dark\n", window::ThemeChoice::dark, "Dark"},
        {"[window]\ntheme = light\n", window::ThemeChoice::light, "Light"},
        {"[window]\ntheme = sepia\n", window::ThemeChoice::system, "Follow Windows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        reset_world();
        // Removing the file keeps one left by an earlier case from being read when the stored text
        // is empty.
        std::filesystem::remove(dir / "Relaydesk.ini");
        start_with_rows({"a"}, {}, 0, c.stored);
        EXPECT_EQ(ui.theme, c.expected);
        for (const char* label : {"Follow Windows", "Light", "Dark"}) {
            const MenuEntry* e = entry(label);
            ASSERT_NE(e, nullptr) << label;
            EXPECT_EQ(e->checked, std::string(label) == c.checked) << label;
        }
    }
}

// A menu choice is applied to the windows at once, kept in the settings and written to the file.
// "Follow Windows" is stored as "system".
TEST_F(ThemeSetting, ChoosingInTheMenuAppliesAndStoresIt) {
    start_with_rows({"a"});
    ASSERT_TRUE(ui.choose_menu_entry(entry("Dark")->id));
    EXPECT_EQ(ui.theme, window::ThemeChoice::dark);
    EXPECT_EQ(app->settings().theme, "dark");
    // load_settings reads the file back from disk, which shows the choice was written and is not
    // only held in memory.
    EXPECT_EQ(load_settings(dir / "Relaydesk.ini", {}).theme, "dark");
    EXPECT_TRUE(entry("Dark")->checked);
    EXPECT_FALSE(entry("Follow Windows")->checked);

    ASSERT_TRUE(ui.choose_menu_entry(entry("Follow Windows")->id));
    EXPECT_EQ(ui.theme, window::ThemeChoice::system);
    EXPECT_EQ(load_settings(dir / "Relaydesk.ini", {}).theme, "system");
}

}  // namespace
}  // namespace relaydesk::sim
