#pragma once
// The ports the application talks to the world through.
#include "app/ports/desktop.hpp"
#include "app/ports/save_writer.hpp"
#include "app/ports/scheduler.hpp"
#include "app/ports/ui.hpp"

namespace relaydesk {

struct AppPorts {
    Ui& ui;
    DesktopPorts desktop;
    Scheduler& scheduler;
    // The background writer for the state and settings files; none: saves are written at once.
    SaveWriter* writer = nullptr;
};

}  // namespace relaydesk
