/*
 * Tests how key-combination text turns into modifier codes plus one main key and back, and how the
 * capture dialog joins its held modifiers with a key name. In the expected numbers, Ctrl is 17,
 * Alt 18 and Shift 16, as the formatting cases show. A parse result is valid when ok() is true:
 * combo is then set and error is empty, and on failure error holds a message quoting the offending
 * part. The round-trip loop ties the parser and the formatter together: formatting a parsed
 * combination must give back its text exactly.
 */
#include "core/send/key_combo.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk::send {
namespace {

TEST(KeyCombo, ParsesValidCombinations) {
    struct Case {
        std::string text;
        std::vector<std::uint16_t> modifiers;
        std::uint16_t key;
    };
    // Parts are trimmed and matched without regard to case, and modifiers keep their typed order
    // and any repeats. For example, " ctrl + alt + v " gives {17, 18} and key 86, while "Ctrl++V"
    // skips the empty middle part and parses like Ctrl+V.
    const Case cases[] = {
        {" ctrl + alt + v ", {17, 18}, 86},
        {"Alt+Ctrl+V", {18, 17}, 86},
        {"Ctrl++V", {17}, 86},
        {"F12", {}, 123},
        {"f1", {}, 112},
        {"Shift+Return", {16}, 13},
        {"CONTROL+Shift+Insert", {17, 16}, 45},
        {"ctrl+ctrl+c", {17, 17}, 67},  // repeats are kept
        {"Delete", {}, 46},
        {"enter", {}, 13},
        {"Tab", {}, 9},
        {"Esc", {}, 27},
        {"escape", {}, 27},
        {"space", {}, 32},
        {"Ctrl+Alt+c", {17, 18}, 67},  // letters as typed, case ignored
        {"Alt+0", {18}, 48},
        {"9", {}, 57},
        {"Ctrl+\u3000V", {17}, 86},  // white space of any kind around parts
    };
    for (const auto& c : cases) {
        const auto r = parse_key_combo(c.text);
        // ASSERT rather than EXPECT, because the next lines dereference r.combo; on a failed parse
        // the test stops instead of reading an empty optional.
        ASSERT_TRUE(r.ok()) << c.text << ": " << r.error;
        EXPECT_EQ(r.combo->modifiers, c.modifiers) << c.text;
        EXPECT_EQ(r.combo->key, c.key) << c.text;
        EXPECT_TRUE(r.error.empty());
    }
}

TEST(KeyCombo, ErrorTexts) {
    struct Case {
        std::string text;
        std::string error;
    };
    // The last non-empty part is always taken as the main key and every earlier part as a
    // modifier. That is why "Ctrl+" reports 'Ctrl' as an unknown key and "Ctrl+V+Alt" reports 'V'
    // as an unknown modifier. Input with no non-empty part quotes the whole text untrimmed.
    const Case cases[] = {
        {"", "Empty key combo: ''"},
        {"   ", "Empty key combo: '   '"},
        {"+", "Empty key combo: '+'"},
        {" + + ", "Empty key combo: ' + + '"},
        {"Ctrl+", "Unknown key: 'Ctrl'"},
        {"Win+V", "Unknown modifier key: 'Win'"},
        {"Ctrl+PageUp", "Unknown key: 'PageUp'"},
        {"Ctrl+V+Alt", "Unknown modifier key: 'V'"},
        {"F13", "Unknown key: 'F13'"},
        {"F0", "Unknown key: 'F0'"},
        {"F01", "Unknown key: 'F01'"},
        {"Ctrl+exclam", "Unknown key: 'exclam'"},
        {"Shift+!", "Unknown key: '!'"},
        {"Ctrl+\u00E9", "Unknown key: '\u00E9'"},
        {"Ctrl + Alt + ab ", "Unknown key: 'ab'"},
        {" meta + x", "Unknown modifier key: 'meta'"},
    };
    for (const auto& c : cases) {
        const auto r = parse_key_combo(c.text);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}

TEST(KeyCombo, FormatsCanonicalText) {
    // The formatter picks one name per key, such as "Enter" for 13 even though "Return" also
    // parses. It gives nullopt when any modifier or the main key has no name.
    EXPECT_EQ(format_key_combo({{17, 18}, 86}), "Ctrl+Alt+V");
    EXPECT_EQ(format_key_combo({{16}, 45}), "Shift+Insert");
    EXPECT_EQ(format_key_combo({{}, 116}), "F5");
    EXPECT_EQ(format_key_combo({{}, 123}), "F12");
    EXPECT_EQ(format_key_combo({{18}, 13}), "Alt+Enter");
    EXPECT_EQ(format_key_combo({{}, 48}), "0");
    EXPECT_EQ(format_key_combo({{91}, 86}), std::nullopt);  // no Windows-key modifier
    EXPECT_EQ(format_key_combo({{}, 33}), std::nullopt);    // Page Up has no name
    EXPECT_EQ(format_key_combo({{}, 17}), std::nullopt);    // a modifier is no main key
    // Every formatted text parses back to the same combination.
    for (const std::string text : {"Ctrl+Alt+V", "Shift+Insert", "Alt+Space", "Ctrl+Escape", "Tab", "F9",
                                   "Shift+Delete", "Alt+Shift+Ctrl+1"}) {
        const auto parsed = parse_key_combo(text);
        ASSERT_TRUE(parsed.ok()) << text;
        EXPECT_EQ(format_key_combo(*parsed.combo), text);
    }
}

TEST(KeyCombo, CaptureDialogText) {
    // The three flags are Ctrl, Alt and Shift in that order, and the output always uses that
    // order. An empty key name leaves only the modifiers, so all flags false with an empty name
    // gives "".
    EXPECT_EQ(join_captured_combo({true, true, false}, "c"), "Ctrl+Alt+c");
    EXPECT_EQ(join_captured_combo({true, true, true}, ""), "Ctrl+Alt+Shift");
    EXPECT_EQ(join_captured_combo({false, false, true}, "exclam"), "Shift+exclam");
    EXPECT_EQ(join_captured_combo({}, "F5"), "F5");
    EXPECT_EQ(join_captured_combo({}, ""), "");
}

}  // namespace
}  // namespace relaydesk::send
