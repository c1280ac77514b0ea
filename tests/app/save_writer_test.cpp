// The writer thread itself: coalescing, order, failures, waiting and finishing on exit.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "app/save_writers.hpp"
#include "core/files/file_io.hpp"

namespace relaydesk {
namespace {

struct Recorder {
    std::mutex mutex;
    std::vector<int> ran;
    SaveWriter::Job job(int n) {
        return [this, n] {
            std::lock_guard lock(mutex);
            ran.push_back(n);
        };
    }
};

TEST(ThreadedSaveWriter, RequestsDuringAWriteCoalesceIntoOneFollowUpWithTheNewestContent) {
    Recorder rec;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::promise<void> started;
    ThreadedSaveWriter writer;
    writer.submit(SaveFile::state, [&, gate] {
        started.set_value();
        gate.wait();
        rec.job(0)();
    });
    started.get_future().wait();
    for (int n = 1; n <= 50; ++n) writer.submit(SaveFile::state, rec.job(n));
    writer.submit(SaveFile::settings, rec.job(100));
    EXPECT_FALSE(writer.wait_idle(20));  // still held
    release.set_value();
    ASSERT_TRUE(writer.wait_idle(5000));
    // The first write, then the newest state, then the settings (requested after it).
    EXPECT_EQ(rec.ran, (std::vector<int>{0, 50, 100}));
    EXPECT_TRUE(writer.take_failures().empty());
}

TEST(ThreadedSaveWriter, FailuresComeBackWithTheirFileAndRingTheWakeUp) {
    std::atomic<int> rung{0};
    ThreadedSaveWriter writer([&] { ++rung; });
    writer.submit(SaveFile::settings, [] { throw files::FileError("Access is denied (Relaydesk.ini)"); });
    ASSERT_TRUE(writer.wait_idle(5000));
    writer.submit(SaveFile::state, [] { throw std::runtime_error(""); });
    ASSERT_TRUE(writer.wait_idle(5000));
    const std::vector<SaveFailure> failures = writer.take_failures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].file, SaveFile::settings);
    EXPECT_EQ(failures[0].error, "Access is denied (Relaydesk.ini)");
    EXPECT_EQ(failures[1].file, SaveFile::state);
    EXPECT_EQ(failures[1].error, "unknown error");
    EXPECT_EQ(rung.load(), 2);
    EXPECT_TRUE(writer.take_failures().empty());
}

TEST(ThreadedSaveWriter, LeavingFinishesTheQueuedWrites) {
    Recorder rec;
    {
        ThreadedSaveWriter writer;
        writer.submit(SaveFile::state, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            rec.job(1)();
        });
        writer.submit(SaveFile::settings, rec.job(2));
    }
    EXPECT_EQ(rec.ran, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace relaydesk
