#pragma once
// Hands work from other threads to the main thread. Services that wait on a network or a worker
// post their callbacks here; the engine drains the queue once per frame, right after input, so
// game code only ever runs on the main thread.
#include <deque>
#include <functional>
#include <exception>
#include <mutex>
#include <string>

namespace vorn {

class Dispatcher {
public:
    // Safe from any thread.
    void Post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(fn));
    }

    // Main thread only. Runs what was queued before the call; work posted meanwhile waits for the
    // next drain, so a callback that posts again cannot starve the frame.
    // A callback that throws is reported to onError and the rest still run.
    std::size_t Drain(const std::function<void(const std::string&)>& onError = {}) {
        // An empty queue is the usual frame: no batch is made (a deque allocates even when empty).
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return 0;
        }
        std::deque<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(queue_);
        }
        for (auto& fn : batch) {
            if (!fn) continue;
            try {
                fn();
            } catch (const std::exception& e) {
                if (onError) onError(e.what());
            } catch (...) {
                if (onError) onError("unknown error");
            }
        }
        return batch.size();
    }

    std::size_t Pending() const {
        std::lock_guard lock(mutex_);
        return queue_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace vorn
