// Delivery profiles on the simulated desktop: the target's profile decides how a row goes
// there and what the footer says, a row with line breaks asks first where the profile says so,
// the profiles dialog, the profiles file, and settings export and import.
#include <algorithm>

#include "core/send/delivery_profiles.hpp"
#include "core/send/virtual_keys.hpp"
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;

// Builds a user profile with a name, a program and an optional window class. Every other field
// keeps the DeliveryProfile default.
send::DeliveryProfile mine(std::string name, std::string executable, std::string window_class = {}) {
    send::DeliveryProfile p;
    p.name = std::move(name);
    p.executable = std::move(executable);
    p.window_class = std::move(window_class);
    return p;
}

class Profiles : public AppFixture {
protected:
    // Rows, a target of this class and program in front, then the user back in Relaydesk.
    TrellyApp& ready(Rows rows, const std::string& window_class = "SimEdit",
                     const std::string& executable = "C:\\Apps\\simedit.exe") {
        TrellyApp& a = start_with_rows(std::move(rows));
        target = desktop.open_window("Target");
        desktop.window(target).class_name = window_class;
        desktop.window(target).executable = executable;
        desktop.foreground = target;
        // The target is kept in front for one tracker interval so the app takes it as the target.
        // Focus then returns to the app's own window, and a label refresh lets the footer name the
        // target.
        scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);
        desktop.foreground = desktop.own_window;
        scheduler.advance(TARGET_LABEL_REFRESH_MS);
        return a;
    }
    // True if any injected record is a virtual-key press (not Unicode, not a key release) of `vk`.
    // The tests use it to detect a Shift+Insert paste through VK_INSERT.
    bool pressed(std::uint16_t vk) const {
        return std::any_of(desktop.injected.begin(), desktop.injected.end(),
                           [&](const send::KeyboardRecord& r) { return !r.unicode && r.vk == vk && !r.key_up; });
    }
    // Any Unicode record means the row was typed as characters rather than pasted.
    bool typed_as_unicode() const {
        return std::any_of(desktop.injected.begin(), desktop.injected.end(),
                           [](const send::KeyboardRecord& r) { return r.unicode; });
    }
    std::string footer() { return ui.widget_text[Widget::target]; }
};

