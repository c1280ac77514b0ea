// Every entry of the settings table, one at a time: a file holding only that value is read into
// the settings, and writing them gives the value back under the same section and key.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace relaydesk
