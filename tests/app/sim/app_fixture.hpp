#pragma once
// A fresh data folder, the simulated desktop and a virtual clock for one scenario.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "app/trelly_app.hpp"
#include "core/files/file_io.hpp"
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
    }
    void TearDown() override {
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    AppPaths paths() const { return AppPaths{dir / "Relaydesk.exe", dir}; }
    TrellyApp& start() {
        app = std::make_unique<TrellyApp>(AppPorts{ui, desktop, scheduler}, paths());
        return *app;
    }
    std::string read(const std::string& name) const { return files::read_file(dir / name).value_or("<missing>"); }
    void write(const std::string& name, const std::string& bytes) const { files::write_file_atomic(dir / name, bytes); }

    std::filesystem::path dir;
    FakeUi ui;
    SimDesktop desktop;
    VirtualScheduler scheduler;
    std::unique_ptr<TrellyApp> app;
};

}  // namespace relaydesk::sim