TEST_F(Profiles, TheTargetsProfileDecidesHowTheRowGoesAndTheFooterNamesIt) {
    struct Case {
        const char* name;
        const char* window_class;
        std::vector<send::DeliveryProfile> user;
        bool auto_enter;
        Rows rows;
        const char* arrived;
        const char* footer;
        bool typed;          // Unicode keystrokes, not a paste
        bool shift_insert;   // pasted with Shift+Insert
    };
    // Types at no pace and turns a line break into Shift+Enter, so "a\nb" arrives as a<S-Enter>b.
    send::DeliveryProfile typist = mine("Typist", "simedit.exe");
    typist.method = SendMethod::typing;
    typist.typing_pace_ms = 0;
    typist.line_break = send::LineBreakKey::shift_enter;
    // Matches by window class alone, with no program given.
    send::DeliveryProfile quiet = mine("Quiet", "", "SimEdit");
    quiet.after_send_key = send::AfterSendKey::none;
    // Names the program in upper case while the target runs simedit.exe from a full path. The
    // cases that expect "Tabber" show that the match uses the file name and ignores case.
    send::DeliveryProfile tabber = mine("Tabber", "SIMEDIT.EXE");
    tabber.after_send_key = send::AfterSendKey::tab;
    // The built-in PuTTY profile pastes with Shift+Insert, and the user's Typist wins over it for
    // the same window. The clipboard is given back as "mine" in every case.
    const Case cases[] = {
        {"no profile: the settings", "SimEdit", {}, false, {"echo a"}, "echo a", "Target · Profile: Default (settings)", false, false},
        {"built-in by class", "PuTTY", {}, false, {"echo a"}, "echo a", "Target · Profile: PuTTY", false, true},
        {"the user's profile before the built-in", "PuTTY", {typist}, false, {"a\nb"}, "a<S-Enter>b",
         "Target · Profile: Typist", true, false},
        {"AUTO ENTER presses the settings' key without a profile", "SimEdit", {}, true, {"x"}, "x<Enter>",
         "Target · Profile: Default (settings)", false, false},
        {"a profile with no key after a send", "SimEdit", {quiet}, true, {"x"}, "x", "Target · Profile: Quiet", false, false},
        {"a profile's own key", "SimEdit", {tabber}, true, {"x"}, "x<Tab>", "Target · Profile: Tabber", false, false},
        {"the profile's key only with AUTO ENTER on", "SimEdit", {tabber}, false, {"x"}, "x", "Target · Profile: Tabber", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        TrellyApp& a = ready(c.rows, c.window_class);
        a.delivery_profiles_for_testing() = c.user;
        a.settings_for_testing().auto_enter = c.auto_enter;
        // The profiles changed after ready(), so one more label refresh runs before the footer is
        // read.
        scheduler.advance(TARGET_LABEL_REFRESH_MS);
        EXPECT_EQ(footer(), c.footer);
        desktop.user_copies("mine");
        EXPECT_TRUE(a.send_selected());
        scheduler.advance(2000);
        EXPECT_EQ(typed(), c.arrived);
        EXPECT_EQ(typed_as_unicode(), c.typed);
        EXPECT_EQ(pressed(send::VK_INSERT), c.shift_insert);
        EXPECT_EQ(desktop.clipboard_text(), "mine");
        EXPECT_EQ(a.session_logs().sends().back().method, c.typed ? SendMethod::typing : SendMethod::paste);
    }
}

TEST_F(Profiles, TheSettleTimeOfTheProfileSpacesTheActivationTries) {
    // The target refuses to come to the front. The failed send takes exactly three settle periods,
    // so each activation try waits the profile's settle time.
    for (const int settle : {send::DEFAULT_ACTIVATION_SETTLE_MS, 400}) {
        SCOPED_TRACE(settle);
        reset_world();
        TrellyApp& a = ready({"echo a"});
        send::DeliveryProfile slow = mine("Slow", "simedit.exe");
        slow.activation_settle_ms = settle;
        a.delivery_profiles_for_testing() = {slow};
        desktop.window(target).refuses_foreground = true;
        const std::int64_t before = scheduler.now_ms();
        EXPECT_FALSE(a.send_selected());
        EXPECT_EQ(scheduler.now_ms() - before, 3 * settle);
        EXPECT_EQ(typed(), "");
    }
}

TEST_F(Profiles, AutoEnterGoesTheWayTheRowWentSoASessionReadingScanCodesGetsIt) {
    struct Case {
        const char* name;
        SendMethod method;
        send::KeyMode key_mode;
        std::optional<send::AfterSendKey> key;
        bool scan_codes_only;   // the target reads physical keys only
        const char* arrived;
        bool key_by_scan_code;  // the key after the row went as its scan code
    };
    // Typing by scan codes or by layout keys sends the key after the row as a scan code, which a
    // target that reads only physical keys needs. Unicode typing and pasting send it as a virtual
    // key.
    const Case cases[] = {
        {"typed by scan codes, Enter", SendMethod::typing, send::KeyMode::scan_codes, std::nullopt, true, "ls -l<Enter>", true},
        {"typed by layout keys, Tab", SendMethod::typing, send::KeyMode::layout_keys, send::AfterSendKey::tab, true,
         "ls -l<Tab>", true},
        {"typed as Unicode: a virtual key, as before", SendMethod::typing, send::KeyMode::unicode, std::nullopt, false,
         "ls -l<Enter>", false},
        {"pasted: a virtual key, as the paste key went", SendMethod::paste, send::KeyMode::scan_codes, std::nullopt, false,
         "ls -l<Enter>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        TrellyApp& a = ready({"ls -l"});
        desktop.window(target).scan_codes_only = c.scan_codes_only;
        send::DeliveryProfile remote = mine("Remote", "simedit.exe");
        remote.method = c.method;
        remote.key_mode = c.key_mode;
        remote.typing_pace_ms = 0;
        remote.after_send_key = c.key;
        a.delivery_profiles_for_testing() = {remote};
        a.settings_for_testing().auto_enter = true;
        a.settings_for_testing().post_send_key_delay_ms = 0;
        EXPECT_TRUE(a.send_selected());
        scheduler.advance(2000);
        EXPECT_EQ(typed(), c.arrived);
        // The expected key is Tab where the profile names a key, and Enter otherwise.
        const std::uint16_t key = c.key ? send::VK_TAB : send::VK_RETURN;
        // The last non-Unicode key press is taken to be the key after the row.
        const auto last_press = std::find_if(desktop.injected.rbegin(), desktop.injected.rend(),
                                             [](const send::KeyboardRecord& r) { return !r.key_up && !r.unicode; });
        ASSERT_NE(last_press, desktop.injected.rend());
        EXPECT_EQ(last_press->vk, key);
        EXPECT_EQ(last_press->scan_code, c.key_by_scan_code);
        EXPECT_EQ(saved_state().tabs[0].sent_indices, std::vector<std::size_t>{0});
    }
}

class MultiLine : public Profiles {};

TEST_F(MultiLine, ARowWithLineBreaksAsksBeforeATerminalWhereTheProfileSaysSo) {
    // Matches the PuTTY class and pastes with Shift+Insert like the built-in profile. The case
    // that uses it expects no question, because its other fields keep their defaults.
    send::DeliveryProfile no_question = mine("Calm PuTTY", "", "PuTTY");
    no_question.paste_shortcut = "Shift+Insert";
    struct Case {
        const char* name;
        const char* window_class;
        std::vector<send::DeliveryProfile> user;
        const char* row;
        bool answer;
        bool asked;
        bool sent;
    };
    // "ls\r\npwd" counts as two lines, like "ls\npwd". Answering no sends nothing and sets the
    // cancel status. Only rows with a break, going to a PuTTY window, are asked about.
    const Case cases[] = {
        {"yes", "PuTTY", {}, "ls\npwd", true, true, true},
        {"no", "PuTTY", {}, "ls\r\npwd", false, true, false},
        {"one line", "PuTTY", {}, "ls -l", false, false, true},
        {"the user's profile turns the question off", "PuTTY", {no_question}, "ls\npwd", false, false, true},
        {"no terminal", "SimEdit", {}, "ls\npwd", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        TrellyApp& a = ready({c.row, "next"}, c.window_class);
        a.delivery_profiles_for_testing() = c.user;
        ui.yes_no_answer = c.answer;
        EXPECT_EQ(a.send_selected(), c.sent);
        EXPECT_EQ(ui.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            // The question names the line count and quotes the profile's name.
            EXPECT_NE(ui.questions[0].find("This row has 2 lines"), std::string::npos) << ui.questions[0];
            EXPECT_NE(ui.questions[0].find("\"PuTTY\""), std::string::npos) << ui.questions[0];
        }
        EXPECT_EQ(saved_state().tabs[0].sent_indices.size(), c.sent ? 1u : 0u);
        if (!c.sent) {
            EXPECT_EQ(typed(), "");
            EXPECT_EQ(ui.status(), "Send cancelled: the row has line breaks.");
        }
    }
}

TEST_F(MultiLine, ContinuousSendStopsBeforeTheRowInsteadOfAsking) {
    TrellyApp& a = ready({"echo a", "ls\npwd", "echo c"}, "PuTTY");
    // "echo a" is sent, then the run stops before the row with line breaks instead of asking. 20 s
    // is enough time for every row, so the stop is not a timeout.
    a._start_continuous_send();
    scheduler.advance(20000);
    EXPECT_FALSE(a.continuous_sending());
    EXPECT_EQ(typed(), "echo a");
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ui.status(),
              "Continuous send stopped: the next row has line breaks, and the target's profile \"PuTTY\" asks "
              "before those: ls\npwd");
    EXPECT_EQ(saved_state().tabs[0].sent_indices, (std::vector<std::size_t>{0}));
}

TEST_F(MultiLine, BroadcastAsksOnceWhenATerminalIsAmongTheWindows) {
    TrellyApp& a = ready({"ls\npwd"}, "PuTTY");
    const WindowHandle editor = desktop.open_window("Editor", 2100);
    ui.yes_no_answer = false;
    a._open_broadcast_dialog();
    // Choose every listed window, the terminal and the editor.
    std::vector<std::size_t> all(ui.broadcast_titles.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    ui.broadcast_choose(all);
    // With two windows chosen there is still one question. Answering no leaves both windows empty.
    EXPECT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(typed(), "");
    EXPECT_EQ(desktop.window(editor).text, "");
    EXPECT_EQ(ui.status(), "Send cancelled: the row has line breaks.");
}

class ProfileDialog : public Profiles {
protected:
    // The editor's answer: the form as shown, changed by `edit`.
    void answer(std::function<void(ProfileForm&)> edit) {
        // Each call queues one answer for the next editor the dialog opens. The edit-and-copy test
        // queues two answers and relies on them being used in order.
        ui.profile_editor_answers.push_back([edit = std::move(edit)](const ProfileForm& shown) {
            ProfileForm f = shown;
            // An empty `edit` accepts the form exactly as proposed.
            if (edit) edit(f);
            return std::optional<ProfileForm>(f);
        });
    }
    std::vector<send::DeliveryProfile> stored() const {
        // Reads what was written to disk, so the tests can compare it with the app's list in
        // memory.
        return send::load_delivery_profiles_file(dir / "RelaydeskProfiles.json").profiles;
    }
};

TEST_F(ProfileDialog, AddForTheCurrentTargetFillsItsProgramAndClassAndTheNextSendUsesIt) {
    TrellyApp& a = ready({"héllo"}, "SimEdit", "C:\\Apps\\simedit.exe");
    ui.profile_manager_presses = {{ProfileAction::add_for_target, std::nullopt}};
    answer([](ProfileForm& f) {
        f.method = 1;  // typing
        // Form fields hold text. The number is checked when the form is stored.
        f.typing_pace_ms = "0";
    });
    a.manage_delivery_profiles();
    ASSERT_EQ(ui.profile_forms_shown.size(), 1u);
    // The form proposes the program's file name without its path, the window class, and that same
    // file name as the profile's name.
    EXPECT_EQ(ui.profile_forms_shown[0].executable, "simedit.exe");
    EXPECT_EQ(ui.profile_forms_shown[0].window_class, "SimEdit");
    EXPECT_EQ(ui.profile_forms_shown[0].name, "simedit.exe");
    EXPECT_EQ(ui.profile_editor_texts.labels[1], "Program (executable):");
    EXPECT_EQ(ui.status(), "Added delivery profile: simedit.exe");
    ASSERT_EQ(a.delivery_profiles().size(), 1u);
    EXPECT_EQ(stored(), a.delivery_profiles());
    // The first snapshot is the list as the dialog opens and the second is the list after the add.
    // The user's profile comes first, and the built-ins follow, starting with Windows console.
    ASSERT_EQ(ui.profile_manager_lines.size(), 2u);
    EXPECT_EQ(ui.profile_manager_lines[1].front(), "simedit.exe — simedit.exe, class SimEdit");
    EXPECT_EQ(ui.profile_manager_lines[1][1], "Windows console — class ConsoleWindowClass (built-in)");
    EXPECT_EQ(footer(), "Target · Profile: simedit.exe");

    // The new profile types, so the non-ASCII "héllo" arrives as Unicode keystrokes.
    EXPECT_TRUE(a.send_selected());
    EXPECT_EQ(typed(), "héllo");
    EXPECT_TRUE(typed_as_unicode());
}

TEST_F(ProfileDialog, EditCopyAndDeleteTheUsersProfilesButNeverTheBuiltInOnes) {
    TrellyApp& a = ready({"x"});
    a.delivery_profiles_for_testing() = {mine("One", "one.exe"), mine("Two", "two.exe")};
    const std::size_t first_builtin = 2;  // PuTTY is the third built-in
    const std::size_t putty = first_builtin + 2;
    // Editing user profile 0 opens an editor, and copying PuTTY opens one too. Editing or removing
    // PuTTY is refused, and so is editing with nothing selected. Removing "Two" asks first and
    // goes ahead under the fixture's default answer.
    ui.profile_manager_presses = {
        {ProfileAction::edit, 0},
        {ProfileAction::edit, putty},
        {ProfileAction::remove, putty},
        {ProfileAction::copy, putty},
        {ProfileAction::remove, 1},
        {ProfileAction::edit, std::nullopt},
    };
    answer([](ProfileForm& f) { f.name = "One renamed"; });
    answer({});  // the copy as proposed
    a.manage_delivery_profiles();
    ASSERT_EQ(ui.profile_forms_shown.size(), 2u) << "no editor for a built-in or without a selection";
    EXPECT_EQ(ui.profile_forms_shown[1].name, "PuTTY (copy)");
    EXPECT_EQ(ui.profile_forms_shown[1].paste_shortcut, "Shift+Insert");
    ASSERT_EQ(a.delivery_profiles().size(), 2u);
    EXPECT_EQ(a.delivery_profiles()[0].name, "One renamed");
    EXPECT_EQ(a.delivery_profiles()[1].name, "PuTTY (copy)");
    EXPECT_EQ(a.delivery_profiles()[1].window_class, "PuTTY");
    EXPECT_FALSE(a.delivery_profiles()[1].built_in);
    EXPECT_EQ(stored(), a.delivery_profiles());
    EXPECT_EQ(ui.questions.size(), 1u) << "deleting asks";
    EXPECT_EQ(ui.status(), "Select a profile in the list first.");
    EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(),
                        "Built-in profiles cannot be changed or deleted; copy one to make your own."),
              ui.statuses.end());
    EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(), "Deleted delivery profile: Two"), ui.statuses.end());
    // The last snapshot lists the two user profiles followed by every built-in.
    EXPECT_EQ(ui.profile_manager_lines.back().size(), 2 + send::builtin_delivery_profiles().size());
}

