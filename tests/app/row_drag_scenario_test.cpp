// Dragging rows in the row list on the simulated desktop: the placement of one row and of
// non-contiguous selections, the live preview, autoscroll, releases inside and outside the
// program, and the undo step of a drop.
#include <set>

#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

using Rows = std::vector<std::string>;
using Marks = std::vector<std::size_t>;
using Selection = std::set<std::size_t>;

// H is the height of one row in pixels in the fake list, so every y position below is a multiple
// of it plus an offset inside a row.
constexpr int H = FakeUi::ROW_HEIGHT;

class RowDrag : public AppFixture {
protected:
    // Builds rows "r0", "r1", … "r{count-1}", so each row's text gives its starting position and
    // an expected order after a drop can be read off directly.
    static Rows numbered(std::size_t count) {
        Rows rows;
        for (std::size_t i = 0; i < count; ++i) rows.push_back("r" + std::to_string(i));
        return rows;
    }
    // Heights (list at the top, nothing scrolled) that give each slot.
    static int y_for_slot(std::size_t slot, std::size_t count) {
        // For a slot inside the list this is one pixel below the top of row `slot` (slot * H + 1).
        // For the end slot (slot == count) it is two pixels above the bottom of the last row
        // (count * H - 2). With 5 rows, slot 2 gives 2H + 1 and slot 5 gives 5H - 2. The tests
        // pair these heights with `ui.top` at 0.
        return slot < count ? static_cast<int>(slot) * H + 1 : static_cast<int>(count) * H - 2;
    }
    // Clicks the selection first only when it has several rows, because a press alone selects just
    // the pressed row. It then presses at the middle of `press_row` for the current scroll top,
    // moves one pixel, jumps to the slot's height for the active tab's row count and releases. The
    // slot is numbered in the list as it was before the drop.
    void drag(const Selection& selection, std::size_t press_row, std::size_t slot) {
        if (selection.size() > 1) ui.click_rows(selection);
        ui.press_row_at(FakeUi::row_middle_y(press_row, ui.top));
        ui.drag_row_to(FakeUi::row_middle_y(press_row, ui.top) + 1);
        ui.drag_row_to(y_for_slot(slot, active_tab(*app).items.size()));
        ui.release_row_drag();
    }
    // Reads tab 0 of the live app state, which is the tab the fixture's `start_with_rows` fills.
    const TabState& first_tab() const { return app->state().tabs[0]; }
};

TEST_F(RowDrag, DropsPlaceRowsAndCarryMarksAndSelection) {
    // Each case gives the rows clicked before the drag, the row pressed and the target slot
    // (counted in the original r0..r4). It also gives the expected rows, sent marks and selection
    // after the drop.
    struct Case {
        const char* name;
        Selection selection;
        std::size_t press;
        std::size_t slot;
        Rows rows;
        Marks marks;
        Selection selected_after;
    };
    // Rows r0..r4 with r1 and r3 marked sent.
    const Case cases[] = {
        {"row 1 to slot 4", {1}, 1, 4, {"r0", "r2", "r3", "r1", "r4"}, {2, 3}, {3}},
        {"row 1 to the end", {1}, 1, 5, {"r0", "r2", "r3", "r4", "r1"}, {2, 4}, {4}},
        {"rows 1 and 3 to the top", {1, 3}, 3, 0, {"r1", "r3", "r0", "r2", "r4"}, {0, 1}, {0, 1}},
        {"rows 0 and 2 to slot 2", {0, 2}, 0, 2, {"r1", "r0", "r2", "r3", "r4"}, {0, 3}, {1, 2}},
        {"press outside the selection drags that row alone", {0, 2}, 4, 0, {"r4", "r0", "r1", "r2", "r3"}, {2, 4}, {0}},
    };
    // Worked case "rows 0 and 2 to slot 2": taking out r0 and r2 leaves r1 r3 r4. Slot 2 lay
    // between r1 and r2, so the pair lands after r1, giving r1 r0 r2 r3 r4. The marks stay on r1
    // (now 0) and r3 (now 3), and the selection becomes {1, 2}.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh world, so the state file and undo history of the previous
        // case cannot leak in.
        reset_world();
        TrellyApp& a = start_with_rows(numbered(5), {1, 3});
        // The status count is taken before the drag so that the check below can prove the drop
        // added no message.
        const std::size_t statuses = ui.statuses.size();
        drag(c.selection, c.press, c.slot);
        EXPECT_EQ(first_tab().items, c.rows);
        EXPECT_EQ(first_tab().sent_indices, c.marks);
        EXPECT_EQ(ui.selection, c.selected_after);
        // The tab's stored `selected_index` is the lowest row of the new selection.
        EXPECT_EQ(first_tab().selected_index, *c.selected_after.begin());
        // The drop is written to the state file as well as changed in memory.
        EXPECT_EQ(saved_state().tabs[0].items, c.rows);
        EXPECT_EQ(ui.statuses.size(), statuses) << "a drop reports nothing";
        EXPECT_FALSE(ui.pointer_captured);
        EXPECT_FALSE(ui.row_drag_label_shown);
        // One undo step brings the order and the marks back.
        ASSERT_EQ(a.undo_depth(0), 1u);
        a.undo();
        EXPECT_EQ(first_tab().items, numbered(5));
        EXPECT_EQ(first_tab().sent_indices, (Marks{1, 3}));
    }
}

