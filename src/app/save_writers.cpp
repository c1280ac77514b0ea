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
        return reason.empty() ? std::string("unknown error") : reason;
    } catch (...) {
        return "unknown error";
    }
}

void InlineSaveWriter::submit(SaveFile file, Job job) {
    if (std::string error = run_save_job(job); !error.empty()) failures_.push_back({file, std::move(error)});
}

std::vector<SaveFailure> InlineSaveWriter::take_failures() { return std::exchange(failures_, {}); }

ThreadedSaveWriter::ThreadedSaveWriter(std::function<void()> wake, int retry_delay_ms)
    : retry_delay_(retry_delay_ms), wake_(std::move(wake)), thread_([this] { run(); }) {}

ThreadedSaveWriter::~ThreadedSaveWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_ready_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void ThreadedSaveWriter::submit(SaveFile file, Job job) {
    {
        std::lock_guard lock(mutex_);
        pending_[static_cast<std::size_t>(file)] = Pending{std::move(job), next_order_++};
        retries_[static_cast<std::size_t>(file)].reset();  // the newer content replaces what failed
    }
    work_ready_.notify_one();
}

std::vector<SaveFailure> ThreadedSaveWriter::take_failures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

bool ThreadedSaveWriter::wait_idle(int timeout_ms) {
    std::unique_lock lock(mutex_);
    const auto idle = [this] {
        if (busy_) return false;
        for (const auto& p : pending_)
            if (p) return false;
        return true;
    };
    return idle_.wait_for(lock, std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms), idle);
}

void ThreadedSaveWriter::set_wake(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

std::optional<std::chrono::steady_clock::time_point> ThreadedSaveWriter::queue_due_retries() {
    const auto now = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> next_due;
    for (std::size_t i = 0; i < retries_.size(); ++i) {
        if (!retries_[i]) continue;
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
        for (std::size_t i = 0; i < pending_.size(); ++i)
            if (pending_[i] && (!next || pending_[i]->order < pending_[*next]->order)) next = i;
        if (!next) {
            // A retry still to come does not keep a close waiting: closing submits the newest content.
            idle_.notify_all();
            if (stopping_) return;
            if (next_retry)
                work_ready_.wait_until(lock, *next_retry);
            else
                work_ready_.wait(lock);
            continue;
        }
        Pending job = std::move(*pending_[*next]);
        pending_[*next].reset();
        busy_ = true;
        lock.unlock();
        std::string error = run_save_job(job.job);
        if (error.empty()) job.job = nullptr;  // the content it holds is freed off the lock
        lock.lock();
        busy_ = false;
        if (!error.empty()) {
            const int failures = job.failures + 1;
            if (failures < RETRY_ATTEMPTS && !pending_[*next]) {
                job.failures = failures;
                retries_[*next] = Retry{std::move(job), std::chrono::steady_clock::now() + retry_pause(retry_delay_, failures)};
            }
            if (failures > 1) continue;  // already said
            failures_.push_back({static_cast<SaveFile>(*next), std::move(error)});
            if (wake_) {
                const std::function<void()> wake = wake_;
                lock.unlock();
                wake();
                lock.lock();
            }
        }
    }
}

}  // namespace relaydesk