TEST_F(ProfileDialog, MovingTheUsersProfilesDecidesWhichOneATargetGetsAndTheOrderIsSavedAndExported) {
    TrellyApp& a = ready({"x"});
    // Both name the target: the first of the user's profiles wins.
    a.delivery_profiles_for_testing() = {mine("By program", "simedit.exe"), mine("By class", "", "SimEdit"),
                                         mine("Other", "other.exe")};
    scheduler.advance(TARGET_LABEL_REFRESH_MS);
    EXPECT_EQ(footer(), "Target · Profile: By program");
    const std::size_t first_builtin = 3;
    ui.profile_manager_presses = {
        {ProfileAction::move_up, 1},              // "By class" to the top; the selection follows it
        {ProfileAction::move_up, 0},              // already first: stays
        {ProfileAction::move_down, 2},            // the last of the user's: the built-ins stay after it
        {ProfileAction::move_down, 0},            // "By class" down again...
        {ProfileAction::move_up, 1},              // ...and back up
        {ProfileAction::move_up, first_builtin},  // a built-in keeps its place
        {ProfileAction::move_down, std::nullopt},
    };
    a.manage_delivery_profiles();
    // The selection recorded after each press, in order. After the refused built-in move and after
    // the press with no selection the entry is empty.
    const std::vector<std::optional<std::size_t>> selected = {0, 0, 2, 1, 0, std::nullopt, std::nullopt};
    EXPECT_EQ(ui.profile_manager_selections, selected);
    const auto names = [](const std::vector<send::DeliveryProfile>& profiles) {
        std::vector<std::string> out;
        for (const send::DeliveryProfile& p : profiles) out.push_back(p.name);
        return out;
    };
    const std::vector<std::string> moved = {"By class", "By program", "Other"};
    EXPECT_EQ(names(a.delivery_profiles()), moved);
    EXPECT_EQ(names(stored()), moved);
    // Eight snapshots: the list as the dialog opens and one after each of the seven presses.
    ASSERT_EQ(ui.profile_manager_lines.size(), 8u);
    EXPECT_EQ(ui.profile_manager_lines[1][0], "By class — class SimEdit");
    EXPECT_EQ(ui.profile_manager_lines[1][first_builtin], "Windows console — class ConsoleWindowClass (built-in)");
    EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(),
                        "Moved delivery profile By class to place 1 of 3; your profiles are tried in this order."),
              ui.statuses.end());
    EXPECT_NE(std::find(ui.statuses.begin(), ui.statuses.end(),
                        "Built-in profiles cannot be changed or deleted; copy one to make your own."),
              ui.statuses.end());
    EXPECT_EQ(ui.status(), "Select a profile in the list first.");
    EXPECT_EQ(footer(), "Target · Profile: By class");

    // The order goes out with the settings and comes back in with them.
    ui.save_answer = dir / "export.ini";
    a._save_settings_to_file();
    a.delivery_profiles_for_testing() = {mine("Here", "here.exe")};
    ui.open_answer = dir / "export.ini";
    a._load_settings_from_file();
    EXPECT_EQ(names(a.delivery_profiles()), moved);
    EXPECT_EQ(names(stored()), moved);
}

