// A program started by a test. It runs in a job object so that the whole process tree can be ended;
// a Process still running when it is destroyed is ended with its children.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "harness/wait.hpp"

namespace relaydesk::e2e {

struct LaunchOptions {
    std::filesystem::path exe;
    std::vector<std::string> args;       // UTF-8, quoted as the C runtime expects
    std::filesystem::path working_dir;   // empty: the exe's folder
    bool suspended = false;              // left suspended until resume(): to release several at once
};

class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;

    // Starts the program; on failure returns an empty Process and sets *error.
    static Process launch(const LaunchOptions& options, std::string* error = nullptr);

    bool valid() const { return process_ != nullptr; }
    DWORD pid() const { return pid_; }
    HANDLE handle() const { return process_; }
    bool running() const;
    // Lets a process launched suspended run; false when it was not suspended or resuming failed.
    bool resume();
    // The exit code once the process has ended within the timeout.
    std::optional<DWORD> wait_for_exit(Millis timeout) const;
    // Ends the process and every process it started; waits until they are gone (bounded).
    void terminate_tree();

private:
    HANDLE process_ = nullptr;
    HANDLE job_ = nullptr;
    HANDLE suspended_thread_ = nullptr;
    DWORD pid_ = 0;
    void close_handles();
};

// Command-line quoting of one argument (backslashes and quotes as CommandLineToArgvW reads them).
std::wstring quote_argument(const std::wstring& arg);
// Process ids of the live children (and their children) of pid.
std::vector<DWORD> descendant_processes(DWORD pid);
bool process_alive(DWORD pid);

}  // namespace relaydesk::e2e
