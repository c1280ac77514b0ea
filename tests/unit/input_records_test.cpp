/*
 * Checks how keyboard records for SendInput are built. utf16_code_units turns UTF-8 text into
 * UTF-16 units. virtual_key_input and unicode_input make single KeyboardRecord values whose
 * flags() packs the extended, key-up and Unicode bits. key_combo_inputs wraps a key in its
 * modifiers. typing_steps groups text into TypingStep values, each holding its records, its unit
 * count, whether it is a key combo, and the error text to report if sending it fails.
 */
#include "core/send/input_records.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk::send {
namespace {

using Units = std::vector<std::uint16_t>;

// U+1F600 minus 0x10000 is 0xF600; its top ten bits, 0x3D, give the high unit 0xD83D, and its low
// ten bits, 0x200, give the low unit 0xDE00. Surrogates written out in UTF-8 pass through as
// single units, while each byte of a truncated or overlong sequence becomes its own U+FFFD.
TEST(InputRecords, Utf16CodeUnits) {
    struct Case {
        std::string text;
        Units units;
    };
    const Case cases[] = {
        {"", {}},
        {"aZ", {0x61, 0x5A}},
        {"\u00E9\u65E5", {0xE9, 0x65E5}},
        {"\U0001F600", {0xD83D, 0xDE00}},              // emoji: a surrogate pair
        {"a\U00010000b", {0x61, 0xD800, 0xDC00, 0x62}},
        {"\U0010FFFF", {0xDBFF, 0xDFFF}},
        {"\uFFFF", {0xFFFF}},
        {"a\r\nb", {0x61, 0x0D, 0x0A, 0x62}},
        {std::string("\0x", 2), {0x00, 0x78}},
        {"\xED\xA0\x80", {0xD800}},                     // a lone high surrogate carried through
        {"x\xED\xBF\xBFy", {0x78, 0xDFFF, 0x79}},       // a lone low surrogate
        {"\xFF", {0xFFFD}},                             // other malformed bytes become U+FFFD
        {"\xE6\x97", {0xFFFD, 0xFFFD}},                 // truncated sequence
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},                 // overlong form
    };
    for (const auto& c : cases) EXPECT_EQ(utf16_code_units(c.text), c.units) << c.text;
}

// The flag bits are 1 for an extended key, 2 for key up and 4 for a Unicode unit, so a Unicode
// key-up is 6; a Unicode record carries its unit in the scan field and leaves vk zero.
TEST(InputRecords, RecordShapesAndFlags) {
    const KeyboardRecord press = virtual_key_input(VK_RETURN, false);
    EXPECT_EQ(press, (KeyboardRecord{13, 0, false, false}));
    EXPECT_EQ(press.flags(), 0u);
    EXPECT_EQ(virtual_key_input(VK_RETURN, true).flags(), 2u);
    const KeyboardRecord unit = unicode_input(0xD83D, false);
    EXPECT_EQ(unit, (KeyboardRecord{0, 0xD83D, false, true}));
    EXPECT_EQ(unit.flags(), 4u);
    EXPECT_EQ(unicode_input(0x61, true).flags(), 6u);
    // The navigation block and the right-hand modifiers go out as extended keys; their keypad
    // twins and the left-hand modifiers do not.
    const struct {
        std::uint16_t vk;
        bool extended;
    } keys[] = {{0x2D, true},  {0x2E, true},  {0x24, true},  {0x25, true},  {0x22, true}, {0xA3, true},
                {0xA5, true},  {0x5B, true},  {0x60, false}, {0x61, false}, {0xA2, false}, {0x11, false},
                {0x0D, false}, {0x56, false}};
    for (const auto& k : keys) {
        // Extended keys read 1 down and 3 up, the others 0 and 2.
        EXPECT_EQ(virtual_key_input(k.vk, false).flags(), k.extended ? 1u : 0u) << k.vk;
        EXPECT_EQ(virtual_key_input(k.vk, true).flags(), k.extended ? 3u : 2u) << k.vk;
    }
    // The same number sent as a Unicode unit carries only the Unicode bit.
    EXPECT_EQ(unicode_input(0x2D, false).flags(), 4u) << "a typed '-' is a character, not Insert";
}

// Modifiers go down in the order given, then the key goes down and up, then the modifiers go up in
// reverse, so one modifier gives four records.
TEST(InputRecords, KeyComboSequence) {
    const std::uint16_t alt[] = {VK_MENU};
    EXPECT_EQ(key_combo_inputs(alt, VK_V), (std::vector<KeyboardRecord>{
                                               {VK_MENU, 0, false, false},
                                               {'V', 0, false, false},
                                               {'V', 0, true, false},
                                               {VK_MENU, 0, true, false},
                                           }));
    const std::uint16_t three[] = {VK_CONTROL, VK_MENU, VK_SHIFT};
    const auto records = key_combo_inputs(three, VK_F1);
    ASSERT_EQ(records.size(), 8u);  // 2·m + 2
    const std::uint16_t order[] = {VK_CONTROL, VK_MENU, VK_SHIFT, VK_F1, VK_F1, VK_SHIFT, VK_MENU, VK_CONTROL};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].vk, order[i]) << i;
        // The first four records are presses and the last four are releases.
        EXPECT_EQ(records[i].key_up, i >= 4) << i;
        EXPECT_FALSE(records[i].unicode);
        EXPECT_EQ(records[i].scan, 0);
    }
    // With no modifiers, only the key's own down and up remain.
    EXPECT_EQ(key_combo_inputs({}, VK_RETURN),
              (std::vector<KeyboardRecord>{{VK_RETURN, 0, false, false}, {VK_RETURN, 0, true, false}}));
}

