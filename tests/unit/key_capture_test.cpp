#include "core/send/key_capture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace relaydesk::send {
namespace {

// The application's check: valid when the parser accepts the text.
std::optional<std::string> parser_check(const std::string& candidate) {
    if (parse_key_combo(candidate).ok()) return std::nullopt;
    return "Invalid key combo: " + candidate;
}

KeyCapture make_capture() { return KeyCapture("(Press Esc to cancel)", parser_check); }

TEST(KeyCapture, KeyNamesAndWhetherTheParserAcceptsThem) {
    struct Case {
        std::uint16_t vk;
        std::string typed;
        std::string name;
        bool valid;
    };
    const Case cases[] = {
        // letters and digits as typed
        {'C', "c", "c", true},
        {'C', "C", "C", true},
        {'7', "7", "7", true},
        {'Q', "", "q", true},  // a layout that types nothing on a letter key
        // the named keys
        {0x0D, "\r", "Return", true},
        {0x09, "\t", "Tab", true},
        {0x20, " ", "space", true},
        {0x2E, "", "Delete", true},
        {0x2D, "", "Insert", true},
        {0x70, "", "F1", true},
        {0x7B, "", "F12", true},
        // everything else must be refused
        {0x7C, "", "F13", false},
        {'1', "!", "exclam", false},   // Shift+1 on a US layout
        {0xBB, "+", "plus", false},    // never the "+" separator itself
        {0xBB, "=", "equal", false},
        {'1', "&", "ampersand", false},
        {0xC0, "\xC3\xB6", "\xC3\xB6", false},  // ö on a German layout
        {0x21, "", "Prior", false},
        {0x22, "", "Next", false},
        {0x24, "", "Home", false},
        {0x25, "", "Left", false},
        {0x08, "\b", "BackSpace", false},
        {0x65, "5", "KP_5", false},  // the number pad's 5 is not the main row's
        {0x6B, "+", "KP_Add", false},
        {0x5B, "", "Super_L", false},
        {0xE2, "\x1C", "0xE2", false},  // control character typed, no name
        {0xFF, "", "0xFF", false},
    };
    for (const auto& c : cases) {
        const std::string name = capture_key_name(c.vk, c.typed);
        EXPECT_EQ(name, c.name) << "vk " << c.vk;
        EXPECT_EQ(parse_key_combo("Ctrl+" + name).ok(), c.valid) << name;
    }
}

TEST(KeyCapture, ModifierKeysOfEitherSide) {
    const std::pair<std::uint16_t, std::optional<CaptureModifier>> cases[] = {
        {0x11, CaptureModifier::ctrl},  {0xA2, CaptureModifier::ctrl},  {0xA3, CaptureModifier::ctrl},
        {0x12, CaptureModifier::alt},   {0xA4, CaptureModifier::alt},   {0xA5, CaptureModifier::alt},
        {0x10, CaptureModifier::shift}, {0xA0, CaptureModifier::shift}, {0xA1, CaptureModifier::shift},
        {0x5B, std::nullopt},           {'C', std::nullopt},
    };
    for (const auto& [vk, expected] : cases) EXPECT_EQ(capture_modifier(vk), expected) << vk;
}

TEST(KeyCapture, ModifiersThenKeyGiveAValidCombinationInCtrlAltShiftOrder) {
    KeyCapture capture = make_capture();
    EXPECT_FALSE(capture.ok_enabled());
    capture.key_down(0x12, "");  // Alt first
    capture.key_down(0xA2, "");  // then left Ctrl
    EXPECT_EQ(capture.display(), "Ctrl+Alt");
    capture.key_down(0x12, "");  // auto-repeat changes nothing
    EXPECT_EQ(capture.key_down('C', "c"), KeyCapture::Outcome::keep_open);
    EXPECT_EQ(capture.display(), "Ctrl+Alt+c");
    EXPECT_EQ(capture.result(), "Ctrl+Alt+c");
    EXPECT_TRUE(capture.ok_enabled());
    EXPECT_EQ(capture.hint(), "(Press Esc to cancel)");

    // A modifier pressed afterwards shows only the held modifiers; OK keeps the last combination.
    capture.key_down(0x10, "");
    EXPECT_EQ(capture.display(), "Ctrl+Alt+Shift");
    EXPECT_EQ(capture.result(), "Ctrl+Alt+c");
}

TEST(KeyCapture, InvalidCombinationOnlyChangesTheHint) {
    KeyCapture capture = make_capture();
    capture.key_down(0x10, "");
    capture.key_down('1', "!");
    EXPECT_EQ(capture.hint(), "Invalid key combo: Shift+exclam");
    EXPECT_EQ(capture.display(), "Shift");
    EXPECT_FALSE(capture.ok_enabled());

    capture.key_down(0x70, "");
    EXPECT_EQ(capture.result(), "Shift+F1");
    EXPECT_EQ(capture.hint(), "(Press Esc to cancel)");

    // After a valid one, an invalid press keeps the display and the result.
    capture.key_down(0x21, "");
    EXPECT_EQ(capture.hint(), "Invalid key combo: Shift+Prior");
    EXPECT_EQ(capture.display(), "Shift+F1");
    EXPECT_EQ(capture.result(), "Shift+F1");
}

TEST(KeyCapture, ReleasedModifiersNoLongerCount) {
    KeyCapture capture = make_capture();
    capture.key_down(0x11, "");
    capture.key_down(0x10, "");
    capture.key_up(0xA1);  // right Shift released: Shift no longer held
    EXPECT_EQ(capture.display(), "Ctrl+Shift");  // a release does not redraw
    capture.key_down('V', "v");
    EXPECT_EQ(capture.result(), "Ctrl+v");

    capture.release_all();
    capture.key_down('V', "v");
    EXPECT_EQ(capture.result(), "v");
}

TEST(KeyCapture, EscapeCancelsWhateverIsHeld) {
    KeyCapture capture = make_capture();
    capture.key_down(0x11, "");
    capture.key_down('V', "v");
    EXPECT_EQ(capture.key_down(0x1B, "\x1B"), KeyCapture::Outcome::cancel);
}

}  // namespace
}  // namespace relaydesk::send