TEST_F(RowDrag, DropsThatKeepTheOrderRecordNothing) {
    // Slots 1 and 2 are the gaps just before and just after r1, so dropping r1 at either one
    // leaves the order unchanged. Such a drop pushes no undo step and keeps r1 selected.
    for (const std::size_t slot : {1u, 2u}) {
        SCOPED_TRACE(slot);
        reset_world();
        // The third argument starts the app with row 1 selected.
        TrellyApp& a = start_with_rows(numbered(5), {}, 1);
        drag({1}, 1, slot);
        EXPECT_EQ(first_tab().items, numbered(5));
        EXPECT_EQ(a.undo_depth(0), 0u);
        EXPECT_EQ(ui.selection, (Selection{1}));
        EXPECT_EQ(ui.shown_rows(), numbered(5));
    }
    // A dragged selection dropped where it was stays selected.
    reset_world();
    start_with_rows(numbered(5));
    drag({1, 2}, 1, 1);
    EXPECT_EQ(ui.selection, (Selection{1, 2}));
}

TEST_F(RowDrag, PreviewShowsGapsWithoutTouchingTheRowsOrRefillingTheList) {
    // Row "!r1" carries the skip prefix and r2 is marked sent. Dragging r0 and r2 to the end slot
    // shows the two remaining rows, followed by one empty gap row for each dragged row.
    start_with_rows({"r0", "!r1", "r2", "r3"}, {2});
    ui.click_rows({0, 2});
    const int reloads = ui.reloads;
    ui.press_row_at(FakeUi::row_middle_y(0, 0));
    ui.drag_row_to(y_for_slot(4, 4));
    EXPECT_TRUE(ui.pointer_captured);
    EXPECT_TRUE(ui.row_drag_label_shown);
    EXPECT_EQ(ui.row_drag_label, "2 item(s)");
    // The floating label's top is the pointer's y minus half a row, which centres the label on the
    // pointer.
    EXPECT_EQ(ui.row_drag_label_top, y_for_slot(4, 4) - H / 2);
    EXPECT_EQ(ui.shown_rows(), (Rows{"!r1", "r3", "", ""}));
    const RowSource& rows = *ui.source;
    // Preview row 0 is "!r1": it keeps its skip style and also carries the preview flag.
    EXPECT_TRUE(rows.row_style(0).skip && rows.row_style(0).preview);
    EXPECT_FALSE(rows.row_style(2).sent || rows.row_style(2).skip) << "gaps keep the plain colours";
    EXPECT_TRUE(rows.row_style(2).preview) << "no row shows selected during the preview";
    // During the preview only the shown rows change; the tab's items keep their order until
    // release.
    EXPECT_EQ(active_tab(*app).items, (Rows{"r0", "!r1", "r2", "r3"}));

    ui.drag_row_to(y_for_slot(1, 4));  // back up to slot 1: before r2 once r0 is taken out
    EXPECT_EQ(ui.shown_rows(), (Rows{"", "", "!r1", "r3"}));
    EXPECT_EQ(ui.reloads, reloads) << "the preview is a view, not a refill";

    ui.release_row_drag();
    // Releasing at slot 1 puts r0 and r2 before "!r1" in their old order. The sent mark follows r2
    // to position 1, and the preview flag is cleared.
    EXPECT_EQ(ui.shown_rows(), (Rows{"r0", "r2", "!r1", "r3"}));
    EXPECT_FALSE(rows.row_style(1).preview);
    EXPECT_TRUE(rows.row_style(1).sent);
}

