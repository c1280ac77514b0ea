#pragma once
// Short-lived named worker threads that never hold the process back at exit.
#include <functional>
#include <string>

namespace relaydesk::win32 {

// Starts `work` on a detached thread named `name` (shown by debuggers). A failure to start
// runs nothing; an exception inside `work` ends only the thread.
void run_detached_thread(const std::string& name, std::function<void()> work);

}  // namespace relaydesk::win32
