#pragma once
// Where the state and settings saves go: a writer that keeps the UI thread away from the disk.
// It always writes the newest content of a file, and a save requested while an earlier one of the
// same file waits replaces it, so a burst of changes costs one or two writes and an older content
// never lands after a newer one.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace relaydesk {

enum class SaveFile : std::size_t { state = 0, settings = 1 };
inline constexpr std::size_t SAVE_FILE_COUNT = 2;

// A finished write that failed; `error` is the readable reason.
struct SaveFailure {
    SaveFile file = SaveFile::state;
    std::string error;
};

class SaveWriter {
public:
    // Runs on the writer; a failure is an exception whose what() is the reason.
    using Job = std::function<void()>;

    virtual ~SaveWriter() = default;
    // Queues the newest content of `file`, dropping a job of that file that has not started.
    virtual void submit(SaveFile file, Job job) = 0;
    // Failures of the writes finished since the last call, oldest first. Never waits.
    virtual std::vector<SaveFailure> take_failures() = 0;
    // Waits until every job submitted so far has run; false when `timeout_ms` passed first.
    virtual bool wait_idle(int timeout_ms) = 0;
};

}  // namespace relaydesk