TEST_F(RowDrag, OneRowLabelShowsItsTextAndAClickWithoutMotionOnlySelects) {
    TrellyApp& a = start_with_rows(numbered(5));
    // A drag of one row labels it with the row's own text rather than a count, even before any
    // motion.
    ui.press_row_at(FakeUi::row_middle_y(3, 0));
    ui.drag_row_to(FakeUi::row_middle_y(3, 0));
    EXPECT_EQ(ui.row_drag_label, "r3");
    ui.release_row_drag();

    // Press and release inside a multi-row selection: only the clicked row stays selected.
    ui.click_rows({1, 2, 4});
    // A press and release with no move in between: the drag never starts, so nothing is reordered
    // and no undo step is pushed.
    ui.press_row_at(FakeUi::row_middle_y(2, 0));
    ui.release_row_drag();
    EXPECT_EQ(ui.selection, (Selection{2}));
    // The narrowed selection is written to the state file at once.
    EXPECT_EQ(saved_state().tabs[0].selected_index, 2u);
    EXPECT_EQ(a.undo_depth(0), 0u);
    EXPECT_FALSE(ui.row_drag_label_shown);
}

TEST_F(RowDrag, EmptyListAndRefusedCaptureAndChangedRows) {
    {
        SCOPED_TRACE("empty tab");
        TrellyApp& a = start_with_rows({});
        // A press at y = 5 on a tab with no rows starts no drag, captures nothing and shows no
        // label.
        ui.press_row_at(5);
        ui.drag_row_to(40);
        ui.release_row_drag();
        EXPECT_FALSE(ui.pointer_captured || ui.row_drag_label_shown);
        EXPECT_FALSE(a._row_drag_active());
    }
    {
        SCOPED_TRACE("capture refused: the main window's release still drops");
        reset_world();
        start_with_rows(numbered(3));
        // Refusing pointer capture still lets the release place r0 at the end slot (3), giving r1
        // r2 r0.
        ui.capture_allowed = false;
        drag({0}, 0, 3);
        EXPECT_EQ(first_tab().items, (Rows{"r1", "r2", "r0"}));
    }
    {
        SCOPED_TRACE("the rows change under the drag");
        reset_world();
        TrellyApp& a = start_with_rows(numbered(4));
        ui.press_row_at(FakeUi::row_middle_y(0, 0));
        ui.drag_row_to(y_for_slot(3, 4));
        // Pressing row 0 selected it, so the command deletes r0 and ends the drag in progress. The
        // later move and release then do nothing, and the history holds only the delete.
        ui.press(Command::delete_selected);  // a key while the button is held
        EXPECT_FALSE(a._row_drag_active());
        EXPECT_FALSE(ui.row_drag_label_shown || ui.pointer_captured);
        ui.drag_row_to(y_for_slot(1, 4));
        ui.release_row_drag();
        EXPECT_EQ(first_tab().items, (Rows{"r1", "r2", "r3"}));
        EXPECT_EQ(ui.shown_rows(), (Rows{"r1", "r2", "r3"}));
        EXPECT_EQ(a.undo_depth(0), 1u) << "only the delete";
    }
}

TEST_F(RowDrag, AutoscrollStartsNearAnEdgeAndStopsAwayFromIt) {
    // 100 rows with row 55 selected and the list scrolled so that row 50 is at the top.
    start_with_rows(numbered(100), {}, 55);
    ui.top = 50;
    ui.press_row_at(FakeUi::row_middle_y(55, 50));
    // Autoscroll only goes on while the desktop reports the button as physically held.
    desktop.physically_held.insert(0x01);  // the left button
    // Worked numbers: one interval at y = 10 scrolls one row (top 50 to 49), and one tick less
    // scrolls nothing. Two more intervals take the top to 47.
    ui.drag_row_to(10);                      // 10 px below the top edge
    scheduler.advance(DRAG_AUTOSCROLL_INTERVAL_MS - 1);
    EXPECT_EQ(ui.top, 50u);
    scheduler.advance(1);
    EXPECT_EQ(ui.top, 49u);
    EXPECT_EQ(ui.shown_rows()[50], "") << "the slot follows the scrolling: the gap is at the top";
    EXPECT_EQ(ui.shown_rows()[51], "r50");
    scheduler.advance(2 * DRAG_AUTOSCROLL_INTERVAL_MS);
    EXPECT_EQ(ui.top, 47u);
    // y = 39 still scrolls (47 to 46), while y = 40 stops the scrolling and resets the direction
    // to 0. The stop margin therefore ends between 39 and 40 pixels.
    ui.drag_row_to(39);  // still within the stop margin
    scheduler.advance(DRAG_AUTOSCROLL_INTERVAL_MS);
    EXPECT_EQ(ui.top, 46u);
    ui.drag_row_to(40);
    scheduler.advance(5 * DRAG_AUTOSCROLL_INTERVAL_MS);
    EXPECT_EQ(ui.top, 46u);
    EXPECT_EQ(app->row_drag_state().scroll_direction, 0);

    // Downwards, and past the bottom edge (pointer outside the list).
    ui.drag_row_to(static_cast<int>(ui.visible_rows) * H + 30);
    scheduler.advance(3 * DRAG_AUTOSCROLL_INTERVAL_MS);
    EXPECT_EQ(ui.top, 49u);
    ui.release_row_drag();
    scheduler.advance(5 * DRAG_AUTOSCROLL_INTERVAL_MS);
    EXPECT_EQ(ui.top, 49u) << "the release ends the scrolling";
}

