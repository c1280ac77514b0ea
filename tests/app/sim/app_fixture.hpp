#pragma once
// A fresh data folder, the simulated desktop and a virtual clock for one scenario.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "app/trelly_app.hpp"
#include "core/files/file_io.hpp"
#include "core/state/state_file.hpp"
#include "sim/fake_ui.hpp"
#include "sim/sim_desktop.hpp"
#include "sim/virtual_scheduler.hpp"

namespace relaydesk::sim {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("relaydesk-app-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        watch_busy();
    }
    void TearDown() override {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Every dialog that waits must find the application busy (FakeUi::app_busy).
    void watch_busy() {
        ui.app_busy = [this] { return app != nullptr && app->busy(); };
        ui.fail = [](const std::string& why) { ADD_FAILURE() << why; };
    }
    AppPaths paths() const { return AppPaths{dir / "Relaydesk.exe", dir}; }
    TrellyApp& start() {
        desktop.late_reads_clock = &scheduler;  // targets that read a paste late read on the virtual clock
        app = std::make_unique<TrellyApp>(AppPorts{ui, desktop.ports(), scheduler}, paths());
        return *app;
    }
    // Starts with these rows in the first tab and `settings_text` as the settings file.
    TrellyApp& start_with_rows(std::vector<std::string> rows, std::vector<std::size_t> sent = {},
                               std::size_t selected = 0, const std::string& settings_text = "") {
        AppState s;
        s.tabs[0].items = std::move(rows);
        s.tabs[0].sent_indices = std::move(sent);
        s.tabs[0].selected_index = selected;
        write("Relaydesk.dat", state_to_bytes(s));
        if (!settings_text.empty()) write("Relaydesk.ini", settings_text);
        return start();
    }
    // Ends the running app and starts over with a fresh desktop, window and clock (the data
    // folder stays), for table cases that each need a new start.
    void reset_world() {
        app.reset();
        scheduler.clear();
        desktop = SimDesktop{};
        ui = FakeUi{};
        watch_busy();
    }
    // Another program's window comes to the front and the tracker sees it.
    WindowHandle focus_new_window(const std::string& title) {
        const WindowHandle h = desktop.open_window(title);
        desktop.foreground = h;
        scheduler.advance(WINDOW_TRACKER_INTERVAL_MS);
        return h;
    }
    // Starts with these rows and another program's window in front as the target.
    TrellyApp& start_with_target(std::vector<std::string> rows, std::size_t selected = 0) {
        TrellyApp& a = start_with_rows(std::move(rows), {}, selected);
        target = focus_new_window("Target");
        return a;
    }
    // What arrived in the target's text box.
    std::string typed() { return desktop.window(target).text; }
    WindowHandle target = 0;

    // The active tab of a running app, read without touching it.
    static const TabState& active_tab(const TrellyApp& a) { return a.state().current_tab(); }

    AppState saved_state() const { return load_state(dir / "Relaydesk.dat"); }
    std::string read(const std::string& name) const { return files::read_file(dir / name).value_or("<missing>"); }
    void write(const std::string& name, const std::string& bytes) const { files::write_file_atomic(dir / name, bytes); }

    std::filesystem::path dir;
    FakeUi ui;
    SimDesktop desktop;
    VirtualScheduler scheduler;
    std::unique_ptr<TrellyApp> app;
};

}  // namespace relaydesk::sim
