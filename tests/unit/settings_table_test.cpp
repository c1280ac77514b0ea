// Every entry of the settings table, one at a time: a file holding only that value is read into
// the settings, and writing them gives the value back under the same section and key.
#include <gtest/gtest.h>

#include "core/ini/ini.hpp"
#include "core/settings/settings_file.hpp"
#include "core/settings/settings_table.hpp"

namespace relaydesk {
namespace {

// A settings file with every value away from its default.
constexpr std::string_view CHANGED =
    "[hotkeys]\ncapture = Ctrl+Shift+1\nsend = F9\n"
    "[typing]\nmethod = typing\ndelay_ms = 7\nchat_mode = true\npaste_shortcut = Alt+V\n"
    "paste_shortcut_presets = Ctrl+V,Alt+V,Ctrl+Shift+V\n"
    "[limits]\nmax_items = 12\nmax_line_chars = 100000\nitem_delimiter = semicolon\n"
    "[capture]\ncleanup_fences = true\ncleanup_list_markers = true\ncleanup_prompt_symbols = true\n"
    "cleanup_fences_as_items = true\ncleanup_validate_json = true\n"
    "[behavior]\nauto_enter = true\npost_send_key = tab\npost_send_key_delay_ms = 0\nauto_capture_watch = true\n"
    "continuous_send_interval_ms = 60000\ncontinuous_send_max_chars = 1\nskip_line_prefix = ##\n"
    "advance_past_skipped_lines = true\ndanger_check_enabled = false\nsecret_masking_enabled = true\n"
    "pair_log_enabled = true\nupdate_check_enabled = false\nlast_update_check = 2026-12-16T08:00:00+00:00\n"
    "minimize_to_tray = true\nclose_to_tray = true\nedge_dock_enabled = false\ndock_collapsed = true\n"
    "language = pt-BR\n"
    "[window]\ngeometry = 600x460-10+0\n";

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
