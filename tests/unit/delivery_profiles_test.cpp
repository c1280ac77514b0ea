// Which delivery profile a window gets, the built-in list, and the profiles file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/send/delivery_profiles.hpp"

namespace relaydesk::send {
namespace {

// Builds a profile that names only what it matches on; every other field keeps the default of
// DeliveryProfile.
DeliveryProfile user(std::string name, std::string executable, std::string window_class) {
    DeliveryProfile p;
    p.name = std::move(name);
    p.executable = std::move(executable);
    p.window_class = std::move(window_class);
    return p;
}

TEST(DeliveryProfiles, MatchingTakesTheUsersFirstThenBuiltInsThenNone) {
    // "Nothing named" has neither an executable nor a class, so it must match no window. "Path"
    // stores a full path with an upper-case extension.
    const std::vector<DeliveryProfile> mine = {
        user("My PuTTY", "putty.exe", ""),
        user("Both", "tool.exe", "ToolWindow"),
        user("Nothing named", "", ""),
        user("Path", "C:\\Tools\\Editor.EXE", ""),
    };
    struct Case {
        const char* executable;
        const char* window_class;
        const char* expected;  // nullptr: the settings
    };
    // User profiles are tried first, then the built-ins. "tool.exe" with "Other" expects nullptr
    // even though built-ins exist, so no built-in matches it either. "puttyx.exe" checks that
    // names are compared whole, not by prefix.
    const Case cases[] = {
        {"putty.exe", "PuTTY", "My PuTTY"},          // the user's profile wins over the built-in one
        {"PUTTY.EXE", "", "My PuTTY"},               // ASCII case ignored
        {"C:\\Program Files\\PuTTY\\putty.exe", "", "My PuTTY"},  // executable compared by file name
        {"kitty.exe", "putty", "PuTTY"},             // built-in by class, case ignored
        {"tool.exe", "ToolWindow", "Both"},
        {"tool.exe", "Other", nullptr},              // both named: both must match
        {"other.exe", "ToolWindow", nullptr},
        {"editor.exe", "Anything", "Path"},          // a stored path matches by its file name
        {"", "", nullptr},                           // nothing known; the empty profile matches nothing
        {"notepad.exe", "Notepad", nullptr},
        {"mstsc.exe", "TscShellContainerClass", "Remote Desktop"},
        {"wineconsole.exe", "WineConsoleClass", "Wine console"},
        {"puttyx.exe", "PuTTYx", nullptr},           // no prefix matches
    };
    for (const Case& c : cases) {
        // The braced pair is the window's executable first and its class second.
        const DeliveryProfile* p = match_delivery_profile(mine, {c.executable, c.window_class});
        if (c.expected == nullptr) {
            // Google Test evaluates the streamed message only when the check fails, that is when p
            // is non-null, so p->name is read only then.
            EXPECT_EQ(p, nullptr) << c.executable << " / " << c.window_class << " got " << p->name;
        } else {
            ASSERT_NE(p, nullptr) << c.executable << " / " << c.window_class;
            EXPECT_EQ(p->name, c.expected) << c.executable << " / " << c.window_class;
        }
    }
}

TEST(DeliveryProfiles, BuiltInsDeliverAsEachKindOfWindowNeeds) {
    struct Case {
        const char* window_class;
        const char* executable;
        SendMethod method;
        const char* paste_shortcut;
        KeyMode key_mode;
        bool asks;
    };
    // Terminal classes paste; PuTTY and mintty paste with Shift+Insert. The Wine console types
    // with layout keys. The remote-session entries, keyed by class or by executable alone, do not
    // ask before multi-line text, and only TeamViewer pastes.
    const Case cases[] = {
        {"ConsoleWindowClass", "", SendMethod::paste, "Ctrl+V", KeyMode::unicode, true},
        {"CASCADIA_HOSTING_WINDOW_CLASS", "", SendMethod::paste, "Ctrl+V", KeyMode::unicode, true},
        {"PuTTY", "", SendMethod::paste, "Shift+Insert", KeyMode::unicode, true},
        {"mintty", "", SendMethod::paste, "Shift+Insert", KeyMode::unicode, true},
        {"WineConsoleClass", "", SendMethod::typing, "Ctrl+V", KeyMode::layout_keys, true},
        {"TscShellContainerClass", "mstsc.exe", SendMethod::typing, "Ctrl+V", KeyMode::scan_codes, false},
        {"", "VirtualBoxVM.exe", SendMethod::typing, "Ctrl+V", KeyMode::scan_codes, false},
        {"", "TeamViewer.exe", SendMethod::paste, "Ctrl+V", KeyMode::unicode, false},
    };
    for (const Case& c : cases) {
        // With an empty user list, only a built-in can match.
        const DeliveryProfile* p = match_delivery_profile({}, {c.executable, c.window_class});
        ASSERT_NE(p, nullptr) << c.window_class << c.executable;
        EXPECT_TRUE(p->built_in);
        EXPECT_EQ(p->method, c.method) << p->name;
        EXPECT_EQ(p->paste_shortcut, c.paste_shortcut) << p->name;
        EXPECT_EQ(p->key_mode, c.key_mode) << p->name;
        EXPECT_EQ(p->ask_before_multiline, c.asks) << p->name;
        // A scan-code profile must type no faster than the remote pace, so its pause per key is at
        // least REMOTE_TYPING_PACE_MS.
        if (c.key_mode == KeyMode::scan_codes) {
            EXPECT_GE(p->typing_pace_ms, REMOTE_TYPING_PACE_MS) << p->name;
        }
    }
    // The TeamViewer built-in waits the remote clipboard read time before the clipboard is
    // restored.
    EXPECT_EQ(match_delivery_profile({}, {"TeamViewer.exe", ""})->clipboard_read_wait_ms, REMOTE_CLIPBOARD_READ_WAIT_MS);
    // Every built-in passes the same validation that user-entered profiles go through.
    for (const DeliveryProfile& p : builtin_delivery_profiles()) EXPECT_EQ(delivery_profile_problem(p), std::nullopt) << p.name;
}

TEST(DeliveryProfiles, FileKeepsEveryFieldOfTheUsersProfilesAndNoBuiltIn) {
    // A non-ASCII name checks that UTF-8 text survives the file unchanged.
    DeliveryProfile p = user("Ünïcode — name", "app.exe", "AppClass");
    p.method = SendMethod::typing;
    p.paste_shortcut = "Ctrl+Shift+V";
    p.line_break = LineBreakKey::shift_enter;
    p.typing_pace_ms = 45;
    p.key_mode = KeyMode::scan_codes;
    p.clipboard_read_wait_ms = 7000;
    p.activation_settle_ms = 150;
    p.after_send_key = AfterSendKey::none;
    p.ask_before_multiline = true;
    DeliveryProfile q = user("Class only", "", "Cls");
    q.after_send_key = AfterSendKey::tab;
    // The built-in entry is expected to be dropped on writing, so only two profiles come back.
    const std::vector<DeliveryProfile> stored = {p, q, builtin_delivery_profiles()[0]};

    const std::string bytes = delivery_profiles_to_bytes(stored);
    // The default form is indented by two spaces and uses CR LF line breaks.
    EXPECT_NE(bytes.find("\r\n  \"profiles\": ["), std::string::npos);
    EXPECT_NE(bytes.find("Ünïcode"), std::string::npos);  // written as is
    // The indented form and the compact form (second argument true) must both read back to the
    // same two profiles.
    for (const std::string& text : {bytes, delivery_profiles_to_bytes(stored, true)}) {
        const LoadedDeliveryProfiles back = delivery_profiles_from_bytes(text);
        EXPECT_FALSE(back.unreadable);
        ASSERT_EQ(back.profiles.size(), 2u);
        EXPECT_EQ(back.profiles[0], p);
        EXPECT_EQ(back.profiles[1], q);
    }
    // The compact form contains no line feed at all.
    EXPECT_EQ(delivery_profiles_to_bytes(stored, true).find('\n'), std::string::npos);
}

TEST(DeliveryProfiles, ReaderClampsDefaultsAndSkipsButNeverFails) {
    // The input starts with a UTF-8 BOM. Profile "a" has an executable padded with spaces and
    // out-of-range numbers. Of the next three entries, one has an empty name, one has neither an
    // executable nor a class, and one is a bare number. Profile "c" uses a fractional wait and a
    // numeric flag.
    const LoadedDeliveryProfiles loaded = delivery_profiles_from_bytes(
        "\xEF\xBB\xBF{\"profiles\": ["
        "{\"name\": \"a\", \"executable\": \" a.exe \", \"typing_pace_ms\": -5, \"clipboard_read_wait_ms\": 99999999999999999999,"
        " \"activation_settle_ms\": \"x\", \"method\": \"fax\", \"key_mode\": \"scan_codes\", \"after_send_key\": \"tab\"},"
        "{\"name\": \"\", \"executable\": \"b.exe\"},"
        "{\"name\": \"no window\"},"
        "42,"
        "{\"name\": \"c\", \"window_class\": \"C\", \"clipboard_read_wait_ms\": 1.5, \"ask_before_multiline\": 1}"
        "]}");
    EXPECT_FALSE(loaded.unreadable);
    // The three entries counted here are the empty name, "no window" and 42. Each is dropped and
    // counted, and none makes the whole file unreadable.
    EXPECT_EQ(loaded.skipped, 3u);
    ASSERT_EQ(loaded.profiles.size(), 2u);
    const DeliveryProfile& a = loaded.profiles[0];
    EXPECT_EQ(a.executable, "a.exe");
    // -5 is clamped up to 0, and the twenty-digit wait is clamped to the maximum.
    EXPECT_EQ(a.typing_pace_ms, 0);
    EXPECT_EQ(a.clipboard_read_wait_ms, MAX_CLIPBOARD_READ_WAIT_MS);
    // A string where a number belongs falls back to the default, and the unknown method "fax"
    // falls back to paste.
    EXPECT_EQ(a.activation_settle_ms, DEFAULT_ACTIVATION_SETTLE_MS);
    EXPECT_EQ(a.method, SendMethod::paste);
    EXPECT_EQ(a.key_mode, KeyMode::scan_codes);
    EXPECT_EQ(a.after_send_key, AfterSendKey::tab);
    // The fractional 1.5 ends up at the minimum wait, and 1 is not taken as true for a boolean
    // field.
    EXPECT_EQ(loaded.profiles[1].clipboard_read_wait_ms, MIN_CLIPBOARD_READ_WAIT_MS);
    EXPECT_FALSE(loaded.profiles[1].ask_before_multiline);

    // Each of these is unreadable: profiles given as an object, a top-level array, a cut-off file,
    // a file not starting as UTF-8 text, and an object with no profiles key.
    for (const char* bad : {"{\"profiles\": {}}", "[1, 2]", "{\"profiles\": [", "\xFF\xFE{}", "{}"})
        EXPECT_TRUE(delivery_profiles_from_bytes(bad).unreadable) << bad;
    // Empty text, whitespace only or a BOM only counts as an empty file, not a broken one.
    for (const char* empty : {"", "  \r\n", "\xEF\xBB\xBF"}) {
        EXPECT_FALSE(delivery_profiles_from_bytes(empty).unreadable);
        EXPECT_TRUE(delivery_profiles_from_bytes(empty).profiles.empty());
    }
}

// Each problem is reported as a message key string, and nullopt means the profile is acceptable.
TEST(DeliveryProfiles, ProblemsOfAProfileTheUserEntered) {
    DeliveryProfile ok = user("x", "x.exe", "");
    EXPECT_EQ(delivery_profile_problem(ok), std::nullopt);
    // A name of spaces counts as missing.
    DeliveryProfile unnamed = user("  ", "x.exe", "");
    EXPECT_EQ(delivery_profile_problem(unnamed), "status_profile_name_missing");
    // An executable of a single space with an empty class leaves nothing to match on.
    DeliveryProfile unmatched = user("x", " ", "");
    EXPECT_EQ(delivery_profile_problem(unmatched), "status_profile_match_missing");
    DeliveryProfile bad_key = user("x", "", "C");
    bad_key.paste_shortcut = "Ctrl+Nope";
    EXPECT_EQ(delivery_profile_problem(bad_key), "status_profile_paste_shortcut_invalid");
    bad_key.method = SendMethod::typing;  // a typing profile never presses it
    EXPECT_EQ(delivery_profile_problem(bad_key), std::nullopt);
}

}  // namespace
}  // namespace relaydesk::send
