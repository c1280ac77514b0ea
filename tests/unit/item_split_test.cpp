/*
 * Checks split_items, which cuts text into trimmed items, and ItemSplitter, which yields the same
 * items one at a time. With the newline delimiter every line boundary cuts, blank lines at the
 * ends vanish, and each inner run of blank lines becomes one empty item. Any other delimiter cuts
 * only at itself, drops empty parts and keeps line breaks inside an item. Items are trimmed of the
 * program's white space, and incomplete UTF-8 is kept as bytes.
 */
#include "core/parsing/item_split.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk {
namespace {

using Parts = std::vector<std::string>;

// All 29 white-space characters of the program.
const std::string ALL_WHITE_SPACE =
    "\t\n\v\f\r\x1c\x1d\x1e\x1f \u0085\u00a0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006"
    "\u2007\u2008\u2009\u200a\u2028\u2029\u202f\u205f\u3000";
// The white-space characters that are not line boundaries.
const std::string INLINE_WHITE_SPACE =
    "\t\x1f \u00a0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200a"
    "\u202f\u205f\u3000";

// The name is shown by SCOPED_TRACE so a failing row can be found.
struct SplitCase {
    const char* name;
    std::string text;
    std::string delimiter;
    Parts expected;
};

// CR CR LF counts as two boundaries and LF CR as two, so each leaves an empty item between; an
// empty delimiter behaves as the newline; look-alikes such as the zero-width space are not
// trimmed.
TEST(ItemSplitTest, Cases) {
    const std::vector<SplitCase> cases = {
        {"empty text", "", "\n", {}},
        {"blank text", " \r\n\t\u3000\n", "\n", {}},
        {"paragraph break from CR LF runs", "  a  \r\n\r\n\r\n  b \r\n\r\n", "\n", {"a", "", "b"}},
        {"ideographic spaces make a blank line", "a\n\u3000\u3000\nb", "\n", {"a", "", "b"}},
        {"U+2028 and U+0085 cut", "one\u2028two\u0085three", "\n", {"one", "two", "three"}},
        {"every boundary", "a\rb\vc\fd\x1c" "e\x1d" "f\x1eg\u2029h\r\ni", "\n",
         {"a", "b", "c", "d", "e", "f", "g", "h", "i"}},
        {"U+001F is white space but no boundary", "a\x1f" "b\n\x1f x \x1f", "\n",
         {"a\x1f" "b", "x"}},
        {"CR CR LF is two boundaries", "a\r\r\nb", "\n", {"a", "", "b"}},
        {"LF CR is two boundaries", "a\n\rb", "\n", {"a", "", "b"}},
        {"blanks at both ends dropped", "\n\n  \na\n\n \n", "\n", {"a"}},
        {"each blank run becomes one break", "a\n\n\n\nb\n \n\t\nc\nd", "\n",
         {"a", "", "b", "", "c", "d"}},
        {"empty delimiter is the newline", "a\n\nb", "", {"a", "", "b"}},
        {"comma drops empty parts", "a, ,b,,c", ",", {"a", "b", "c"}},
        {"comma keeps line breaks inside", "x\ny,z", ",", {"x\ny", "z"}},
        {"comma trims line breaks at the ends", "\r\nx\n ,\n\n", ",", {"x"}},
        {"tab", "a\tb\n\tc", "\t", {"a", "b", "c"}},
        {"semicolon", " a ; b;;\n;c ", ";", {"a", "b", "c"}},
        {"only delimiters", ",,, ,", ",", {}},
        {"emoji survive trims", "\U0001F600,  \U0001F600\u3000,x", ",",
         {"\U0001F600", "\U0001F600", "x"}},
        {"look-alikes are not trimmed", "\u200bx\ufeff,\u180ey", ",", {"\u200bx\ufeff", "\u180ey"}},
        {"trailing partial sequence", "ab\xE2\x80", "\n", {"ab\xE2\x80"}},
        {"lead byte before a boundary", "a\xE2\u2028" "b\xC2\n", "\n", {"a\xE2", "b\xC2"}},
        {"every white-space character trimmed", ALL_WHITE_SPACE + "x y" + ALL_WHITE_SPACE, ",",
         {"x y"}},
        {"inline white space trimmed in lines", INLINE_WHITE_SPACE + "x" + INLINE_WHITE_SPACE +
                                                    "\n" + INLINE_WHITE_SPACE + "\ny",
         "\n", {"x", "", "y"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(split_items(c.text, c.delimiter), c.expected);
    }
}

// Boundaries and near-misses at every position of the sixteen-byte blocks the scanner reads.
TEST(ItemSplitTest, BoundariesAtEveryOffset) {
    // Each offset from 0 to 39 shifts the boundary and its tail, so every boundary lands on each
    // position of a block.
    const std::vector<std::string> boundaries = {"\n", "\r", "\r\n", "\v", "\x1e", "\u0085",
                                                 "\u2028", "\u2029"};
    // Each of these either shares lead bytes with a boundary (U+00BF with U+0085 as C2, the U+20xx
    // ones with U+2028 as E2 80) or is white space that never cuts, so each text must come back as
    // one item.
    const std::vector<std::string> near_misses = {"\u00a0", "\u00bf", "\u2026", "\u2022",
                                                  "\u2027", "\u202a", "\u202f", "\t",
                                                  "\x1f", "\u00e9"};
    for (std::size_t offset = 0; offset < 40; ++offset) {
        const std::string head = "k" + std::string(offset, 'x');
        for (const std::string& b : boundaries) {
            SCOPED_TRACE(testing::Message() << "offset " << offset << " boundary "
                                            << testing::PrintToString(b));
            EXPECT_EQ(split_items(head + b + "y" + std::string(offset, 'z')),
                      (Parts{head, "y" + std::string(offset, 'z')}));
        }
        for (const std::string& m : near_misses) {
            const std::string text = head + m + "y" + std::string(offset, 'z');
            SCOPED_TRACE(testing::PrintToString(text));
            // Inside the text, neither a near-miss nor inline white space is trimmed or cut.
            EXPECT_EQ(split_items(text), Parts{text});
        }
    }
}

// Each part is a view into text rather than a copy: the first starts at byte 0, and b starts at
// byte 4, after a, two line feeds and the trimmed space.
TEST(ItemSplitTest, SplitterYieldsViewsIntoTheText) {
    const std::string text = "a\n\n b ";
    ItemSplitter splitter(text, "\n");
    std::string_view part;
    ASSERT_TRUE(splitter.next(part));
    EXPECT_EQ(part.data(), text.data());
    ASSERT_TRUE(splitter.next(part));
    EXPECT_TRUE(part.empty());
    ASSERT_TRUE(splitter.next(part));
    EXPECT_EQ(part.data(), text.data() + 4);
    // Once exhausted, the splitter keeps returning false.
    EXPECT_FALSE(splitter.next(part));
    EXPECT_FALSE(splitter.next(part));
}

}  // namespace
}  // namespace relaydesk