// The records of all steps, flattened, as (vk, unit, up) shorthand.
std::vector<KeyboardRecord> flatten(const std::vector<TypingStep>& steps) {
    std::vector<KeyboardRecord> out;
    // Concatenates every step's records in step order, so a whole run is compared at once.
    for (const auto& s : steps) out.insert(out.end(), s.records.begin(), s.records.end());
    return out;
}

// Without chat mode, each character, line feed included, is one step of Unicode down and up
// records.
TEST(InputRecords, TypingWithAndWithoutChatMode) {
    const auto plain = typing_steps("a\nb", false);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(flatten(plain), (std::vector<KeyboardRecord>{
                                  unicode_input('a', false), unicode_input('a', true),
                                  unicode_input('\n', false), unicode_input('\n', true),
                                  unicode_input('b', false), unicode_input('b', true)}));
    for (const auto& s : plain) EXPECT_EQ(s.failure_text(), "SendInput failed");

    const auto chat = typing_steps("a\nb", true);
    ASSERT_EQ(chat.size(), 3u);
    // In chat mode the line feed becomes a Shift+Enter combo step with its own failure text, while
    // the letters keep their Unicode records.
    EXPECT_TRUE(chat[1].key_combo);
    EXPECT_EQ(chat[1].failure_text(), "SendInput key combo failed");
    EXPECT_EQ(chat[1].records, (std::vector<KeyboardRecord>{
                                   virtual_key_input(VK_SHIFT, false), virtual_key_input(VK_RETURN, false),
                                   virtual_key_input(VK_RETURN, true), virtual_key_input(VK_SHIFT, true)}));
    EXPECT_EQ(chat[0].records, code_unit_inputs('a'));
    EXPECT_EQ(chat[2].records, code_unit_inputs('b'));

    // A carriage return is always typed as a Unicode unit, chat mode or not.
    const auto crlf = typing_steps("\r\n", true);
    // CR and LF stay two steps: the CR as a Unicode unit and the LF as the combo.
    ASSERT_EQ(crlf.size(), 2u);
    EXPECT_FALSE(crlf[0].key_combo);
    EXPECT_EQ(crlf[0].records, code_unit_inputs('\r'));
    EXPECT_TRUE(crlf[1].key_combo);
}

TEST(InputRecords, TypingNeverSplitsACharacterOverTwoCalls) {
    // Both halves of a surrogate pair go out in one step of four records.
    const auto emoji = typing_steps("\U0001F600", false);
    ASSERT_EQ(emoji.size(), 1u);
    EXPECT_EQ(emoji[0].units, 2u);
    EXPECT_EQ(emoji[0].records, (std::vector<KeyboardRecord>{
                                    unicode_input(0xD83D, false), unicode_input(0xD83D, true),
                                    unicode_input(0xDE00, false), unicode_input(0xDE00, true)}));
    // Empty text makes no steps at all.
    EXPECT_TRUE(typing_steps("", true).empty());

    // Units per step: a base with its combining marks is one call; a mark at the start, after a
    // chat-mode line break, or past the limit starts its own.
    const std::string many_marks = "a" + [] {
        std::string m;
        for (std::size_t i = 0; i < MAX_MARKS_PER_STEP + 2; ++i) m += "\u0301";
        return m;
    }();
    const struct {
        const char* text;
        bool chat;
        std::vector<std::size_t> units;
    } cases[] = {
        {"e\u0301x", false, {2, 1}},                       // é as e + combining acute, then x
        {"\u0915\u094D\u0937", false, {2, 1}},           // Devanagari: virama joins its consonant
        {"\u0301a", false, {1, 1}},                        // nothing to join
        {"a\n\u0301", true, {1, 1, 1}},                   // not joined to Shift+Enter
        {"a\n\u0301", false, {1, 2}},                     // a typed line feed is a base
        {"\xED\xA0\xBDz", false, {1, 1}},                // a lone high surrogate stays alone
        {many_marks.c_str(), false, {1 + MAX_MARKS_PER_STEP, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto steps = typing_steps(c.text, c.chat);
        std::vector<std::size_t> units;
        for (const auto& s : steps) {
            units.push_back(s.units);
            if (!s.key_combo) {
                // Key-combo steps are left out because Shift+Enter has four records for one unit;
                // every other step has a down and an up record per unit.
                EXPECT_EQ(s.records.size(), 2 * s.units);
            }
        }
        EXPECT_EQ(units, c.units);
    }
}

TEST(InputRecords, SendInputErrorText) {
    // The errno value goes into a bracketed prefix ahead of the fixed message.
    EXPECT_EQ(send_input_error_text(5, SEND_INPUT_FAILED), "[Errno 5] SendInput failed");
    EXPECT_EQ(send_input_error_text(0, SEND_INPUT_KEY_COMBO_FAILED), "[Errno 0] SendInput key combo failed");
}

}  // namespace
}  // namespace relaydesk::send
