// The start-at-sign-in entry: the Run value written, removed and replaced, the label following
// what the registry holds, and refusals reported without losing the entry's truth.
#include "core/i18n/translator.hpp"
#include "sim/app_fixture.hpp"
#include "sim/shipped_lang.hpp"

namespace relaydesk::sim {
namespace {

class StartupEntry : public AppFixture {
protected:
    // Looks the entry up afresh on every call, so the label read after a choice is the relabelled
    // one rather than a stale copy.
    MenuEntry& entry() { return *ui.shown_menu_entry(app->_menu_entry_id(Command::toggle_startup)); }
    // The Run value this copy expects to own: the executable path in the fixture's folder, wrapped
    // in double quotes so that a path with spaces stays one command.
    std::string command() const { return "\"" + files::path_to_utf8(dir / "Relaydesk.exe") + "\""; }
    // ASSERT_TRUE in a void helper returns only from this helper on failure, so the calling test
    // goes on and reports its own expectations.
    void choose() { ASSERT_TRUE(ui.choose_menu_entry(entry().id)); }
};

// One full round trip: each choice flips the registry value, reports it on the status line and
// relabels the entry for the next choice.
TEST_F(StartupEntry, ChoosingItAddsAndRemovesTheQuotedExecutablePath) {
    start();
    EXPECT_EQ(entry().label, "Start with Windows");

    choose();
    EXPECT_EQ(desktop.run_values.at("Relaydesk"), command());
    EXPECT_EQ(ui.status(), "Added to Windows startup.");
    EXPECT_EQ(entry().label, "Remove from Windows startup");

    choose();
    EXPECT_FALSE(desktop.run_values.count("Relaydesk"));
    EXPECT_EQ(ui.status(), "Removed from Windows startup.");
    EXPECT_EQ(entry().label, "Start with Windows");
}

TEST_F(StartupEntry, AValueOfACopyElsewhereCountsAsOffAndIsReplaced) {
    // Also a value differing only in case: Windows would start the same file, but it is not
    // this copy's command as written.
    for (const std::string& other : {std::string("\"C:\\Old\\Relaydesk.exe\""), std::string()}) {
        SCOPED_TRACE(other);
        reset_world();
        // The empty case stands for this copy's own command with a trailing space, so a value that
        // is only nearly equal must also read as off and be overwritten.
        desktop.run_values["Relaydesk"] = other.empty() ? command() + " " : other;
        start();
        EXPECT_EQ(entry().label, "Start with Windows");
        choose();
        EXPECT_EQ(desktop.run_values.at("Relaydesk"), command());
        EXPECT_EQ(entry().label, "Remove from Windows startup");
    }
}

// The entry is labelled "Start with Windows" when the value is written behind its back, so a
// removal here shows the choice re-reads the registry first.
TEST_F(StartupEntry, TheToggleFollowsTheRegistryNotTheLabel) {
    start();
    ASSERT_EQ(entry().label, "Start with Windows");
    // Another program registers this copy meanwhile: the choice removes it and says so.
    desktop.run_values["Relaydesk"] = command();
    choose();
    EXPECT_FALSE(desktop.run_values.count("Relaydesk"));
    EXPECT_EQ(ui.status(), "Removed from Windows startup.");
    EXPECT_EQ(entry().label, "Start with Windows");
}

TEST_F(StartupEntry, ARefusedChangeIsReportedAndTheLabelShowsWhatTheRegistryHolds) {
    struct Case {
        bool registered;
        const char* label_after;
    };
    // Both starting states are tried under a denied key: the label must show what is still stored,
    // not the change that was asked for.
    for (const Case c : {Case{false, "Start with Windows"}, Case{true, "Remove from Windows startup"}}) {
        SCOPED_TRACE(c.registered);
        reset_world();
        if (c.registered) desktop.run_values["Relaydesk"] = command();
        desktop.run_key_denied = true;
        start();
        choose();
        EXPECT_EQ(ui.status(), "Failed to change the Windows startup setting: Access is denied.");
        EXPECT_EQ(entry().label, c.label_after);
        // The denied write leaves the value count as it was: one if registered, zero if not.
        EXPECT_EQ(desktop.run_values.count("Relaydesk"), c.registered ? 1u : 0u);
    }
}

// A stored matching value that cannot be read is treated as not registered.
TEST_F(StartupEntry, AnUnreadableRunKeyReadsAsOff) {
    desktop.run_values["Relaydesk"] = command();
    desktop.run_key_unreadable = true;
    start();
    EXPECT_EQ(entry().label, "Start with Windows");
}

TEST_F(StartupEntry, ALanguageSwitchRelabelsForTheCurrentState) {
    std::filesystem::create_directories(dir / "lang");
    std::filesystem::copy_file(SHIPPED_LANG / "de.json", dir / "lang" / "de.json");
    set_program_dir(dir);
    desktop.run_values["Relaydesk"] = command();
    start();
    app->_on_language_selected("de");
    EXPECT_EQ(entry().label, "Aus dem Windows-Autostart entfernen");
    // Clearing the values before switching back shows the relabel reads the registry again rather
    // than only translating the old label.
    desktop.run_values.clear();
    app->_on_language_selected("en");
    EXPECT_EQ(entry().label, "Start with Windows");
    // Sets the language back to English so later tests start from it.
    set_language("en");
}

}  // namespace
}  // namespace relaydesk::sim
