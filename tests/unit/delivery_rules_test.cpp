// The decisions delivery takes before touching another program: whether its keys can reach a
// window at all, whether the window is a terminal, which clipboard formats can be copied.
#include <gtest/gtest.h>

#include "core/send/clipboard_formats.hpp"
#include "core/send/integrity_level.hpp"
#include "core/send/terminal_windows.hpp"

namespace relaydesk::send {
namespace {

TEST(IntegrityLevel, HigherOrUnknownTargetsBlockInput) {
    struct Case {
        std::optional<std::uint32_t> target, own;
        bool blocked;
    };
    const Case cases[] = {
        {INTEGRITY_MEDIUM, INTEGRITY_MEDIUM, false},
        {INTEGRITY_HIGH, INTEGRITY_MEDIUM, true},
        {INTEGRITY_HIGH, INTEGRITY_HIGH, false},
        {INTEGRITY_SYSTEM, INTEGRITY_HIGH, true},
        {INTEGRITY_LOW, INTEGRITY_MEDIUM, false},
        {INTEGRITY_MEDIUM, INTEGRITY_LOW, true},    // a sandboxed start reaches nothing above it
        {INTEGRITY_MEDIUM + 0x100, INTEGRITY_MEDIUM, true},  // medium-plus is above medium
        {std::nullopt, INTEGRITY_HIGH, true},       // a process we may not query counts as higher
        {INTEGRITY_MEDIUM, std::nullopt, false},    // our own unknown level counts as medium
        {INTEGRITY_HIGH, std::nullopt, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(input_blocked_by_integrity(c.target, c.own), c.blocked)
            << c.target.value_or(0) << " vs " << c.own.value_or(0);
}

TEST(TerminalWindows, KnownTerminalClassesInAnyCase) {
    for (const char* name : {"ConsoleWindowClass", "CASCADIA_HOSTING_WINDOW_CLASS", "mintty", "PuTTY", "KiTTY",
                             "VirtualConsoleClass", "org.wezfurlong.wezterm", "CONSOLEWINDOWCLASS"})
        EXPECT_TRUE(is_terminal_window_class(name)) << name;
    for (const char* name : {"", "Notepad", "Edit", "ConsoleWindowClas", "ConsoleWindowClassX", "Chrome_WidgetWin_1"})
        EXPECT_FALSE(is_terminal_window_class(name)) << name;
}

TEST(ClipboardFormats, MemoryBlocksAreCopiedHandlesAndGdiObjectsAreNot) {
    struct Case {
        std::uint32_t format;
        bool copyable;
    };
    const Case cases[] = {
        {1, true},   {7, true},   {8, true},  {13, true},  {15, true},  {16, true},   {17, true},  {0x81, true},
        {0xC000, true}, {0xFFFF, true},
        {0, false},  {2, false},  {3, false}, {9, false},  {14, false}, {0x80, false}, {0x82, false},
        {0x83, false}, {0x8E, false}, {0x200, false}, {0x2FF, false}, {0x300, false}, {0x3FF, false},
    };
    for (const Case& c : cases) EXPECT_EQ(clipboard_format_copyable(c.format), c.copyable) << std::hex << c.format;
}

}  // namespace
}  // namespace relaydesk::send
