#pragma once
// A background writer on the virtual clock: each write takes `write_ms`, requests that arrive
// meanwhile wait (the newest per file), and it can be made to fail. Closing waits on it the way
// the UI thread blocks on the real writer: time passes, no timer runs.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ports/save_writer.hpp"
#include "app/save_writers.hpp"
#include "sim/virtual_scheduler.hpp"

namespace relaydesk::sim {

class SlowSaveWriter final : public SaveWriter {
public:
    SlowSaveWriter(VirtualScheduler& scheduler, int write_ms) : scheduler_(scheduler), write_ms_(write_ms) {}

    struct Write {
        SaveFile file;
        std::int64_t finished_at_ms;
        bool failed;
    };
    std::vector<Write> writes;              // finished writes, in order
    std::optional<std::string> failing;     // while set, every write fails with this reason
    int waits = 0;                          // how often the app waited for the writer
    std::function<void(SaveFile)> after_write;  // runs after each successful write

    std::size_t writes_of(SaveFile file) const {
        std::size_t n = 0;
        for (const Write& w : writes) n += w.file == file;
        return n;
    }

    void submit(SaveFile file, Job job) override {
        pending_[static_cast<std::size_t>(file)] = Pending{std::move(job), next_order_++};
        if (!running_) start_next();
    }
    std::vector<SaveFailure> take_failures() override { return std::exchange(failures_, {}); }
    bool wait_idle(int timeout_ms) override {
        ++waits;
        std::int64_t budget = timeout_ms;
        while (running_ && budget > 0) {
            scheduler_.cancel(running_->timer);
            const std::int64_t left = running_->due_ms - scheduler_.now_ms();
            scheduler_.sleep_ms(static_cast<int>(left > 0 ? left : 0));
            budget -= left;
            finish();
        }
        return !running_;
    }

private:
    struct Pending {
        Job job;
        std::uint64_t order;
    };
    struct Running {
        SaveFile file;
        Job job;
        std::int64_t due_ms;
        Scheduler::TimerId timer;
    };

    void start_next() {
        std::optional<std::size_t> next;
        for (std::size_t i = 0; i < pending_.size(); ++i)
            if (pending_[i] && (!next || pending_[i]->order < pending_[*next]->order)) next = i;
        if (!next) return;
        Job job = std::move(pending_[*next]->job);
        pending_[*next].reset();
        const Scheduler::TimerId timer = scheduler_.after(write_ms_, [this] { finish(); });
        running_ = Running{static_cast<SaveFile>(*next), std::move(job), scheduler_.now_ms() + write_ms_, timer};
    }

    void finish() {
        Running done = std::move(*running_);
        running_.reset();
        std::string error = failing ? *failing : run_save_job(done.job);
        writes.push_back({done.file, scheduler_.now_ms(), !error.empty()});
        if (error.empty() && after_write) after_write(done.file);
        if (!error.empty()) failures_.push_back({done.file, std::move(error)});
        start_next();
    }

    VirtualScheduler& scheduler_;
    int write_ms_;
    std::array<std::optional<Pending>, SAVE_FILE_COUNT> pending_;
    std::uint64_t next_order_ = 0;
    std::optional<Running> running_;
    std::vector<SaveFailure> failures_;
};

}  // namespace relaydesk::sim
