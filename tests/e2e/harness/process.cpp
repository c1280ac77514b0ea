/*
 * Starts and ends the programs the end-to-end tests drive. launch builds a quoted command line
 * with quote_argument and creates the process suspended. When a kill-on-close job object can be
 * made, the process joins it before running; launch then resumes the process or keeps its thread
 * for resume(). Process owns the process, job and thread handles, and moving one leaves the source
 * empty. Destroying or overwriting a running one first calls terminate_tree, which ends the
 * descendants found by descendant_processes, then the job, then the process.
 */
#include "harness/process.hpp"

#include <tlhelp32.h>

#include <utility>

#include "harness/text.hpp"

namespace relaydesk::e2e {

std::wstring quote_argument(const std::wstring& arg) {
    // A non-empty argument with no space, tab, newline, vertical tab or quote comes back
    // unchanged; an empty one becomes a pair of quotes.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    // Backslashes are only counted until the next character is known, because their meaning
    // depends on whether a quote follows them.
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') {
            // A run of backslashes before a quote is doubled and one more escapes the quote, e.g.
            // one backslash then a quote becomes three backslashes then the quote.
            out.append(backslashes * 2 + 1, L'\\');
        } else {
            // Backslashes not followed by a quote are literal and copied once each.
            out.append(backslashes, L'\\');
        }
        backslashes = 0;
        out.push_back(c);
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

// Takes one snapshot of every process with its parent id, then walks down from pid using frontier
// as a stack. A process reached twice is listed and expanded only once, which also ends the walk
// if parent links form a cycle.
std::vector<DWORD> descendant_processes(DWORD pid) {
    std::vector<std::pair<DWORD, DWORD>> all;  // (pid, parent)
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    // A failed snapshot yields an empty list, so terminate_tree then ends only the job and the
    // process.
    if (snap == INVALID_HANDLE_VALUE) return {};
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snap, &entry); more; more = Process32NextW(snap, &entry))
        all.emplace_back(entry.th32ProcessID, entry.th32ParentProcessID);
    CloseHandle(snap);
    std::vector<DWORD> found;
    std::vector<DWORD> frontier{pid};
    while (!frontier.empty()) {
        const DWORD parent = frontier.back();
        frontier.pop_back();
        for (const auto& [child, child_parent] : all) {
            // pid itself is never reported, even if some entry names it as the child of a process
            // below it.
            if (child_parent != parent || child == pid) continue;
            bool seen = false;
            for (DWORD f : found) seen = seen || f == child;
            if (seen) continue;
            found.push_back(child);
            frontier.push_back(child);
        }
    }
    return found;
}

// A process that cannot be opened counts as not alive; otherwise a zero-timeout wait tells whether
// its handle is still unsignalled.
bool process_alive(DWORD pid) {
    HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!h) return false;
    const bool alive = WaitForSingleObject(h, 0) == WAIT_TIMEOUT;
    CloseHandle(h);
    return alive;
}

Process::~Process() {
    if (running()) terminate_tree();
    close_handles();
}

Process::Process(Process&& other) noexcept
    : process_(std::exchange(other.process_, nullptr)),
      job_(std::exchange(other.job_, nullptr)),
      suspended_thread_(std::exchange(other.suspended_thread_, nullptr)),
      pid_(std::exchange(other.pid_, 0)) {}

// Ends whatever this object was running before taking over the other's handles; the other is left
// empty, so its destructor does nothing.
Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        if (running()) terminate_tree();
        close_handles();
        process_ = std::exchange(other.process_, nullptr);
        job_ = std::exchange(other.job_, nullptr);
        suspended_thread_ = std::exchange(other.suspended_thread_, nullptr);
        pid_ = std::exchange(other.pid_, 0);
    }
    return *this;
}

// Ends nothing directly, but closing the last job_ handle ends any processes still in the job
// because of the kill-on-close limit set in launch.
void Process::close_handles() {
    if (process_) CloseHandle(process_);
    if (job_) CloseHandle(job_);
    if (suspended_thread_) CloseHandle(suspended_thread_);
    process_ = nullptr;
    job_ = nullptr;
    suspended_thread_ = nullptr;
}

Process Process::launch(const LaunchOptions& options, std::string* error) {
    // Every failure returns a default Process, whose valid() is false, and reports the reason only
    // when error is non-null.
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return Process{};
    };
    std::wstring command = quote_argument(options.exe.wstring());
    for (const std::string& arg : options.args) command += L" " + quote_argument(widen(arg));
    const std::filesystem::path cwd = options.working_dir.empty() ? options.exe.parent_path() : options.working_dir;

    Process p;
    // Without a job (should the system refuse one) the tree is still ended through the snapshot.
    p.job_ = CreateJobObjectW(nullptr, nullptr);
    if (p.job_) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        // With this limit the job's processes end when its last handle closes, so the tree goes
        // with the Process even if terminate_tree never runs.
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(p.job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Suspended, so the process joins the job before running any code or starting children outside
    // it; with a null environment the child inherits this process's.
    if (!CreateProcessW(options.exe.c_str(), command.data(), nullptr, nullptr, FALSE,
                        CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, nullptr, cwd.c_str(), &si, &pi)) {
        // p still owns the job handle here, and its destructor closes it on return.
        return fail("cannot start " + narrow(options.exe.wstring()) + ": " + win32_error_text(GetLastError()));
    }
    // If assignment fails, the job is dropped and only the snapshot walk in terminate_tree is left
    // to end the tree.
    if (p.job_ && !AssignProcessToJobObject(p.job_, pi.hProcess)) {
        CloseHandle(p.job_);
        p.job_ = nullptr;
    }
    if (options.suspended) {
        // The primary thread handle is kept so resume() can release it; resume() or close_handles
        // closes it.
        p.suspended_thread_ = pi.hThread;
    } else {
        ResumeThread(pi.hThread);
        CloseHandle(pi.hThread);
    }
    p.process_ = pi.hProcess;
    p.pid_ = pi.dwProcessId;
    return p;
}

bool Process::resume() {
    if (!suspended_thread_) return false;
    // ResumeThread returns (DWORD)-1 on failure; the handle is closed either way, so a second
    // resume() returns false.
    const bool resumed = ResumeThread(suspended_thread_) != static_cast<DWORD>(-1);
    CloseHandle(suspended_thread_);
    suspended_thread_ = nullptr;
    return resumed;
}

bool Process::running() const {
    return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Process::wait_for_exit(Millis timeout) const {
    if (!process_) return std::nullopt;
    // A timeout, a failed wait or a failed exit-code query all give nullopt; a 0ms timeout just
    // reads the code of an already ended process.
    if (WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(process_, &code)) return std::nullopt;
    return code;
}

void Process::terminate_tree() {
    // Handles stay open, so the object stays valid and wait_for_exit can still read the exit code
    // afterwards.
    if (!process_) return;
    // Children first (the snapshot needs the parent links), then the job, then the process itself.
    std::vector<DWORD> children = descendant_processes(pid_);
    for (DWORD child : children) {
        if (HANDLE h = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, child)) {
            TerminateProcess(h, 1);
            // Each child gets up to 2 seconds to be gone, keeping the whole call bounded.
            WaitForSingleObject(h, 2000);
            CloseHandle(h);
        }
    }
    // Also ends processes in the job that the snapshot missed, such as ones started after it was
    // taken.
    if (job_) TerminateJobObject(job_, 1);
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, 5000);
}

}  // namespace relaydesk::e2e
