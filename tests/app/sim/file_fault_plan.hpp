#pragma once
// The file layer's failures on demand: counts every operation by kind and fails the nth one of a
// kind (or every one from the nth on, for a file that stays unreadable), as a held file, a full
// disk or a dropped drive would. Installed for its lifetime; pauses between read retries take no
// time.
#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "core/files/file_io.hpp"

namespace relaydesk::sim {

class FileFaultPlan final : public files::FileFaults {
public:
    FileFaultPlan() { files::set_file_faults(this); }
    ~FileFaultPlan() override { files::set_file_faults(nullptr); }
    FileFaultPlan(const FileFaultPlan&) = delete;
    FileFaultPlan& operator=(const FileFaultPlan&) = delete;

    // Fails the nth operation of `op` from now on (1: the next one); `sticky` fails every later
    // one too; a `file` name limits it to that file and its temporary ("<file>.tmp").
    void arm(files::FileOp op, int nth, bool sticky = false, std::string file = {}) {
        std::lock_guard lock(mutex_);
        plan_ = Plan{op, nth, sticky, std::move(file), 0};
        fired_ = 0;
    }
    void disarm() {
        std::lock_guard lock(mutex_);
        plan_.reset();
    }
    // Operations of each kind since the plan was installed.
    std::array<int, files::FILE_OP_COUNT> counts() const {
        std::lock_guard lock(mutex_);
        return counts_;
    }
    int fired() const {
        std::lock_guard lock(mutex_);
        return fired_;
    }

    std::optional<std::string> inject(files::FileOp op, const std::filesystem::path& path) override {
        std::lock_guard lock(mutex_);
        ++counts_[static_cast<std::size_t>(op)];
        if (!plan_ || plan_->op != op) return std::nullopt;
        const std::string name = files::path_to_utf8(path.filename());
        if (!plan_->file.empty() && name != plan_->file && name != plan_->file + ".tmp") return std::nullopt;
        ++plan_->seen;
        if (plan_->seen != plan_->nth && !(plan_->sticky && plan_->seen > plan_->nth)) return std::nullopt;
        ++fired_;
        return "Injected I/O error";
    }
    void pause(std::chrono::milliseconds) override {}

private:
    struct Plan {
        files::FileOp op;
        int nth;
        bool sticky;
        std::string file;
        int seen;
    };
    mutable std::mutex mutex_;
    std::optional<Plan> plan_;
    std::array<int, files::FILE_OP_COUNT> counts_{};
    int fired_ = 0;
};

}  // namespace relaydesk::sim
