#pragma once
// An overall deadline for one HTTP exchange: connect, headers and body together.
//
// The HTTP library's time-outs are per read, so a server that sends one header line every two
// seconds holds a request for ever. A watchdog thread stops the client when the deadline passes,
// or at once when Cancel() is called (a service going away); the blocked request then fails.
//
// Ownership: made on the stack of the thread that runs the request, around that request only;
// the client must outlive it. The destructor wakes and joins the watchdog, never waiting for the
// deadline.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace httplib {
class Client;
}

namespace vorn {

class HttpDeadline {
public:
    using Clock = std::chrono::steady_clock;

    HttpDeadline(httplib::Client& client, Clock::time_point deadline);
    ~HttpDeadline();
    HttpDeadline(const HttpDeadline&) = delete;
    HttpDeadline& operator=(const HttpDeadline&) = delete;

    // Any thread: stop the exchange now.
    void Cancel();
    // Whether the exchange was stopped (by the deadline or Cancel).
    bool stopped() const;

    // What is left of a deadline, at least a millisecond (the library takes 0 as "no time-out").
    static std::chrono::microseconds Left(Clock::time_point deadline);

private:
    void Watch();

    httplib::Client& client_;
    Clock::time_point deadline_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool cancelled_ = false;
    bool stopped_ = false;
    std::thread watchdog_;  // last: started once everything above exists
};

}  // namespace vorn
