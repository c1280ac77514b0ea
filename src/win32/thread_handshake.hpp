#pragma once
// The hand-shake between the UI thread and a helper thread of ours (hotkeys, notification icon):
// the helper says when it is ready and when it has ended; the owner waits for either with a limit,
// and a helper that does not end in time is left to finish on its own instead of blocking the exit.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace relaydesk::win32 {

struct ThreadHandshake {
    std::mutex mutex;
    std::condition_variable changed;
    bool ready = false;
    bool ended = false;

    void signal_ready() {
        {
            std::lock_guard lock(mutex);
            ready = true;
        }
        changed.notify_all();
    }
    // Also counts as ready: an owner waiting for the start learns that there is nothing to wait for.
    void signal_ended() {
        {
            std::lock_guard lock(mutex);
            ready = ended = true;
        }
        changed.notify_all();
    }
    bool wait_ended(std::chrono::milliseconds limit) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [this] { return ended; });
    }
};

// Joins a helper that has ended; one that has not keeps its shared state alive and is detached.
inline void join_or_detach(std::thread& thread, bool ended) {
    if (ended)
        thread.join();
    else
        thread.detach();
}

}  // namespace relaydesk::win32
