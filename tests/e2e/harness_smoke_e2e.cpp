// The harness itself, proven on the target application: launching, finding windows and controls,
// typing and chords, the clipboard, message boxes, files, closing and ending a process tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "harness/e2e_harness.hpp"

namespace relaydesk::e2e {
namespace {

// The process id in the title keeps windows of concurrently running test processes from matching
// one another's exact-title queries.
std::string test_title(std::string_view what) {
    return "Relaydesk E2E " + std::string(what) + " " + std::to_string(GetCurrentProcessId());
}

TEST(HarnessSmoke, TypedTextArrivesInTheFocusedTextBox) {
    TargetApp target;
    ASSERT_TRUE(target.start({.title = test_title("typing")})) << target.error();
    EXPECT_EQ(class_name_of(target.window()), kTargetWindowClass);
    EXPECT_EQ(window_text(target.window()), test_title("typing"));
    // On failure, the foreground and target handles are printed to show what took the focus.
    ASSERT_TRUE(target.focus()) << "foreground " << foreground_window() << " target " << target.window();

    const InputResult typed = type_text("Hello, Wine! \xC3\xBCn\xC3\xAF \xF0\x9F\x98\x80\nline two");
    EXPECT_TRUE(typed.ok()) << typed.sent << "/" << typed.requested << " error " << typed.error;
    std::string last;
    // The expected text has \r\n where \n was typed; the rest is the same bytes.
    EXPECT_TRUE(target.wait_for_text("Hello, Wine! \xC3\xBCn\xC3\xAF \xF0\x9F\x98\x80\r\nline two", 5s, &last)) << last;
}

TEST(HarnessSmoke, ChordPastesTheClipboard) {
    ASSERT_TRUE(set_clipboard_text("pasted \xE2\x9C\x93"));
    EXPECT_EQ(clipboard_text(), "pasted \xE2\x9C\x93");
    TargetApp target;
    ASSERT_TRUE(target.start({.title = test_title("paste"), .text = "before "})) << target.error();
    ASSERT_TRUE(target.focus());
    // The caret moves past the preset "before " so that the paste appends.
    ASSERT_TRUE(press_chord("Ctrl+End").ok());
    ASSERT_TRUE(press_chord("Ctrl+V").ok());
    std::string last;
    EXPECT_TRUE(target.wait_for_text("before pasted \xE2\x9C\x93", 5s, &last)) << last;
}

TEST(HarnessSmoke, MessageBoxIsReadAndAnswered) {
    TargetApp target;
    ASSERT_TRUE(target.start({.title = test_title("ask"), .ask = "Proceed with \xC3\xA9tape 2?"})) << target.error();
    const std::optional<DialogInfo> box = wait_for_dialog(target.pid(), 5s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Target question");
    EXPECT_EQ(box->text, "Proceed with \xC3\xA9tape 2?");
    // Button ids are checked by presence, not by order.
    EXPECT_NE(std::find(box->button_ids.begin(), box->button_ids.end(), IDYES), box->button_ids.end());
    EXPECT_NE(std::find(box->button_ids.begin(), box->button_ids.end(), IDNO), box->button_ids.end());
    ASSERT_TRUE(dismiss_dialog(box->window, IDNO));
    std::string last;
    // The target writes the id of the answered button into its text.
    EXPECT_TRUE(target.wait_for_text("answer=" + std::to_string(IDNO), 5s, &last)) << last;
    EXPECT_FALSE(find_dialog(target.pid()));
}

TEST(HarnessSmoke, ClosingWritesTheFileTheTestReads) {
    TempFolder folder("close");
    ASSERT_TRUE(folder.valid());
    const std::filesystem::path out = folder.path() / L"saved.txt";
    TargetApp target;
    ASSERT_TRUE(target.start({.title = test_title("close"), .text = "start \xC3\xBC", .save_to = out})) << target.error();
    ASSERT_TRUE(target.focus());
    ASSERT_TRUE(press_chord("Ctrl+End").ok());
    ASSERT_TRUE(type_text("!").ok());
    ASSERT_TRUE(target.wait_for_text("start \xC3\xBC!", 5s));
    // close returns the exit code, expected to be 0.
    EXPECT_EQ(target.close(5s), 0u);
    EXPECT_EQ(read_file(out), "start \xC3\xBC!");
    // 9 is the file's byte count: 6 for "start ", 2 for the escaped pair and 1 for "!".
    EXPECT_EQ(wait_for_file(out, 1s, [](const std::string& s) { return s.size() == 9; }), "start \xC3\xBC!");
    EXPECT_FALSE(read_file(folder.path() / L"missing.txt"));

    // The path is copied first so the existence check does not go through the removed folder.
    const std::filesystem::path kept = folder.path();
    EXPECT_TRUE(folder.remove());
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(HarnessSmoke, TerminatingEndsTheWholeProcessTree) {
    TargetApp target;
    ASSERT_TRUE(target.start({.title = test_title("tree"), .spawn_child = true})) << target.error();
    // pid 0 is used because the child window belongs to another process; its title is the parent's
    // with " child" added.
    const HWND child_window = wait_for_window(WindowQuery{0, kTargetWindowClass, test_title("tree") + " child"}, 10s);
    ASSERT_TRUE(child_window);
    const DWORD child_pid = process_of(child_window);
    ASSERT_NE(child_pid, target.pid());
    EXPECT_NE(std::find(descendant_processes(target.pid()).begin(), descendant_processes(target.pid()).end(), child_pid),
              descendant_processes(target.pid()).end());

    target.process().terminate_tree();
    EXPECT_FALSE(target.process().running());
    // The child is looked up by pid because it is a separate process that the parent's handle does
    // not cover.
    EXPECT_TRUE(wait_until([&] { return !process_alive(child_pid); }, 5s));
    EXPECT_TRUE(wait_for_window_gone(child_window, 5s));
}

TEST(HarnessSmoke, ChordTextMapsToVirtualKeys) {
    struct Case {
        const char* chord;
        std::optional<std::vector<WORD>> keys;
    };
    const Case cases[] = {
        {"Ctrl+Alt+V", std::vector<WORD>{VK_CONTROL, VK_MENU, 'V'}},
        {"shift+tab", std::vector<WORD>{VK_SHIFT, VK_TAB}},
        {"F12", std::vector<WORD>{VK_F12}},
        {"Ctrl+Shift+PageDown", std::vector<WORD>{VK_CONTROL, VK_SHIFT, VK_NEXT}},
        {"Alt+4", std::vector<WORD>{VK_MENU, '4'}},
        {"F25", std::nullopt},
        {"F1x", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"", std::nullopt},
        {"Hyper+A", std::nullopt},
    };
    // Valid chords map to their virtual keys in order. An out-of-range F key, a malformed key, an
    // empty part, an empty chord and an unknown modifier all give nullopt.
    for (const Case& c : cases) EXPECT_EQ(parse_chord(c.chord), c.keys) << c.chord;
    // A chord that does not parse is reported as ERROR_INVALID_PARAMETER rather than sent.
    EXPECT_EQ(press_chord("Ctrl+Nope").error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(HarnessSmoke, ArgumentsAreQuotedForTheCommandLine) {
    EXPECT_EQ(quote_argument(L"plain"), L"plain");
    // An empty argument must become a pair of quotes to survive as an argument.
    EXPECT_EQ(quote_argument(L""), L"\"\"");
    EXPECT_EQ(quote_argument(L"two words"), L"\"two words\"");
    // Embedded quotes are escaped with a backslash inside the surrounding quotes.
    EXPECT_EQ(quote_argument(L"say \"hi\""), L"\"say \\\"hi\\\"\"");
    // A trailing backslash is doubled so that it does not escape the closing quote.
    EXPECT_EQ(quote_argument(L"C:\\dir with space\\"), L"\"C:\\dir with space\\\\\"");
}

}  // namespace
}  // namespace relaydesk::e2e
