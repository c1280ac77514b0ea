#pragma once
// The two writers the program uses: one thread of its own for the running program, and an inline
// writer that writes at once on the caller's thread (the default where no thread is wanted).
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/ports/save_writer.hpp"

namespace relaydesk {

// Runs `job` and turns any exception into a failure text; empty on success.
std::string run_save_job(const SaveWriter::Job& job) noexcept;

class InlineSaveWriter final : public SaveWriter {
public:
    void submit(SaveFile file, Job job) override;
    void submit_with_fallback(SaveFile file, Job job, Job beside) override;
    std::vector<SaveFailure> take_failures() override;
    bool wait_idle(int) override { return true; }
    // Tries each file whose newest content failed once more, then writes it beside.
    bool finish(int timeout_ms) override;

private:
    struct Unwritten {
        Job job;
        Job beside;
    };
    std::vector<SaveFailure> failures_;
    std::array<std::optional<Unwritten>, SAVE_FILE_COUNT> unwritten_;
};

class ThreadedSaveWriter final : public SaveWriter {
public:
    // A write that failed is tried again after a pause, as long as nothing newer for its file has
    // come: a file another program holds open for a while (a scanner, a backup, an editor reading
    // it) would otherwise keep the last change off the disk until the next change. The pause grows
    // from a quarter of RETRY_DELAY_MS to all of it, since most holds are brief. Only the first
    // failure is reported; the text stays on the status line while the tries go on.
    static constexpr int RETRY_DELAY_MS = 1000;
    static constexpr int RETRY_ATTEMPTS = 10;
    // The pause before the next try after `failures` failed ones: a quarter of `delay`, then half,
    // then all of it.
    static std::chrono::milliseconds retry_pause(std::chrono::milliseconds delay, int failures) noexcept {
        return delay * (1 << std::clamp(failures - 1, 0, 2)) / 4;
    }

    // `wake` runs on the writer thread after a failure is queued; it may only post a message.
    explicit ThreadedSaveWriter(std::function<void()> wake = {}, int retry_delay_ms = RETRY_DELAY_MS);
    // Finishes every queued job before the thread ends: leaving never drops the last save.
    ~ThreadedSaveWriter() override;
    ThreadedSaveWriter(const ThreadedSaveWriter&) = delete;
    ThreadedSaveWriter& operator=(const ThreadedSaveWriter&) = delete;

    void submit(SaveFile file, Job job) override;
    void submit_with_fallback(SaveFile file, Job job, Job beside) override;
    std::vector<SaveFailure> take_failures() override;
    bool wait_idle(int timeout_ms) override;
    bool finish(int timeout_ms) override;
    void set_wake(std::function<void()> wake);

private:
    struct Pending {
        Job job;
        Job beside;
        std::uint64_t order = 0;
        int failures = 0;  // earlier tries of the same content that failed
    };
    struct Retry {
        Pending pending;
        std::chrono::steady_clock::time_point due;
    };
    void run();
    // Moves a retry that is due into the queue; the time the next one is due otherwise.
    std::optional<std::chrono::steady_clock::time_point> queue_due_retries();

    std::mutex mutex_;
    std::condition_variable work_ready_;
    std::condition_variable idle_;
    std::array<std::optional<Pending>, SAVE_FILE_COUNT> pending_;
    std::array<std::optional<Retry>, SAVE_FILE_COUNT> retries_;
    // Content whose tries all failed: kept until newer content comes, for finish() to put beside.
    std::array<std::optional<Pending>, SAVE_FILE_COUNT> given_up_;
    std::chrono::milliseconds retry_delay_;
    std::uint64_t next_order_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    std::vector<SaveFailure> failures_;
    std::function<void()> wake_;
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace relaydesk
