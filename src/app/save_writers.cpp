/*
 * Runs save jobs per file and keeps content that failed to reach the disk until it is written or
 * handed to its beside job. Each writer holds at most one unwritten item per SaveFile index, and
 * newer content for a file replaces older. InlineSaveWriter writes at submit time on the caller's
 * thread. ThreadedSaveWriter queues jobs for its own thread, which runs them oldest first without
 * the lock, retries failures after growing pauses and parks content after RETRY_ATTEMPTS tries.
 * finish waits, takes out whatever is still unwritten and runs its beside jobs on the calling
 * thread.
 */
#include "app/save_writers.hpp"

#include <chrono>
#include <exception>
#include <utility>

namespace relaydesk {

std::string run_save_job(const SaveWriter::Job& job) noexcept {
    try {
        job();
        return {};
    } catch (const std::exception& e) {
        std::string reason = e.what();
        // An empty text would read as success, so it is replaced.
        return reason.empty() ? std::string("unknown error") : reason;
    } catch (...) {
        return "unknown error";
    }
}

void InlineSaveWriter::submit(SaveFile file, Job job) { submit_with_fallback(file, std::move(job), {}); }

void InlineSaveWriter::submit_with_fallback(SaveFile file, Job job, Job beside) {
    // One slot per file: a later failure replaces earlier unwritten content, and a later success
    // clears it because the disk now holds newer content.
    std::optional<Unwritten>& unwritten = unwritten_[static_cast<std::size_t>(file)];
    if (std::string error = run_save_job(job); !error.empty()) {
        failures_.push_back({file, std::move(error)});
        unwritten = Unwritten{std::move(job), std::move(beside)};
    } else {
        unwritten.reset();
    }
}

bool InlineSaveWriter::finish(int) {
    bool all_written = true;
    for (std::size_t i = 0; i < unwritten_.size(); ++i) {
        // The timeout is unused, and emptying each slot makes a second finish do nothing. A failed
        // second try is not recorded again; only a failed beside write is added.
        std::optional<Unwritten> last = std::exchange(unwritten_[i], std::nullopt);
        if (!last || run_save_job(last->job).empty()) continue;
        all_written = false;
        if (last->beside) {
            if (std::string error = run_save_job(last->beside); !error.empty())
                failures_.push_back({static_cast<SaveFile>(i), std::move(error)});
        }
    }
    return all_written;
}

std::vector<SaveFailure> InlineSaveWriter::take_failures() { return std::exchange(failures_, {}); }

ThreadedSaveWriter::ThreadedSaveWriter(std::function<void()> wake, int retry_delay_ms)
    : retry_delay_(retry_delay_ms), wake_(std::move(wake)), thread_([this] { run(); }) {}

ThreadedSaveWriter::~ThreadedSaveWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so run cannot miss it between its check and its wait. run then drains
        // the queue and gives each retry one last try, and join waits for those writes.
        stopping_ = true;
    }
    work_ready_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void ThreadedSaveWriter::submit(SaveFile file, Job job) { submit_with_fallback(file, std::move(job), {}); }

void ThreadedSaveWriter::submit_with_fallback(SaveFile file, Job job, Job beside) {
    {
        std::lock_guard lock(mutex_);
        const auto i = static_cast<std::size_t>(file);
        // order drives the oldest-first choice across files; replacing the slot drops a queued
        // write of this file that had not started.
        pending_[i] = Pending{std::move(job), std::move(beside), next_order_++};
        retries_[i].reset();  // the newer content replaces what failed
        given_up_[i].reset();
    }
    work_ready_.notify_one();
}

bool ThreadedSaveWriter::finish(int timeout_ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
    std::array<std::optional<Pending>, SAVE_FILE_COUNT> unwritten;
    {
        std::unique_lock lock(mutex_);
        // Content given up on gets one more try now: the hold may be over.
        for (std::size_t i = 0; i < given_up_.size(); ++i)
            if (given_up_[i] && !pending_[i] && !retries_[i]) pending_[i] = std::exchange(given_up_[i], std::nullopt);
        work_ready_.notify_one();
        // Unlike wait_idle, a retry still in its pause keeps this waiting until the deadline. A
        // retry due in 500 ms with a 200 ms timeout is taken out unwritten and put beside.
        idle_.wait_until(lock, deadline, [this] {
            if (busy_) return false;
            for (std::size_t i = 0; i < pending_.size(); ++i)
                if (pending_[i] || retries_[i]) return false;
            return true;
        });
        // What is still not on disk: waiting, waiting for its retry, or given up on.
        for (std::size_t i = 0; i < unwritten.size(); ++i) {
            // Once taken out of the queues, this content is not written by the thread afterwards.
            if (pending_[i])
                unwritten[i] = std::exchange(pending_[i], std::nullopt);
            else if (retries_[i])
                unwritten[i] = std::move(std::exchange(retries_[i], std::nullopt)->pending);
            else if (given_up_[i])
                unwritten[i] = std::exchange(given_up_[i], std::nullopt);
        }
    }
    bool all_written = true;
    for (std::size_t i = 0; i < unwritten.size(); ++i) {
        if (!unwritten[i]) continue;
        all_written = false;
        if (!unwritten[i]->beside) continue;
        // On this thread: the writer may still be inside a write of the file itself, and the
        // copy goes to another name.
        if (std::string error = run_save_job(unwritten[i]->beside); !error.empty()) {
            std::lock_guard lock(mutex_);
            failures_.push_back({static_cast<SaveFile>(i), std::move(error)});
        }
    }
    return all_written;
}

