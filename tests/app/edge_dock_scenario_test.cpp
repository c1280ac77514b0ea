// The edge dock on the simulated desktop with fake monitors and the virtual clock: docking at
// start, the slide in and out, snapping, the remembered geometry, fallbacks and the log switch.
#include <fstream>

#include "core/settings/settings_file.hpp"
#include "sim/app_fixture.hpp"

namespace relaydesk::sim {
namespace {

class EdgeDock : public AppFixture {
protected:
    // The window reports its moves to the application, as the real one does.
    TrellyApp& start_docked(const std::string& settings_text) {
        if (!settings_text.empty()) write("Relaydesk.ini", settings_text);
        ui.on_configure = [this] {
            if (app) app->_on_configure();
        };
        TrellyApp& a = start();
        scheduler.advance(STARTUP_POSITIONING_DELAY_MS);
        return a;
    }
    static std::string with_geometry(const std::string& geometry, const std::string& behavior = "") {
        return "[window]\ngeometry = " + geometry + "\n[behavior]\n" + behavior;
    }
    void click_toggle() { ui.press(Command::toggle_dock_panel); }
    void finish_slide() { scheduler.advance(9 * 12); }
    AppSettings saved() const { return load_settings(dir / "Relaydesk.ini", [] { return std::string("en"); }); }
};

TEST_F(EdgeDock, StartDocksTheWindowAtTheRightEdgeOfItsWorkArea) {
    struct Case {
        const char* name;
        std::string settings;
        std::vector<dock::ScreenRect> monitors;
        std::string expected;
    };
    const dock::ScreenRect primary{0, 0, 1920, 1040};
    const dock::ScreenRect left_of_primary{-1280, 0, 0, 984};
    const Case cases[] = {
        {"remembered size and y", with_geometry("700x500+100+80"), {primary}, "700x500+1204+80"},
        {"taskbar at the right", with_geometry("700x500+100+80"), {{0, 0, 1860, 1080}}, "700x500+1144+80"},
        {"monitor left of the primary", with_geometry("600x460-1000+100"), {primary, left_of_primary},
         "600x460-616+100"},
        {"taller than the work area", with_geometry("700x2000+0+0"), {primary}, "700x981+1204+0"},
        {"narrower than the minimum", with_geometry("300x400+5+6"), {primary}, "480x400+1424+6"},
        {"nothing remembered: 600 x 460 at the current y", "[behavior]\n", {primary}, "600x460+1304+0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_world();
        ui.work_areas = c.monitors;
        start_docked(c.settings);
        EXPECT_EQ(ui.geometry_, c.expected);
        EXPECT_TRUE(ui.dock_handle_visible && ui.dock_content_visible && ui.decorated && ui.menu_bar_visible);
        EXPECT_EQ(ui.dock_button_text, ">");
        EXPECT_EQ(ui.opacity, 1.0);
        EXPECT_EQ(ui.min_width, MIN_WINDOW_WIDTH);
        app->close();
        EXPECT_EQ(stored_geometry_text(saved().window_geometry), c.expected);
    }
}

TEST_F(EdgeDock, ToggleSlidesInToTheBarAndOutToTheRememberedGeometry) {
    TrellyApp& a = start_docked(with_geometry("700x500+100+80"));
    ui.placements.clear();
    click_toggle();
    // At once: content, menu bar and frame gone, the first step placed, the glyph flipped.
    EXPECT_TRUE(a.edge_dock()->animating());
    EXPECT_FALSE(ui.dock_content_visible || ui.menu_bar_visible || ui.decorated);
    EXPECT_EQ(ui.dock_button_text, "<");
    EXPECT_EQ(ui.min_width, dock::DOCK_BAR_WIDTH);
    ASSERT_EQ(ui.placements.size(), 1u);
    EXPECT_EQ(ui.placements[0], (dock::Placement{632, 500, 1288, 80}));  // 700 - 68.2 -> 632, flush right
    click_toggle();  // ignored while sliding
    scheduler.advance(12 * 8);
    EXPECT_TRUE(a.edge_dock()->animating());
    scheduler.advance(12);
    EXPECT_FALSE(a.edge_dock()->animating());
    EXPECT_EQ(ui.placements.size(), 10u);
    EXPECT_EQ(ui.geometry_, "18x500+1902+80");
    EXPECT_TRUE(saved().dock_collapsed);
    EXPECT_EQ(stored_geometry_text(saved().window_geometry), "700x500+1204+80");  // the expanded geometry, kept

    // Moves while collapsed are not the user's geometry.
    ui.user_moves(18, 500, 1902, 300);
    scheduler.advance(1000);
    EXPECT_EQ(stored_geometry_text(saved().window_geometry), "700x500+1204+80");

    click_toggle();
    EXPECT_FALSE(ui.dock_content_visible);  // content returns only after the last step
    finish_slide();
    EXPECT_EQ(ui.geometry_, "700x500+1204+80");
    EXPECT_TRUE(ui.dock_content_visible && ui.menu_bar_visible && ui.decorated);
    EXPECT_EQ(ui.dock_button_text, ">");
    EXPECT_EQ(ui.min_width, MIN_WINDOW_WIDTH);
    EXPECT_EQ(ui.opacity, 1.0);
    EXPECT_FALSE(saved().dock_collapsed);
}

TEST_F(EdgeDock, TheBarAndTheLeastSizeFollowTheWindowsOwnDpi) {
    // Sizes are physical pixels: the remembered 300-pixel width grows to the least width at that
    // DPI, and the bar is as wide as the handle drawn there.
    struct Case {
        int dpi;
        std::string expanded, collapsed;
    };
    const Case cases[] = {
        {96, "480x500+1424+80", "18x500+1902+80"},
        {120, "600x500+1304+80", "23x500+1897+80"},
        {144, "720x500+1184+80", "27x500+1893+80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        reset_world();
        ui.window_dpi = c.dpi;
        start_docked(with_geometry("300x500+100+80"));
        EXPECT_EQ(ui.geometry_, c.expanded);
        click_toggle();
        scheduler.advance(12 * 10);
        EXPECT_EQ(ui.geometry_, c.collapsed);
        EXPECT_EQ(ui.min_width, dock::DOCK_BAR_WIDTH);  // the window scales its own minimum
        // Flush at the edge: no snap moves the bar afterwards.
        const std::size_t placed = ui.placements.size();
        scheduler.advance(1000);
        EXPECT_EQ(ui.placements.size(), placed);
        click_toggle();
        finish_slide();
        EXPECT_EQ(ui.geometry_, c.expanded);
        app->close();
        EXPECT_EQ(stored_geometry_text(saved().window_geometry), c.expanded);
        EXPECT_FALSE(saved().dock_collapsed);
    }
}

TEST_F(EdgeDock, NothingRememberedOpensAtTheDefaultSizeForTheWindowsDpi) {
    ui.window_dpi = 144;
    start_docked("[behavior]\n");
    EXPECT_EQ(ui.geometry_, "900x690+1004+0");  // 600 x 460 at 100 %
}

TEST_F(EdgeDock, ARestartWhileCollapsedStartsCollapsedAndExpandsToTheGeometryBefore) {
    start_docked(with_geometry("700x500+1204+80", "dock_collapsed = true\n"));
    EXPECT_EQ(ui.geometry_, "18x500+1902+80");
    EXPECT_FALSE(ui.decorated || ui.dock_content_visible || ui.menu_bar_visible);
    EXPECT_EQ(ui.dock_button_text, "<");
    EXPECT_EQ(ui.opacity, 1.0);
    app->close();
    EXPECT_TRUE(saved().dock_collapsed);
    EXPECT_EQ(stored_geometry_text(saved().window_geometry), "700x500+1204+80");

    reset_world();
    start_docked("");
    EXPECT_EQ(ui.geometry_, "18x500+1902+80");
    click_toggle();
    finish_slide();
    EXPECT_EQ(ui.geometry_, "700x500+1204+80");
}

TEST_F(EdgeDock, AMoveNearTheEdgeSnapsAfterAQuarterSecond) {
    struct Case {
        const char* name;
        int gap;  // outer right edge short of the work area's right edge
        bool docking;
        bool snaps;
    };
    for (const Case c : {Case{"20 px short", 20, true, true}, Case{"30 px short", 30, true, false},
                         Case{"20 px past", -20, true, true}, Case{"docking off", 20, false, false}}) {
        SCOPED_TRACE(c.name);
        reset_world();
        start_docked(with_geometry("600x460+100+80", c.docking ? "" : "edge_dock_enabled = false\n"));
        const int x = 1920 - c.gap - 616;
        ui.user_moves(600, 460, x, 200);
        scheduler.advance(249);
        EXPECT_EQ(ui.geometry_, "600x460+" + std::to_string(x) + "+200");
        scheduler.advance(1);
        EXPECT_EQ(ui.geometry_, c.snaps ? "600x460+1304+200" : "600x460+" + std::to_string(x) + "+200");
        scheduler.advance(250);  // the geometry reaches the file 500 ms after the last move
        EXPECT_EQ(saved().window_geometry, ui.geometry());
    }
}

TEST_F(EdgeDock, ADragThatLeavesTheEdgeAgainIsStillSnapped) {
    start_docked(with_geometry("600x460+100+80"));
    ui.user_moves(600, 460, 1290, 200);  // within 28 px
    scheduler.advance(100);
    ui.user_moves(600, 460, 900, 200);  // away again: the pending snap stays
    scheduler.advance(150);
    EXPECT_EQ(ui.geometry_, "600x460+1304+200");
}

TEST_F(EdgeDock, FailedQueriesFallBack) {
    // No monitor information: the primary screen (1920 x 1080) is the work area.
    ui.monitor_query_fails = true;
    start_docked(with_geometry("700x500+0+900"));
    EXPECT_EQ(ui.geometry_, "700x500+1204+521");

    // The native move refused: the window is placed through the toolkit instead.
    reset_world();
    ui.outer_move_fails = true;
    start_docked(with_geometry("600x460+100+80"));
    ui.user_moves(600, 460, 1290, 200);
    scheduler.advance(250);
    EXPECT_EQ(ui.outer_moves, 1);
    EXPECT_EQ(ui.geometry_, "600x460+1304+200");
}

TEST_F(EdgeDock, MenuSwitchOffWhileCollapsedExpandsAndHidesTheHandle) {
    TrellyApp& a = start_docked(with_geometry("700x500+1204+80", "dock_collapsed = true\n"));
    a.switches_for_testing()[&AppSettings::edge_dock_enabled].set(false);
    a.edge_dock()->toggle_enabled();
    EXPECT_EQ(ui.geometry_, "700x500+1204+80");
    EXPECT_FALSE(ui.dock_handle_visible);
    EXPECT_TRUE(ui.decorated && ui.dock_content_visible && ui.menu_bar_visible);
    EXPECT_EQ(ui.status(), "Edge dock disabled.");
    EXPECT_FALSE(saved().edge_dock_enabled);
    EXPECT_FALSE(saved().dock_collapsed);

    // Off does not move the window; on again docks it.
    ui.user_moves(700, 500, 300, 80);
    a.switches_for_testing()[&AppSettings::edge_dock_enabled].set(true);
    a.edge_dock()->toggle_enabled();
    EXPECT_TRUE(ui.dock_handle_visible);
    EXPECT_EQ(ui.geometry_, "700x500+1204+80");
    EXPECT_EQ(ui.status(), "Edge dock enabled.");
    EXPECT_TRUE(saved().edge_dock_enabled);
}

TEST_F(EdgeDock, TheToggleButtonTurnsDockingOnWhenItWasOff) {
    TrellyApp& a = start_docked(with_geometry("700x500+100+80", "edge_dock_enabled = false\n"));
    EXPECT_FALSE(ui.dock_handle_visible);
    EXPECT_EQ(ui.geometry_, "700x500+100+80");  // off: left where it was
    click_toggle();
    EXPECT_TRUE(a.switches()[&AppSettings::edge_dock_enabled].get());
    EXPECT_TRUE(ui.dock_handle_visible);
    finish_slide();
    EXPECT_EQ(ui.geometry_, "18x500+1902+80");
    EXPECT_TRUE(saved().edge_dock_enabled && saved().dock_collapsed);
}

TEST_F(EdgeDock, RestoreFromTheTrayDocksAgain) {
    TrellyApp& a = start_docked(with_geometry("700x500+100+80"));
    a.hide_to_tray();
    ui.geometry_ = "700x500+40+40";  // moved while hidden (a display change)
    desktop.click_tray_icon();
    scheduler.advance(100);  // the poll restores
    EXPECT_TRUE(ui.visible);
    scheduler.advance(100);  // and the dock places it
    EXPECT_EQ(ui.geometry_, "700x500+1204+80");  // where it was remembered when hidden
}

TEST_F(EdgeDock, TheDiagnosticLogFollowsItsMarkerFile) {
    start_docked(with_geometry("600x460+100+80"));
    const auto log = dir / "edge_dock_debug.log";
    ui.user_moves(600, 460, 500, 80);
    EXPECT_FALSE(std::filesystem::exists(log));
    write("edge_dock_debug.txt", "");
    ui.user_moves(600, 460, 1290, 80);
    const std::string lines = read("edge_dock_debug.log");
    EXPECT_TRUE(lines.starts_with("09:00:00.")) << lines;
    EXPECT_NE(lines.find(" configure 600x460+1290+80 was 600x460+500+80\r\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find(" distance=14\r\n"), std::string::npos) << lines;
    std::filesystem::remove(dir / "edge_dock_debug.txt");
    scheduler.advance(1000);
    EXPECT_EQ(read("edge_dock_debug.log"), lines);
}

}  // namespace
}  // namespace relaydesk::sim
