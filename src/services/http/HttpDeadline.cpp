/*
 * Keeps a watchdog thread asleep on a condition variable until the deadline passes, Cancel() is
 * called or the destructor reports the exchange over; the first two stop the client.
 */
#include "services/http/HttpDeadline.h"

#include <httplib.h>

#include <algorithm>

namespace vorn {

HttpDeadline::HttpDeadline(httplib::Client& client, Clock::time_point deadline)
    : client_(client), deadline_(deadline), watchdog_([this] { Watch(); }) {}

HttpDeadline::~HttpDeadline() {
    {
        // Set under the mutex, so the change cannot slip in between the watchdog's check and its
        // sleep.
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
}

void HttpDeadline::Cancel() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    wake_.notify_all();
}

bool HttpDeadline::stopped() const {
    std::lock_guard lock(mutex_);
    return stopped_;
}

std::chrono::microseconds HttpDeadline::Left(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    return std::max(left, std::chrono::microseconds(1000));
}

void HttpDeadline::Watch() {
    std::unique_lock lock(mutex_);
    wake_.wait_until(lock, deadline_, [&] { return done_ || cancelled_; });
    // Tested first: an exchange already over is not marked stopped, even after Cancel().
    if (done_) return;
    stopped_ = true;
    // Shuts the socket down under the client's own lock: the blocked read returns and fails.
    client_.stop();
}

}  // namespace vorn