std::vector<SaveFailure> ThreadedSaveWriter::take_failures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

bool ThreadedSaveWriter::wait_idle(int timeout_ms) {
    std::unique_lock lock(mutex_);
    const auto idle = [this] {
        if (busy_) return false;
        // Retries and given-up content do not count here; only queued work and a write in progress
        // do.
        for (const auto& p : pending_)
            if (p) return false;
        return true;
    };
    return idle_.wait_for(lock, std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms), idle);
}

void ThreadedSaveWriter::set_wake(std::function<void()> wake) {
    // run copies wake_ under this lock, so a replacement never races a call.
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

std::optional<std::chrono::steady_clock::time_point> ThreadedSaveWriter::queue_due_retries() {
    const auto now = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> next_due;
    for (std::size_t i = 0; i < retries_.size(); ++i) {
        if (!retries_[i]) continue;
        // A retry and a pending job of one file never exist together, so this move replaces
        // nothing.
        if (retries_[i]->due <= now) {
            pending_[i] = std::move(retries_[i]->pending);
            retries_[i].reset();
        } else if (!next_due || retries_[i]->due < *next_due) {
            next_due = retries_[i]->due;
        }
    }
    return next_due;
}

void ThreadedSaveWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto next_retry = queue_due_retries();
        // The oldest request first; each file has at most one waiting.
        std::optional<std::size_t> next;
        // A retry keeps its first order, so after its pause it runs ahead of newer requests for
        // other files.
        for (std::size_t i = 0; i < pending_.size(); ++i)
            if (pending_[i] && (!next || pending_[i]->order < pending_[*next]->order)) next = i;
        if (!next) {
            // Wakes finish and wait_idle each time the queue runs dry.
            idle_.notify_all();
            if (stopping_) {
                // A retry not yet due gets its one last try now rather than being dropped.
                bool tried_again = false;
                for (std::size_t i = 0; i < retries_.size(); ++i)
                    if (retries_[i]) {
                        pending_[i] = std::move(std::exchange(retries_[i], std::nullopt)->pending);
                        tried_again = true;
                    }
                // Failures while stopping go to given_up_, not to retries_, so this loop ends.
                if (tried_again) continue;
                return;
            }
            if (next_retry)
                work_ready_.wait_until(lock, *next_retry);
            else
                work_ready_.wait(lock);
            continue;
        }
        Pending job = std::move(*pending_[*next]);
        pending_[*next].reset();
        // busy_ keeps finish and wait_idle from seeing the writer as idle while the job runs
        // unlocked.
        busy_ = true;
        lock.unlock();
        std::string error = run_save_job(job.job);
        if (error.empty()) job.job = nullptr;  // the content it holds is freed off the lock
        lock.lock();
        busy_ = false;
        if (!error.empty()) {
            const int failures = job.failures + 1;
            // If newer content for the file came during the write, the failed content is dropped
            // in its favour.
            if (!pending_[*next]) {
                // With the default delay the pauses are 250, 500, then 1000 ms. The tenth failed
                // try goes to given_up_ after 7750 ms of pauses in all.
                job.failures = failures;
                // Stopping: no retry is waited for (finish() is the place to wait), but the
                // content is kept, never dropped silently.
                if (failures < RETRY_ATTEMPTS && !stopping_)
                    retries_[*next] = Retry{std::move(job), std::chrono::steady_clock::now() + retry_pause(retry_delay_, failures)};
                else
                    given_up_[*next] = std::move(job);
            }
            if (failures > 1) continue;  // already said
            failures_.push_back({static_cast<SaveFile>(*next), std::move(error)});
            if (wake_) {
                // Copied and called without the lock, so the wake never holds the mutex that
                // submit and take_failures need, and set_wake cannot change it during the call.
                const std::function<void()> wake = wake_;
                lock.unlock();
                wake();
                lock.lock();
            }
        }
    }
}

}  // namespace relaydesk