TEST_F(RowDrag, ReleaseOutsideTheProgramIsFoundByTheNextAutoscrollStep) {
    // 30 rows with row 0 pressed and the button physically held, so the autoscroll timer keeps
    // running.
    start_with_rows(numbered(30), {}, 0);
    ui.press_row_at(FakeUi::row_middle_y(0, 0));
    desktop.physically_held.insert(0x01);
    ui.drag_row_to(static_cast<int>(ui.visible_rows) * H - 5);  // near the bottom: scrolls down
    scheduler.advance(DRAG_AUTOSCROLL_INTERVAL_MS);
    EXPECT_EQ(ui.top, 1u);
    // `last_target` is the slot the preview currently points at. It is read before the release so
    // the final position can be checked.
    const std::size_t slot = *app->row_drag_state().last_target;
    // Clearing the held button without any release event: the next autoscroll tick sees the button
    // up and ends the drag with a drop at that slot.
    desktop.physically_held.erase(0x01);  // let go somewhere no window of ours saw
    scheduler.advance(DRAG_AUTOSCROLL_INTERVAL_MS);
    EXPECT_FALSE(app->_row_drag_active());
    // r0 was above the slot, so taking it out shifts every later row up by one, and r0 lands at
    // slot - 1.
    EXPECT_EQ(first_tab().items[slot - 1], "r0");
    EXPECT_EQ(saved_state().tabs[0].items[slot - 1], "r0");
    EXPECT_FALSE(ui.pointer_captured || ui.row_drag_label_shown);
}

TEST_F(RowDrag, HugeTabDragsAThousandRowSelection) {
    Rows rows = numbered(100'000);
    Marks sent;
    // Every seventh row is marked sent (0, 7, 14, …), 14,286 marks in all.
    for (std::size_t i = 0; i < 100'000; i += 7) sent.push_back(i);
    start_with_rows(rows, sent);
    Selection selection;
    // Rows 0, 3, …, 2997 are selected.
    for (std::size_t i = 0; i < 1000; ++i) selection.insert(i * 3);  // every third row of the first 3,000
    ui.click_rows(selection);
    const int reloads = ui.reloads;
    ui.top = 99'990;
    // With the list scrolled to 99,990, a press far above the list hits the first shown row. That
    // row is not selected, so the selection shrinks to it alone.
    ui.press_row_at(-5000);  // above the list: the first row shown, which is outside the selection
    ASSERT_EQ(ui.selection, (Selection{99'990}));
    ui.click_rows(selection);
    ui.top = 0;
    // The press is made at row 3, inside the selection, while the list is scrolled to the top. The
    // list is then scrolled to the end before the moves.
    ui.press_row_at(FakeUi::row_middle_y(3, 0));
    ui.top = 99'990;
    // 67 moves from y = 0 to 198 in steps of 3. None of them may reload the list, even with
    // 100,000 rows.
    for (int y = 0; y < 200; y += 3) ui.drag_row_to(y);
    EXPECT_EQ(ui.reloads, reloads);
    ui.release_row_drag();
    const Rows& after = first_tab().items;
    ASSERT_EQ(after.size(), 100'000u);
    // The slot is the end: the thousand rows close the tab in their old order.
    EXPECT_EQ(after[99'000], "r0");
    EXPECT_EQ(after[99'999], "r2997");
    EXPECT_EQ(after[0], "r1");
    EXPECT_EQ(ui.selection.size(), 1000u);
    EXPECT_EQ(*ui.selection.begin(), 99'000u);
    // Every mark is still on its row.
    for (const std::size_t m : first_tab().sent_indices)
        EXPECT_EQ(std::stoul(after[m].substr(1)) % 7, 0u) << after[m];
    EXPECT_EQ(first_tab().sent_indices.size(), sent.size());
}

}  // namespace
}  // namespace relaydesk
