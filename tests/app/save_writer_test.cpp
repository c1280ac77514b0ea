// The writer thread itself: coalescing, order, failures, waiting and finishing on exit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "app/save_writers.hpp"
#include "core/files/file_io.hpp"

namespace relaydesk {
namespace {

// Polls `done` up to 500 times at 10 ms intervals (about five seconds), then checks once more.
bool wait_until(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// Jobs run on the writer thread, so each one appends its number under the mutex.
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
    // This first state job signals that it has started and then blocks on the gate. Every later
    // submit therefore arrives while a write is running.
    writer.submit(SaveFile::state, [&, gate] {
        started.set_value();
        gate.wait();
        rec.job(0)();
    });
    started.get_future().wait();
    // The 50 state requests collapse into one pending state write holding the newest job (50),
    // queued ahead of the settings request that came after them.
    for (int n = 1; n <= 50; ++n) writer.submit(SaveFile::state, rec.job(n));
    writer.submit(SaveFile::settings, rec.job(100));
    // wait_idle returns false when the writer is not idle within the given time.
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
    // A `FileError` keeps its message, and the wake-up callback runs once for each failure.
    writer.submit(SaveFile::settings, [] { throw files::FileError("Access is denied (Relaydesk.ini)"); });
    ASSERT_TRUE(writer.wait_idle(5000));
    // An exception with an empty message is reported as "unknown error".
    writer.submit(SaveFile::state, [] { throw std::runtime_error(""); });
    ASSERT_TRUE(writer.wait_idle(5000));
    const std::vector<SaveFailure> failures = writer.take_failures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].file, SaveFile::settings);
    EXPECT_EQ(failures[0].error, "Access is denied (Relaydesk.ini)");
    EXPECT_EQ(failures[1].file, SaveFile::state);
    EXPECT_EQ(failures[1].error, "unknown error");
    EXPECT_EQ(rung.load(), 2);
    // take_failures hands the list over and empties it, so a second call finds nothing.
    EXPECT_TRUE(writer.take_failures().empty());
}

TEST(ThreadedSaveWriter, LeavingFinishesTheQueuedWrites) {
    Recorder rec;
    {
        // Leaving this scope destroys the writer while the slow first job is still running. The
        // destructor waits for it and then runs the queued settings job.
        ThreadedSaveWriter writer;
        writer.submit(SaveFile::state, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            rec.job(1)();
        });
        writer.submit(SaveFile::settings, rec.job(2));
    }
    EXPECT_EQ(rec.ran, (std::vector<int>{1, 2}));
}

// A file another program holds open: the first tries fail, a later one lands. Without a retry the
// last change would stay off the disk until the next change.
TEST(ThreadedSaveWriter, AWriteThatFailedIsTriedAgainUntilItLandsAndTheFailureIsSaidOnce) {
    std::atomic<int> tries{0};
    std::atomic<int> rung{0};
    // The second argument sets the retry delay in milliseconds; a first retry waits a quarter of
    // it, so 5 gives about 1 ms.
    ThreadedSaveWriter writer([&] { ++rung; }, 5);
    writer.submit(SaveFile::state, [&] {
        if (++tries < 3) throw files::FileError("The file is in use (Relaydesk.dat)");
    });
    ASSERT_TRUE(wait_until([&] { return tries.load() == 3; }));
    ASSERT_TRUE(writer.wait_idle(5000));
    // The wait checks that the write which landed on the third try is not run again.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(tries.load(), 3) << "a write that landed is not written again";
    const std::vector<SaveFailure> failures = writer.take_failures();
    // Two tries failed, but the failure is reported and rung only once.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].error, "The file is in use (Relaydesk.dat)");
    EXPECT_EQ(rung.load(), 1);
}

TEST(ThreadedSaveWriter, NewerContentReplacesAWriteWaitingToBeTriedAgain) {
    Recorder rec;
    std::atomic<int> old_tries{0};
    ThreadedSaveWriter writer({}, 400);  // the first try again comes after 100 ms
    writer.submit(SaveFile::state, [&] {
        ++old_tries;
        throw files::FileError("The file is in use (Relaydesk.dat)");
    });
    ASSERT_TRUE(wait_until([&] { return old_tries.load() == 1; }));
    // This submit replaces the state write waiting for its retry, so the failing job never runs
    // again.
    writer.submit(SaveFile::state, rec.job(2));
    ASSERT_TRUE(writer.wait_idle(5000));
    // 150 ms outlasts the 100 ms first retry, so a rerun of the old job would show here.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(old_tries.load(), 1) << "the older content never replaces the newer";
    EXPECT_EQ(rec.ran, (std::vector<int>{2}));
}

