// Typing deliveries with the options set directly: the key modes against the target's keyboard
// layout, the pace between keys, consoles and characters outside the BMP, and Windows'
// foreground rule at the delivery.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/delivery_engine.hpp"
#include "sim/sim_desktop.hpp"
#include "sim/virtual_scheduler.hpp"

namespace relaydesk::sim {
namespace {

using send::KeyMode;

// Drives DeliveryEngine directly on a SimDesktop and a virtual clock, without the app. SetUp opens
// one target and puts it in front.
class TypingDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        target = desktop.open_window("Target");
        desktop.foreground = target;
    }
    // Builds typing options with the given key mode. The default pace of 0 puts no wait between
    // keys.
    DeliveryOptions typing(KeyMode mode, int pace_ms = 0) {
        DeliveryOptions o;
        o.method = SendMethod::typing;
        o.key_mode = mode;
        o.typing_delay_ms = pace_ms;
        return o;
    }
    // The delivery's failure text, or empty when it went through.
    std::string send(std::string_view text, const DeliveryOptions& options, WindowHandle to = 0) {
        // A target of 0 means the fixture's window. Only SendError is turned into text; any other
        // exception still fails the test.
        try {
            engine.send_text_to_window(to ? to : target, text, options);
            return {};
        } catch (const SendError& e) {
            return e.what();
        }
    }
    // Takes a plain function pointer, so the two free predicates below can be passed as they are.
    std::size_t records_where(bool (*pred)(const send::KeyboardRecord&)) const {
        return static_cast<std::size_t>(std::count_if(desktop.injected.begin(), desktop.injected.end(), pred));
    }

    SimDesktop desktop;
    VirtualScheduler scheduler;
    // Members are built in the order they are declared, so desktop and scheduler exist before the
    // engine is built on them. The one SimDesktop fills all three desktop-side parameters.
    DeliveryEngine engine{desktop, desktop, desktop, scheduler};
    WindowHandle target = 0;
};

bool typed_as_unicode(const send::KeyboardRecord& r) { return r.unicode; }
bool typed_by_scan_code(const send::KeyboardRecord& r) { return r.scan_code; }

// "Hi, €!" is six characters, so Unicode mode injects 12 records, a key down and a key up for
// each. Scan-code mode sends only the euro as Unicode, which gives 2 records. A console drops all
// 14 Unicode records of "echo 42", so nothing arrives, yet the send reports no failure. A "\r\n"
// pair arrives as one Enter.
TEST_F(TypingDelivery, EachKeyModeDeliversTheRowIntactWhereTheTargetTakesIt) {
    struct Case {
        const char* name;
        KeyMode mode;
        bool console;  // takes the layout's keys only, as Wine's console
        std::string text;
        std::string arrived;
        std::size_t unicode_records;
    };
    const Case cases[] = {
        {"unicode into an edit box", KeyMode::unicode, false, "Hi, €!", "Hi, €!", 12},
        {"scan codes, Unicode for the missing euro", KeyMode::scan_codes, false, "Hi, €!", "Hi, €!", 2},
        {"layout keys with line breaks", KeyMode::layout_keys, false, "ls -la ~\r\nexit", "ls -la ~<Enter>exit", 0},
        {"a console drops Unicode keystrokes", KeyMode::unicode, true, "echo 42", "", 14},
        {"a console takes layout keys", KeyMode::layout_keys, true, "echo 42 > C:\\out.txt\n",
         "echo 42 > C:\\out.txt<Enter>", 0},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the text, the console flag and the record list are reset
        // each time.
        desktop.window(target).text.clear();
        desktop.window(target).layout_keys_only = c.console;
        desktop.injected.clear();
        EXPECT_EQ(send(c.text, typing(c.mode)), "") << c.name;
        EXPECT_EQ(desktop.window(target).text, c.arrived) << c.name;
        EXPECT_EQ(records_where(typed_as_unicode), c.unicode_records) << c.name;
        if (c.mode != KeyMode::unicode) {
            EXPECT_GT(records_where(typed_by_scan_code), 0u) << c.name;
        }
        // Characters such as "~", ">" and "\\" need a modifier, and every modifier pressed must be
        // released again.
        EXPECT_TRUE(desktop.keys_down().empty()) << c.name << ": a modifier stayed down";
    }
}

// The layout has no euro key, so the whole row is refused before any key is sent or the target is
// raised. The same happens once the layout cannot be read at all.
TEST_F(TypingDelivery, ARowTheLayoutCannotTypeStopsBeforeAnythingMoves) {
    const WindowHandle other = desktop.open_window("Other");
    desktop.foreground = other;  // the target is behind: a refusal must not even bring it forward
    EXPECT_EQ(send("echo €5", typing(KeyMode::layout_keys)),
              "The target's keyboard layout has no key for \u201C\u20AC\u201D (U+20AC), so nothing was typed. "
              "Send this row by paste or Unicode typing instead.");
    // Resetting desktop.layout leaves no layout to read, so both layout-based modes must refuse.
    desktop.layout.reset();
    for (const KeyMode mode : {KeyMode::layout_keys, KeyMode::scan_codes})
        EXPECT_EQ(send("abc", typing(mode)), "Could not read the keyboard layout of the target window, so nothing was typed.");
    EXPECT_TRUE(desktop.injected.empty());
    EXPECT_EQ(desktop.foreground, other);
    // The count of 0 shows the engine did not even try to bring the target forward before
    // refusing.
    EXPECT_EQ(desktop.foreground_attempts, 0);
    // Unicode typing needs no layout.
    EXPECT_EQ(send("abc", typing(KeyMode::unicode)), "");
    EXPECT_EQ(desktop.window(target).text, "abc");
}

