// Every entry of the settings table, one at a time: a file holding only that value is read into
// the settings, and writing them gives the value back under the same section and key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ini/ini.hpp"
#include "core/settings/settings_file.hpp"
#include "core/settings/settings_table.hpp"
#include "support/changed_settings.hpp"

namespace relaydesk {
namespace {

constexpr std::string_view CHANGED = tests::CHANGED_SETTINGS_FILE;

TEST(SettingsTable, EveryEntryIsReadAndWrittenUnderItsKey) {
    const ini::ParseResult changed = ini::parse(CHANGED);
    ASSERT_TRUE(changed.ok());
    for (const SettingRow& row : SETTINGS) {
        const std::string where = std::string(row.section) + "." + std::string(row.key);
        const auto value = changed.document->get(row.section, row.key);
        ASSERT_TRUE(value.has_value()) << where << " has no changed value in this test";
        const std::string alone = "[" + std::string(row.section) + "]\n" + std::string(row.key) + " = " +
                                  std::string(*value) + "\n";
        const LoadedSettings read = settings_from_bytes(alone);
        ASSERT_FALSE(read.unreadable) << where;
        EXPECT_NE(read.settings, AppSettings{}) << where << " is not read";
        const ini::ParseResult written = ini::parse(settings_to_bytes(read.settings));
        ASSERT_TRUE(written.ok()) << where;
        EXPECT_EQ(written.document->get(row.section, row.key), value) << where << " is not written back";
    }
}

// The file's keys are exactly the table's: no key the writer forgets, none written twice.
TEST(SettingsTable, TheChangedFileHoldsEveryEntryOnce) {
    const ini::ParseResult changed = ini::parse(CHANGED);
    ASSERT_TRUE(changed.ok());
    std::size_t keys = 0;
    for (const ini::Section& section : changed.document->sections) keys += section.entries.size();
    EXPECT_EQ(keys, SETTINGS.size());
    const ini::ParseResult written = ini::parse(settings_to_bytes(settings_from_bytes(CHANGED).settings));
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(written.document->sections.size(), changed.document->sections.size());
}

TEST(SettingsTable, SwitchesAreTheUsersOnOffSettings) {
    for (const SettingRow* row : SWITCH_SETTINGS) {
        EXPECT_EQ(row->kind, SettingKind::flag) << row->key;
        EXPECT_TRUE(row->in_profile) << row->key << ": a switch the user flips travels with the profile";
    }
    static_assert(switch_index(&AppSettings::chat_mode) < SWITCH_COUNT);
    static_assert(switch_index(&AppSettings::dock_collapsed) == SWITCH_COUNT);
}

// A value a radio entry stores must come back from the file as it was (a preset outside the
// limits or a word the reader refuses would be lost at the next start), and the default must be
// among the values, so a fresh start shows one of them chosen.
TEST(SettingsTable, EveryValueARadioEntryOffersSurvivesTheFile) {
    std::size_t groups = 0;
    for (const SettingRow& row : SETTINGS) {
        if (row.choice_labels.empty() && row.presets.empty()) continue;
        ++groups;
        const std::string where = std::string(row.section) + "." + std::string(row.key);
        std::vector<std::string> values;
        if (row.kind == SettingKind::number) {
            EXPECT_TRUE(row.choice_labels.empty()) << where;
            EXPECT_FALSE(row.preset_label_key.empty()) << where;
            for (const int v : row.presets) values.push_back(std::to_string(v));
        } else {
            EXPECT_EQ(row.choice_labels.size(), row.choices.size()) << where << ": a label for every value";
            for (const std::string_view v : row.choices) values.emplace_back(v);
        }
        const ini::ParseResult defaults = ini::parse(settings_to_bytes(AppSettings{}));
        ASSERT_TRUE(defaults.ok());
        const auto default_value = defaults.document->get(row.section, row.key);
        ASSERT_TRUE(default_value.has_value()) << where;
        EXPECT_NE(std::find(values.begin(), values.end(), std::string(*default_value)), values.end())
            << where << ": the default " << *default_value << " is not offered";
        for (const std::string& value : values) {
            const std::string alone =
                "[" + std::string(row.section) + "]\n" + std::string(row.key) + " = " + value + "\n";
            const ini::ParseResult written = ini::parse(settings_to_bytes(settings_from_bytes(alone).settings));
            ASSERT_TRUE(written.ok()) << where;
            const auto back = written.document->get(row.section, row.key);
            EXPECT_EQ(back ? std::string(*back) : std::string("<none>"), value) << where;
        }
    }
    EXPECT_GT(groups, 0u);
}

}  // namespace
}  // namespace relaydesk