TEST(ThreadedSaveWriter, ThePauseBeforeTryingAgainGrowsToTheFullDelay) {
    using std::chrono::milliseconds;
    const std::pair<int, milliseconds> cases[] = {{1, milliseconds(250)}, {2, milliseconds(500)},
                                                  {3, milliseconds(1000)}, {9, milliseconds(1000)}};
    for (const auto& [failures, pause] : cases)
        EXPECT_EQ(ThreadedSaveWriter::retry_pause(milliseconds(1000), failures), pause) << failures;
}

TEST(ThreadedSaveWriter, AFailureThatStaysEndsTheTriesAfterTheirNumber) {
    std::atomic<int> tries{0};
    // A 1 ms delay lets all retries run within a short wait.
    ThreadedSaveWriter writer({}, 1);
    writer.submit(SaveFile::settings, [&] {
        ++tries;
        throw files::FileError("Access is denied (Relaydesk.ini)");
    });
    ASSERT_TRUE(wait_until([&] { return tries.load() == ThreadedSaveWriter::RETRY_ATTEMPTS; }));
    // The extra wait shows that no try follows the last allowed one, and the failure is still
    // reported only once.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(tries.load(), ThreadedSaveWriter::RETRY_ATTEMPTS);
    EXPECT_EQ(writer.take_failures().size(), 1u);
}


// Closing while another program holds the file: finish() waits for the retries (run as they come
// due) and the last content lands once the hold ends; a hold that outlasts the wait puts the
// content beside the file instead, and content given up on is tried once more first.
TEST(ThreadedSaveWriter, FinishWaitsForRetriesAndPutsWhatStillFailsBesideTheFile) {
    struct Case {
        const char* what;
        int held_tries;  // tries that find the file held
        int retry_delay_ms;
        int wait_ms;
        bool written;
        bool beside;
    };
    const Case cases[] = {
        {"a brief hold", 3, 40, 5000, true, false},
        // Tries at 0, 250 and 750 ms: the wait ends between two of them.
        {"a hold past the wait", 1000, 1000, 400, false, true},
        {"tries given up on, then free", ThreadedSaveWriter::RETRY_ATTEMPTS, 40, 5000, true, false},
    };
    for (const Case& c : cases) {
        std::atomic<int> tries{0};
        std::atomic<bool> written{false};
        std::atomic<int> beside{0};
        ThreadedSaveWriter writer({}, c.retry_delay_ms);
        writer.submit_with_fallback(
            SaveFile::state,
            [&] {
                if (++tries <= c.held_tries) throw files::FileError("The process cannot access the file (Relaydesk.dat)");
                written = true;
            },
            [&] { ++beside; });
        // In the given-up case the test waits until all RETRY_ATTEMPTS tries have failed. finish()
        // then tries the content once more, and that next try succeeds.
        if (c.held_tries == ThreadedSaveWriter::RETRY_ATTEMPTS) {
            ASSERT_TRUE(wait_until([&] { return tries.load() == c.held_tries; })) << c.what;
        }
        // finish() returns whether the content reached the file within the wait. In "a hold past
        // the wait" it does not, so the fallback writes the content beside the file.
        EXPECT_EQ(writer.finish(c.wait_ms), c.written) << c.what;
        EXPECT_EQ(written.load(), c.written) << c.what;
        EXPECT_EQ(beside.load(), c.beside ? 1 : 0) << c.what;
        EXPECT_FALSE(writer.take_failures().empty()) << c.what;  // the first failure was said
    }
}

TEST(InlineSaveWriter, FinishTriesAFailedFileOnceMoreThenPutsItBeside) {
    for (const int held_tries : {1, 2}) {
        int tries = 0;
        int beside = 0;
        InlineSaveWriter writer;
        writer.submit_with_fallback(
            SaveFile::snippets, [&] { if (++tries <= held_tries) throw files::FileError("held"); }, [&] { ++beside; });
        // finish() tries a failed file once more. With one held try that second try lands and
        // finish returns true. With two it fails too, so finish returns false and the fallback
        // runs once.
        EXPECT_EQ(writer.finish(0), held_tries == 1) << held_tries;
        EXPECT_EQ(tries, 2) << held_tries;
        EXPECT_EQ(beside, held_tries == 1 ? 0 : 1) << held_tries;
        // Nothing is pending after the first finish(), so a second call has nothing to write and
        // returns true.
        EXPECT_TRUE(writer.finish(0)) << "nothing left to write";
    }
}

}  // namespace
}  // namespace relaydesk
