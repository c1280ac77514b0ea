/*
 * Tests the conversion between a tab's rows and the editor's text, and how "sent" marks survive an
 * edit. Text is split on every kind of line break without trimming, then limited in both row count
 * and per-row length measured in code points. convert_editor_text also reports the raw line count
 * and how many of the kept lines were cut. items_to_editor_text joins rows so that they split back
 * unchanged. The remap cases fix which new row, if any, inherits each old mark.
 */
#include "core/rows/tab_text_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace relaydesk {
namespace {

using Rows = std::vector<std::string>;
using Marks = std::vector<std::size_t>;

TEST(TabTextEditor, SplitsAtEveryLineBoundary) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> lines;
    };
    // A CR LF pair counts as one break and a lone CR as one break, and a final break adds no empty
    // last line. Each break before the final one does open a line, so "a\n\n" gives "a" and "".
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"\r\r\n", {"", ""}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\vb\fc", {"a", "b", "c"}},
        {"a\x1c" "b\x1d" "c\x1e" "d", {"a", "b", "c", "d"}},
        {"a\x1f" "b", {"a\x1f" "b"}},  // unit separator is no line break
        {"a\xC2\x85" "b", {"a", "b"}},  // NEL
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9" "c", {"a", "b", "c"}},
        {"a\xE2\x80\xAA" "b", {"a\xE2\x80\xAA" "b"}},  // a neighbour of the separators
        {"  x  \n\t\n", {"  x  ", "\t"}},  // nothing trimmed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split_editor_lines(c.text), c.lines) << '"' << c.text << '"';
        // editor_line_count has to agree with the size of the split for every input.
        EXPECT_EQ(editor_line_count(c.text), c.lines.size()) << '"' << c.text << '"';
    }
}

TEST(TabTextEditor, AppliesItemAndLengthLimits) {
    // Four lines, limit three: the fourth is dropped; the long line beyond the limit is not
    // counted as truncated.
    const EditorTextConversion c = convert_editor_text("abcdef\n\nxy\nlong line", 3, 4);
    // "abcdef" is cut to the four-character limit and is the one truncation counted; "long line"
    // is dropped with the fourth row, so it is not counted.
    EXPECT_EQ(c.items, (Rows{"abcd", "", "xy"}));
    // The raw count includes lines dropped by the item limit.
    EXPECT_EQ(c.raw_line_count, 4u);
    EXPECT_EQ(c.truncated_count, 1u);

    // Lengths count code points.
    EXPECT_EQ(editor_text_to_items("äöüß\n日本語テキスト", 10, 3), (Rows{"äöü", "日本語"}));

    std::string text;
    for (int n = 0; n < 1010; ++n) text += "row\n";
    // 1010 lines of "row": the trailing break adds no line, 10 rows are kept and 1000 are dropped,
    // and none are cut because 3 is within the length limit of 100.
    const EditorTextConversion many = convert_editor_text(text, 10, 100);
    EXPECT_EQ(many.items.size(), 10u);
    EXPECT_EQ(many.raw_line_count - many.items.size(), 1000u);
    EXPECT_EQ(many.truncated_count, 0u);
}

TEST(TabTextEditor, RowsToTextAndBack) {
    const Rows rows{"one", "", "three"};
    // Rows are joined with a single line feed and no trailing break, so a blank middle row
    // survives the round trip.
    EXPECT_EQ(items_to_editor_text(rows), "one\n\nthree");
    EXPECT_EQ(editor_text_to_items(items_to_editor_text(rows), 100, 100), rows);
    EXPECT_EQ(items_to_editor_text(Rows{}), "");
}

TEST(TabTextEditor, RemapsSentMarksToSurvivingRows) {
    struct Case {
        const char* what;
        Rows old_rows;
        Marks old_sent;
        Rows new_rows;
        Marks new_sent;
    };
    // Marks follow only rows whose text is identical, and matching keeps the rows in order. When
    // several matchings are equally long, the one using earlier old rows is taken, so a mark
    // survives only if its own row is in the match. The output is sorted and free of repeats, and
    // marks past the old rows are dropped.
    const Case cases[] = {
        {"changed middle row", {"alpha", "beta", "gamma"}, {0, 2}, {"alpha", "delta", "gamma"}, {0, 2}},
        {"reordered: the earliest old row wins", {"alpha", "beta", "gamma"}, {0, 2}, {"gamma", "alpha"}, {1}},
        {"duplicate matched with the first copy", {"alpha", "alpha"}, {1}, {"alpha"}, {}},
        {"trailing space is a change", {"ls -la", "pwd"}, {0, 1}, {"ls -la ", "pwd"}, {1}},
        {"insertions shift marks", {"a", "b", "c"}, {0, 1, 2}, {"new", "a", "b", "x", "c", "tail"}, {1, 2, 4}},
        {"deletions drop marks", {"a", "b", "c", "d"}, {1, 2, 3}, {"a", "d"}, {1}},
        {"moved block keeps marks only in the longest block", {"a", "b", "c", "d", "e"}, {0, 1, 2, 3, 4},
         {"d", "e", "a", "b", "c"}, {2, 3, 4}},
        {"blank rows are rows like any other", {"", "x", ""}, {0, 2}, {"", "", "x", ""}, {1, 3}},
        {"everything removed", {"a", "b"}, {0, 1}, {}, {}},
        {"no marks", {"a", "b"}, {}, {"a", "b"}, {}},
        {"unsorted, repeated and stray marks", {"a", "b", "c"}, {2, 0, 2, 7}, {"a", "b", "c"}, {0, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(remap_sent_indices_after_text_edit(c.old_rows, c.old_sent, c.new_rows), c.new_sent) << c.what;
    }
}

}  // namespace
}  // namespace relaydesk
