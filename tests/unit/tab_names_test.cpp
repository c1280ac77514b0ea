/*
 * Tests tab labels, tab reordering and the dragged tab's float, all through free functions acting
 * on a default AppState or on plain indices. A stored name is shown as it is, unless nothing
 * printable remains, in which case the position's one-based default label is shown; it is cut to
 * 20 code points. Index mapping, move_tab and the rekeying of per-tab maps are expected to shift
 * tabs the same way, so a change to one rule must be made in all three. The drag cases fix the
 * start threshold and the float's six-step rise and fade.
 */
#include "core/tabs/tab_names.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/tabs/tab_drag_float.hpp"

namespace relaydesk {
namespace {

// Reads the raw name field rather than the display name, so a tab that was never named yields an
// empty string; the move test below therefore shows the default labels that move_tab writes into
// the tabs.
std::vector<std::string> names(const AppState& state) {
    std::vector<std::string> out;
    for (const TabState& tab : state.tabs) out.push_back(tab.name);
    return out;
}

TEST(TabNames, DefaultAndDisplayNames) {
    // Positions are zero-based and labels one-based, so index 9 gives "TAB_10".
    EXPECT_EQ(default_tab_name(0), "TAB_1");
    EXPECT_EQ(default_tab_name(9), "TAB_10");
    AppState state;
    state.tabs[3].name = "Deploy";
    EXPECT_EQ(tab_display_name(state, 3), "Deploy");
    EXPECT_EQ(tab_display_name(state, 4), "TAB_5");
    EXPECT_EQ(tab_display_name("", 2), "TAB_3");
    // Names from a hand-edited state file still give a one-line label of a sane length.
    EXPECT_EQ(tab_display_name("\x01\x02", 0), "TAB_1");
    EXPECT_EQ(tab_display_name("   ", 1), "TAB_2");
    // The carriage return and the line feed each become one space, which is why two spaces
    // separate the letters.
    EXPECT_EQ(tab_display_name("a\r\nb", 1), "a  b");
    EXPECT_EQ(tab_display_name(std::string(500, 'x'), 1), std::string(20, 'x'));
}

TEST(TabNames, RenameNormalisation) {
    struct Case {
        std::string_view entered;
        std::size_t position;
        std::string stored;
    };
    // Entries are trimmed of every kind of white space and cut to 20 code points; the 35-character
    // case keeps its first 20. An entry that, once trimmed and stripped of control characters,
    // equals its own position's default is stored empty. The match is case-sensitive, so "tab_3"
    // is kept.
    const Case cases[] = {
        {"   abcdefghijklmnopqrstuvwxyz012345678  ", 0, "abcdefghijklmnopqrst"},  // 35 characters
        {"TAB_3", 2, ""},                 // the position's own default name
        {"TAB_1", 2, "TAB_1"},            // another position's default name is a real name
        {" TAB_3\t", 2, ""},
        {"tab_3", 2, "tab_3"},
        {"", 4, ""},
        {"\u3000\u00a0 ", 4, ""},         // white space only, ideographic and no-break spaces included
        {"\u3000Name\u3000", 1, "Name"},
        {"日本語のタブ名前はとても長いですよね本当に長い", 0, "日本語のタブ名前はとても長いですよね本当"},
        {"\x01\x02\x7f", 3, ""},           // control characters only: the default name again
        {"\x1bTAB_4\x07", 3, ""},
        {"two\nlines\u2028here", 0, "two lines here"},  // never a label on two lines
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalized_tab_name(c.entered, c.position), c.stored) << c.entered;
    }
}

TEST(TabNames, IndexAfterReorder) {
    // Tab at position 7 dragged onto position 2: positions 2..6 shift right.
    const std::size_t expected_left[10] = {0, 1, 3, 4, 5, 6, 7, 2, 8, 9};
    // tab_index_after_reorder(i, from, to) gives the new position of the tab that was at i: the
    // dragged tab lands on to, tabs between them step one place toward the gap, and the rest stay.
    // For example, i = 2 with from 7 and to 2 becomes 3.
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(tab_index_after_reorder(i, 7, 2), expected_left[i]) << i;
    // Tab at position 1 moved to position 4: positions 2..4 shift left.
    const std::size_t expected_right[10] = {0, 4, 1, 2, 3, 5, 6, 7, 8, 9};
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(tab_index_after_reorder(i, 1, 4), expected_right[i]) << i;
    EXPECT_EQ(tab_index_after_reorder(5, 5, 5), 5u);

    // The target is signed so that a drop before the first tab can be passed as -1; any target
    // outside 0..9 is refused.
    EXPECT_TRUE(can_reorder_tab(0, 9));
    EXPECT_FALSE(can_reorder_tab(0, -1));
    EXPECT_FALSE(can_reorder_tab(9, 10));
}

TEST(TabNames, MovingTabsKeepsLabelsContentAndActiveTab) {
    AppState state;
    for (std::size_t t = 0; t < TAB_COUNT; ++t) state.tabs[t].items = {"row of tab " + std::to_string(t)};
    state.tabs[7].name = "Eight";
    state.active_tab = 7;

    // Labels and items travel with their tabs: old positions 2..6 move to 3..7 and keep
    // TAB_3..TAB_7, while position 8 still shows TAB_9.
    ASSERT_EQ(move_tab(state, 7, 2), TabMoveOutcome::Moved);
    EXPECT_EQ(names(state), (std::vector<std::string>{"TAB_1", "TAB_2", "Eight", "TAB_3", "TAB_4", "TAB_5", "TAB_6",
                                                      "TAB_7", "TAB_9", "TAB_10"}));
    EXPECT_EQ(state.tabs[2].items, std::vector<std::string>{"row of tab 7"});
    EXPECT_EQ(state.tabs[3].items, std::vector<std::string>{"row of tab 2"});
    // The active index follows the moved tab from 7 to 2.
    EXPECT_EQ(state.active_tab, 2u);

    // An inactive tab moving past the active one shifts it.
    ASSERT_EQ(move_tab(state, 0, 5), TabMoveOutcome::Moved);
    // Moving 0 to 5 shifts positions 1..5 one place left, so the active tab at 2 ends at 1.
    EXPECT_EQ(state.active_tab, 1u);
    EXPECT_EQ(state.tabs[5].name, "TAB_1");
}

TEST(TabNames, MovingFirstTabRightSwapsLabels) {
    AppState state;
    ASSERT_EQ(move_tab(state, 0, 1), TabMoveOutcome::Moved);
    EXPECT_EQ(state.tabs[0].name, "TAB_2");
    EXPECT_EQ(state.tabs[1].name, "TAB_1");
    // The default state's active tab is the one at position 0, so it follows that tab to 1.
    EXPECT_EQ(state.active_tab, 1u);
}

TEST(TabNames, MovesBeyondTheEndsAreRefused) {
    AppState state;
    // The whole state is copied so that the final comparison can catch any write, including
    // default names stored on a refused or no-op move.
    const AppState before = state;
    // An out-of-range target gives Unavailable, while a move onto the same position gives
    // Unchanged.
    EXPECT_EQ(move_tab(state, 0, -1), TabMoveOutcome::Unavailable);
    EXPECT_EQ(move_tab(state, 9, 10), TabMoveOutcome::Unavailable);
    EXPECT_EQ(move_tab(state, 4, 4), TabMoveOutcome::Unchanged);
    EXPECT_EQ(state, before);  // no names were materialized either
}

TEST(TabNames, HistoriesFollowTheirTabs) {
    const std::map<std::size_t, std::string> histories{{2, "third"}, {7, "eighth"}, {9, "tenth"}};
    // Keys are remapped with the same rule as the tab indices: 7 becomes 2, 2 becomes 3, and 9
    // lies outside the shifted span, so it stays.
    const auto moved = rekey_after_tab_reorder(histories, 7, 2);
    EXPECT_EQ(moved, (std::map<std::size_t, std::string>{{2, "eighth"}, {3, "third"}, {9, "tenth"}}));
}

TEST(TabDragFloat, StartsAfterFivePixels) {
    // An offset of (3,3) does not start a drag, while (3,4) and a purely horizontal move of 5 do.
    // The negative x shows that coordinates on a monitor left of the primary are treated the same.
    EXPECT_FALSE(tab_drag_has_started({100, 100}, {103, 103}));
    EXPECT_TRUE(tab_drag_has_started({100, 100}, {103, 104}));
    EXPECT_TRUE(tab_drag_has_started({-1920, 40}, {-1925, 40}));
}

TEST(TabDragFloat, FadesInOverSixStepsWhileRising) {
    double progress = 0.0;
    const ScreenPoint pointer{-1500, -20};
    // At progress 0 the float sits 12 to the right of the pointer and 18 below it: (-1500 + 12,
    // -20 + 18).
    EXPECT_EQ(tab_drag_float_position(pointer, progress), (ScreenPoint{-1488, -2}));
    EXPECT_DOUBLE_EQ(tab_drag_float_opacity(progress), 0.72);
    const std::int64_t expected_y[6] = {-6, -8, -9, -10, -10, -10};  // 18 minus the rounded lift
    for (int step = 0; step < 6; ++step) {
        EXPECT_LT(progress, 1.0) << step;
        // Each step advances the progress; the exact comparison after the loop needs the sixth
        // step to land exactly on 1.0.
        progress = next_tab_drag_float_progress(progress);
        EXPECT_EQ(tab_drag_float_position(pointer, progress).y, expected_y[step]) << step;
    }
    EXPECT_EQ(progress, 1.0);
    EXPECT_DOUBLE_EQ(tab_drag_float_opacity(progress), 0.95);
}

}  // namespace
}  // namespace relaydesk