// The missing "z" comes from the layout asked of the target. It goes as one Unicode key down and
// up, so 2 records. The layout is queried once for the whole row, not once per character.
TEST_F(TypingDelivery, TheLayoutIsAskedOfTheTargetForTheRowsCharacters) {
    // A layout without "z" on the target's thread: the row's "z" goes as Unicode in scan-code mode.
    desktop.layout->keys.erase(U'z');
    EXPECT_EQ(send("zoo", typing(KeyMode::scan_codes)), "");
    EXPECT_EQ(desktop.window(target).text, "zoo");
    EXPECT_EQ(records_where(typed_as_unicode), 2u);
    EXPECT_EQ(desktop.layout_queries, 1);
}

// "Ab c" is four characters, so there are four input calls. Each call comes at least 16 ms after
// the one before on the virtual clock, and this holds in both modes.
TEST_F(TypingDelivery, ThePaceSeparatesEveryKeyOfTheRow) {
    for (const KeyMode mode : {KeyMode::unicode, KeyMode::scan_codes}) {
        std::vector<std::int64_t> at;
        desktop.on_input = [&] { at.push_back(scheduler.now_ms()); };
        desktop.window(target).text.clear();
        EXPECT_EQ(send("Ab c", typing(mode, 16)), "");
        EXPECT_EQ(desktop.window(target).text, "Ab c");
        ASSERT_EQ(at.size(), 4u) << "one call per character";
        for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 16);
    }
}

// The emoji lies outside the BMP. Consoles that take a paste get the row pasted instead of typed,
// with a notice. Wine's console refuses the row, and an edit box is typed into as asked. The
// user's clipboard holds its own text again at the end of every case.
TEST_F(TypingDelivery, ARowWithCharactersOutsideTheBmpGoesToAConsoleByPasteOrNotAtAll) {
    struct Case {
        const char* name;
        std::string window_class;
        KeyMode mode;
        std::string failure;  // empty: delivered
        bool pasted;
    };
    const Case cases[] = {
        {"Windows console, Unicode typing", "ConsoleWindowClass", KeyMode::unicode, "", true},
        {"Windows Terminal, scan codes", "CASCADIA_HOSTING_WINDOW_CLASS", KeyMode::scan_codes, "", true},
        {"Wine's console takes no paste", "WineConsoleClass", KeyMode::layout_keys,
         "This row holds characters that a console garbles when they are typed (such as emoji), and this console "
         "takes no paste, so nothing was sent.",
         false},
        {"an edit box is typed into", "SimEdit", KeyMode::unicode, "", false},
    };
    for (const Case& c : cases) {
        desktop.window(target).text.clear();
        desktop.window(target).class_name = c.window_class;
        desktop.set_clipboard(std::string("user's"));
        desktop.injected.clear();
        EXPECT_EQ(send("echo 😀 done", typing(c.mode)), c.failure) << c.name;
        EXPECT_EQ(desktop.window(target).text, c.failure.empty() ? "echo 😀 done" : "") << c.name;
        EXPECT_EQ(desktop.pasted_unlisted.size(), c.pasted ? 1u : 0u) << c.name;
        EXPECT_EQ(desktop.clipboard_text(), "user's") << c.name;
        if (c.pasted) {
            EXPECT_EQ(records_where(typed_as_unicode), 0u) << c.name;
            EXPECT_EQ(engine.take_notice().value_or(""),
                      "The row was pasted instead of typed, since a console garbles typed characters such as emoji.")
                << c.name;
        }
        desktop.pasted_unlisted.clear();
    }
    // A console row within the BMP is typed as asked.
    desktop.window(target).class_name = "ConsoleWindowClass";
    desktop.window(target).text.clear();
    // "ж" lies inside the BMP, so the console gets it typed, with no paste.
    EXPECT_EQ(send("echo ж", typing(KeyMode::unicode)), "");
    EXPECT_TRUE(desktop.pasted_unlisted.empty());
}

// The window in front belongs to process 3000. The target can be raised only when the user's click
// went elsewhere, or when one of the three grants applies. This holds for both typing and paste,
// and the window in front never receives text.
TEST_F(TypingDelivery, TheForegroundRuleDecidesWhetherTheTargetCanBeBroughtForward) {
    const WindowHandle other = desktop.open_window("Other", 3000);
    struct Case {
        const char* name;
        void (*grant)(SimDesktop&);
        bool delivered;
    };
    const Case cases[] = {
        {"the user's last click went to another program", [](SimDesktop&) {}, false},
        {"the hotkey's press is our input", [](SimDesktop& d) { d.press_hotkey(0, 0); }, true},
        {"the foreground program allowed us", [](SimDesktop& d) { d.allowed_by_foreground = SimWindows::OWN_PROCESS_ID; }, true},
        {"our own window was clicked", [](SimDesktop& d) { d.user_activates(d.own_window); }, true},
    };
    for (const Case& c : cases) {
        for (const SendMethod method : {SendMethod::typing, SendMethod::paste}) {
            desktop.window(target).text.clear();
            // Each run begins with the user's click in the other program, so a grant made in an
            // earlier run does not carry into this one.
            desktop.user_activates(other);
            c.grant(desktop);
            DeliveryOptions options = typing(KeyMode::unicode);
            options.method = method;
            const std::string failure = send("ok", options);
            EXPECT_EQ(failure.empty(), c.delivered) << c.name << ": " << failure;
            EXPECT_EQ(desktop.window(target).text, c.delivered ? "ok" : "") << c.name;
            EXPECT_EQ(desktop.window(other).text, "") << c.name << ": nothing may go to the window in front";
        }
    }
}

}  // namespace
}  // namespace relaydesk::sim
