/*
 * Tests how text is turned into keyboard input records for a given keyboard layout. Each character
 * becomes one step of records: a scan-code press and release, wrapped in the presses and releases
 * of any modifiers it needs. A character the layout cannot type is sent as UTF-16 Unicode records
 * instead. In layout-keys mode, by contrast, the first such character is reported as missing and
 * no steps are planned at all. The small US and German layouts built here feed every case, and
 * render() turns a plan into a compact string so whole plans can be compared.
 */
#include "core/send/layout_typing.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

namespace relaydesk::send {
namespace {

// Two real layouts, as far as the cases below need them: US English and German (QWERTZ, AltGr,
// dead keys). Scan codes are the physical keys, so "z" and "y" swap places between the two.
KeyboardLayout us_layout() {
    // Fields by position: virtual key, scan code, then a flag for needing Shift. For example, 'A'
    // is 'a' with Shift, which render() shows as 2A+ 1E+ 1E- 2A-.
    KeyboardLayout l;
    l.keys[U'a'] = {0x41, 0x1E};
    l.keys[U'A'] = {0x41, 0x1E, true};
    l.keys[U'b'] = {0x42, 0x30};
    l.keys[U'e'] = {0x45, 0x12};
    l.keys[U'z'] = {0x5A, 0x2C};
    l.keys[U'y'] = {0x59, 0x15};
    l.keys[U'@'] = {0x32, 0x03, true};
    l.keys[U'>'] = {0xBE, 0x34, true};
    l.keys[U' '] = {VK_SPACE, 0x39};
    l.keys[U'\t'] = {VK_TAB, 0x0F};
    l.keys[U'^'] = {0x36, 0x07, true};
    return l;
}

// The later positional fields need Ctrl, Alt, a dead key and a Kana-type state. AltGr is written
// as Ctrl and Alt together, which renders as 1D+ 38+ before the key.
KeyboardLayout german_layout() {
    KeyboardLayout l;
    l.keys[U'a'] = {0x41, 0x1E};
    l.keys[U'b'] = {0x42, 0x30};
    l.keys[U'e'] = {0x45, 0x12};
    l.keys[U'z'] = {0x5A, 0x15};
    l.keys[U'y'] = {0x59, 0x2C};
    l.keys[U'\u00F6'] = {0xC0, 0x27};                       // ö
    l.keys[U'@'] = {0x51, 0x10, false, true, true};         // AltGr+Q
    l.keys[U'\u20AC'] = {0x45, 0x12, false, true, true};    // AltGr+E
    l.keys[U'>'] = {0xE2, 0x56, true};
    l.keys[U'^'] = {0xDC, 0x29, false, false, false, true};  // dead key
    return l;
}

// One record as "1E+" (scan-code press), "2A-" (release), "u20AC+" (Unicode unit); steps
// separated by " | ".
std::string render(const LayoutTypingPlan& plan) {
    std::string out;
    for (const TypingStep& step : plan.steps) {
        if (!out.empty()) out += " | ";
        bool first = true;
        for (const KeyboardRecord& r : step.records) {
            char buffer[16];
            // In a Unicode record the scan field holds the UTF-16 unit, printed with four hex
            // digits. So € gives u20AC, and a character outside the BMP gives two units.
            std::snprintf(buffer, sizeof buffer, r.unicode ? "u%04X%c" : "%02X%c", r.scan, r.key_up ? '-' : '+');
            if (!first) out += ' ';
            out += buffer;
            first = false;
        }
    }
    return out;
}

TEST(LayoutTyping, PlansKeysForTheTargetLayout) {
    struct Case {
        const char* name;
        KeyboardLayout layout;
        KeyMode mode;
        std::string text;
        bool chat_mode;
        std::string records;
    };
    // Modifiers are released in the reverse order of pressing. "\r\n", "\n" and "\r" each become
    // one Enter (1C), and chat mode wraps that Enter in Shift. A dead key is never pressed, so the
    // same ^ goes as Unicode on German but as Shift+6 on US. A combining mark joins the step of
    // its base character.
    const Case cases[] = {
        {"us letter", us_layout(), KeyMode::scan_codes, "a", false, "1E+ 1E-"},
        {"us shifted", us_layout(), KeyMode::layout_keys, "A@", false, "2A+ 1E+ 1E- 2A- | 2A+ 03+ 03- 2A-"},
        {"us z is not german z", us_layout(), KeyMode::layout_keys, "zy", false, "2C+ 2C- | 15+ 15-"},
        {"german z and y swap keys", german_layout(), KeyMode::layout_keys, "zy", false, "15+ 15- | 2C+ 2C-"},
        {"german AltGr", german_layout(), KeyMode::layout_keys, "@\u20AC", false,
         "1D+ 38+ 10+ 10- 38- 1D- | 1D+ 38+ 12+ 12- 38- 1D-"},
        {"german umlaut and 102nd key", german_layout(), KeyMode::scan_codes, "\u00F6>", false, "27+ 27- | 2A+ 56+ 56- 2A-"},
        {"not on the layout goes as Unicode", us_layout(), KeyMode::scan_codes, "a\u20ACb", false,
         "1E+ 1E- | u20AC+ u20AC- | 30+ 30-"},
        {"a dead key is not pressed", german_layout(), KeyMode::scan_codes, "^", false, "u005E+ u005E-"},
        {"the same character on a layout without a dead key", us_layout(), KeyMode::scan_codes, "^", false,
         "2A+ 07+ 07- 2A-"},
        {"a pair outside the BMP stays in one call", us_layout(), KeyMode::scan_codes, "\U0001F600", false,
         "uD83D+ uD83D- uDE00+ uDE00-"},
        {"a combining mark stays with its base", us_layout(), KeyMode::scan_codes, "e\u0301a", false,
         "12+ 12- u0301+ u0301- | 1E+ 1E-"},
        {"every line break is one Enter", us_layout(), KeyMode::layout_keys, "a\r\nb\nb\ra", false,
         "1E+ 1E- | 1C+ 1C- | 30+ 30- | 1C+ 1C- | 30+ 30- | 1C+ 1C- | 1E+ 1E-"},
        {"chat mode: Shift+Enter", us_layout(), KeyMode::layout_keys, "a\nb", true, "1E+ 1E- | 2A+ 1C+ 1C- 2A- | 30+ 30-"},
        {"tab and space are keys", us_layout(), KeyMode::layout_keys, "\t ", false, "0F+ 0F- | 39+ 39-"},
        {"empty", us_layout(), KeyMode::layout_keys, "", false, ""},
    };
    for (const Case& c : cases) {
        const LayoutTypingPlan plan = layout_typing_plan(c.text, c.layout, c.mode, c.chat_mode);
        // Every case here must map fully, so the layout-keys cases use only characters their
        // layout has without a dead key.
        EXPECT_EQ(plan.missing, std::nullopt) << c.name;
        EXPECT_EQ(render(plan), c.records) << c.name;
    }
}

TEST(LayoutTyping, LayoutKeysStopAtTheFirstMissingCharacterAndPlanNothing) {
    KeyboardLayout shortcut_only = us_layout();
    // A key that needs Ctrl without Alt, one that needs the Kana-type state, or one with scan code
    // 0 all count as not typeable in layout-keys mode.
    shortcut_only.keys[U'x'] = {0x58, 0x2D, false, true, false};  // Ctrl alone: a shortcut, not a character
    shortcut_only.keys[U'q'] = {0x51, 0x10, false, false, false, false, true};  // a Kana state we do not press
    shortcut_only.keys[U'k'] = {0x4B, 0};                          // no scan code known
    struct Case {
        KeyboardLayout layout;
        std::string text;
        char32_t missing;
    };
    const Case cases[] = {
        {us_layout(), "ab\u20ACb\u00F6", U'\u20AC'},
        {german_layout(), "a^", U'^'},
        {us_layout(), "a\U0001F600", U'\U0001F600'},
        {shortcut_only, "ax", U'x'},
        {shortcut_only, "q", U'q'},
        {shortcut_only, "k", U'k'},
    };
    // missing names the first character that fails, even when a later one would also fail, as with
    // € before ö. The empty steps show that nothing partial is ever typed.
    for (const Case& c : cases) {
        const LayoutTypingPlan plan = layout_typing_plan(c.text, c.layout, KeyMode::layout_keys, false);
        EXPECT_EQ(plan.missing, std::optional<char32_t>(c.missing)) << c.text;
        EXPECT_TRUE(plan.steps.empty()) << c.text;
        // Scan-code mode types the same character as Unicode instead.
        EXPECT_EQ(layout_typing_plan(c.text, c.layout, KeyMode::scan_codes, false).missing, std::nullopt) << c.text;
    }
}

TEST(LayoutTyping, ScanCodeRecordsCarryTheScanCodeFlag) {
    const LayoutTypingPlan plan = layout_typing_plan("A", us_layout(), KeyMode::scan_codes, false);
    ASSERT_EQ(plan.steps.size(), 1u);
    ASSERT_EQ(plan.steps[0].records.size(), 4u);
    // Record order for "A" is Shift down, A down, A up, Shift up, so index 2 is the key release.
    // flags() adds KEYEVENTF_KEYUP to the scan-code flag for releases, and vk is still carried
    // alongside.
    EXPECT_EQ(plan.steps[0].records[0].flags(), KEYEVENTF_SCANCODE);
    EXPECT_EQ(plan.steps[0].records[0].vk, VK_SHIFT);
    EXPECT_EQ(plan.steps[0].records[2].flags(), KEYEVENTF_SCANCODE | KEYEVENTF_KEYUP);
    EXPECT_EQ(plan.steps[0].records[2].vk, 0x41);
}

TEST(LayoutTyping, CharactersTheLayoutIsAskedAbout) {
    // Characters are listed once each in first-seen order, with a duplicate 'a' dropped. CR and LF
    // are skipped but tab is kept, and a supplementary character counts as one code point.
    EXPECT_EQ(layout_characters("ab\r\naA\t\u20AC\U0001F600"),
              (std::vector<char32_t>{U'a', U'b', U'A', U'\t', U'\u20AC', U'\U0001F600'}));
}

TEST(LayoutTyping, CharacterNamesAndSupplementaryTest) {
    // Visible characters are shown in curly quotes followed by their code point. Tab and the
    // no-break space get only the U+ code. Only code points above U+FFFF count as supplementary,
    // so U+FFFF itself gives false.
    EXPECT_EQ(describe_character(U'\u20AC'), "\u201C\u20AC\u201D (U+20AC)");
    EXPECT_EQ(describe_character(U'\U0001F600'), "\u201C\U0001F600\u201D (U+1F600)");
    EXPECT_EQ(describe_character(U'\t'), "U+0009");
    EXPECT_EQ(describe_character(U'\u00A0'), "U+00A0");
    EXPECT_FALSE(has_supplementary_characters("plain \u20AC \uFFFF"));
    EXPECT_TRUE(has_supplementary_characters("x\U00010000"));
    EXPECT_TRUE(has_supplementary_characters("\U0001F600"));
}

}  // namespace
}  // namespace relaydesk::send