TEST_F(ProfileDialog, AFormTheCheckRefusesIsNotStored) {
    struct Case {
        const char* name;
        std::function<void(ProfileForm&)> edit;
        const char* problem;
    };
    // Each case breaks one field. The ranges are 0–1000 for pace, 100–60000 for the read wait and
    // 0–2000 for the settle time.
    const Case cases[] = {
        {"no name", [](ProfileForm& f) { f.name = "  "; }, "A delivery profile needs a name."},
        {"nothing to match", [](ProfileForm& f) { f.executable = f.window_class = ""; },
         "A delivery profile needs a program or a window class to match."},
        {"bad shortcut", [](ProfileForm& f) { f.paste_shortcut = "Ctrl+Banana"; },
         "The profile's paste shortcut is not a valid key combination."},
        {"pace not a number", [](ProfileForm& f) { f.typing_pace_ms = "fast"; },
         "Typing pace (ms between keys) takes a whole number from 0 to 1000."},
        {"read wait too short", [](ProfileForm& f) { f.clipboard_read_wait_ms = "5"; },
         "Clipboard read wait (ms) takes a whole number from 100 to 60000."},
        {"settle too long", [](ProfileForm& f) { f.activation_settle_ms = "99999"; },
         "Settle after activation (ms) takes a whole number from 0 to 2000."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        TrellyApp& a = ready({"x"});
        ui.profile_manager_presses = {{ProfileAction::add_for_target, std::nullopt}};
        answer(c.edit);
        a.manage_delivery_profiles();
        ASSERT_EQ(ui.profile_editor_problems.size(), 1u);
        EXPECT_EQ(ui.profile_editor_problems[0], c.problem);
        EXPECT_TRUE(a.delivery_profiles().empty());
        // A refused form adds no profile and writes no profiles file.
        EXPECT_FALSE(std::filesystem::exists(dir / "RelaydeskProfiles.json"));
    }
}

TEST_F(ProfileDialog, AddForTheCurrentTargetWithoutATargetSaysSo) {
    // No target window was opened, so the dialog has no program or class to fill in.
    TrellyApp& a = start_with_rows({"x"});
    ui.profile_manager_presses = {{ProfileAction::add_for_target, std::nullopt}};
    a.manage_delivery_profiles();
    EXPECT_TRUE(ui.profile_forms_shown.empty());
    EXPECT_EQ(ui.status(), "There is no target window yet: switch to the program first, then add a profile for it.");
}

class ProfilesFile : public ProfileDialog {};

TEST_F(ProfilesFile, ProfilesFromTheFileApplyAndAMalformedFileIsKeptAsideWhileTheBuiltInsStillApply) {
    // The file is written before the app starts, so it is loaded at startup.
    write("RelaydeskProfiles.json",
          send::delivery_profiles_to_bytes(std::vector<send::DeliveryProfile>{mine("Stored", "simedit.exe")}));
    {
        TrellyApp& a = ready({"x"});
        ASSERT_EQ(a.delivery_profiles().size(), 1u);
        EXPECT_EQ(footer(), "Target · Profile: Stored");
    }
    reset_world();
    // A malformed file: a status warns about it, and the built-in PuTTY profile still names the
    // target and pastes with Shift+Insert. The file is left as it was.
    write("RelaydeskProfiles.json", "{\"profiles\": [ oops");
    TrellyApp& a = ready({"echo a"}, "PuTTY");
    EXPECT_NE(std::find_if(ui.statuses.begin(), ui.statuses.end(),
                           [](const std::string& s) {
                               return s.find("The delivery profiles file could not be read") != std::string::npos;
                           }),
              ui.statuses.end());
    EXPECT_EQ(footer(), "Target · Profile: PuTTY");
    EXPECT_TRUE(a.send_selected());
    EXPECT_TRUE(pressed(send::VK_INSERT));
    EXPECT_EQ(read("RelaydeskProfiles.json"), "{\"profiles\": [ oops") << "not replaced unseen";

    // The first change keeps the unreadable file aside, then writes the list.
    ui.profile_manager_presses = {{ProfileAction::add_for_target, std::nullopt}};
    answer({});
    a.manage_delivery_profiles();
    ASSERT_EQ(stored().size(), 1u);
    bool aside = false;
    // The file set aside is named with this prefix plus a suffix, and it keeps the malformed text
    // exactly.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().filename().string().starts_with("RelaydeskProfiles.json.unreadable-")) {
            aside = true;
            EXPECT_EQ(files::read_file(entry.path()).value_or(""), "{\"profiles\": [ oops");
        }
    EXPECT_TRUE(aside);
}

