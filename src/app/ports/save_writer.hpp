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

enum class SaveFile : std::size_t { state = 0, settings = 1, snippets = 2 };
inline constexpr std::size_t SAVE_FILE_COUNT = 3;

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

    // As submit; `beside` writes the same content next to the file, for finish() to run when
    // the file itself cannot be written before the program ends.
    virtual void submit_with_fallback(SaveFile file, Job job, Job beside) {
        (void)beside;
        submit(file, std::move(job));
    }
    // At exit: waits up to `timeout_ms` for every queued write, failed writes' retries included
    // (each run as soon as it is due). The newest content of a file that still could not be
    // written goes beside it through its `beside` job, so no change is lost unseen. True when
    // every file got its own newest content.
    virtual bool finish(int timeout_ms) { return wait_idle(timeout_ms); }
};

}  // namespace relaydesk