TEST_F(ProfilesFile, SettingsExportCarriesTheProfilesAndImportTakesThemUnlessTheFileHasNone) {
    TrellyApp& a = ready({"x"});
    a.delivery_profiles_for_testing() = {mine("Exported", "exported.exe")};
    ui.save_answer = dir / "export.ini";
    a._save_settings_to_file();
    const std::string exported = read("export.ini");
    // The export carries a [delivery_profiles] section whose profiles key holds the JSON list,
    // with CRLF line ends.
    EXPECT_NE(exported.find("[delivery_profiles]\r\nprofiles = {\"profiles\": [{\"name\": \"Exported\""), std::string::npos)
        << exported;

    struct Case {
        const char* name;
        std::string file;
        const char* kept_or_taken;  // the first profile's name afterwards
        bool warned;
    };
    // The export cut off before that section stands in for a file with no profiles.
    const std::string old_file = exported.substr(0, exported.find("[delivery_profiles]"));
    // Profiles in the file replace the current ones. A file without the section keeps "Here". An
    // unreadable section also keeps "Here" and adds a warning, and the load is still reported.
    const Case cases[] = {
        {"an export with profiles", exported, "Exported", false},
        {"an export from before profiles", old_file, "Here", false},
        {"unreadable profiles", old_file + "[delivery_profiles]\r\nprofiles = [oops\r\n", "Here", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from "Here", so a kept list can be told apart from a taken one.
        a.delivery_profiles_for_testing() = {mine("Here", "here.exe")};
        write("import.ini", c.file);
        ui.open_answer = dir / "import.ini";
        a._load_settings_from_file();
        ASSERT_FALSE(a.delivery_profiles().empty());
        EXPECT_EQ(a.delivery_profiles()[0].name, c.kept_or_taken);
        EXPECT_EQ(ui.status().find("The delivery profiles in that file could not be read") != std::string::npos, c.warned)
            << ui.status();
        EXPECT_EQ(ui.status().starts_with("Loaded settings from: "), true) << ui.status();
    }
    // Only the first import took profiles and stored them. Setting profiles for testing and the
    // imports that kept "Here" leave the file as that import wrote it.
    EXPECT_EQ(stored().front().name, "Exported");
}

}  // namespace
}  // namespace relaydesk::sim
