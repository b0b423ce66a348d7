/*
 * Answers HTTP requests on a free local port from a thread of its own, with the replies a test has
 * set. Handlers run beside the test's thread, so the answers, the record and the hold flag are
 * shared under mutex_. A request is recorded first, then waits while the server is held, and is
 * answered from what is set at that moment.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>

namespace vorn::test {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    auto record = [this](const httplib::Request& req) {
        ReceivedRequest r{req.method, req.path, {}, req.body, req.get_header_value("Content-Type")};
        // Rebuilt from the parsed parameters, not copied from the URL: a=1 and b=2 give "a=1&b=2".
        for (auto& [k, v] : req.params) r.query += (r.query.empty() ? "" : "&") + k + "=" + v;
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(r));
    };
    server_->Get(".*", [this, record](const httplib::Request& req, httplib::Response& res) {
        record(req);
        WaitWhileHeld();
        // Locked only after the wait, which takes mutex_ itself. An answer set during the hold is
        // thus the one sent.
        std::lock_guard lock(mutex_);
        auto it = answers_.find(req.path);
        if (it == answers_.end()) {
            res.status = 404;
            return;
        }
        res.status = it->second.status;
        if (!it->second.location.empty()) res.set_header("Location", it->second.location);
        res.set_content(it->second.body, it->second.contentType.c_str());
    });
    server_->Post(".*", [this, record](const httplib::Request& req, httplib::Response& res) {
        record(req);
        WaitWhileHeld();
        std::lock_guard lock(mutex_);
        res.status = postStatus_;
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    // When binding fails no thread is started, and the destructor's joinable test skips the join.
    if (port_ > 0) {
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() before the loop runs would be lost and the join would never return.
        while (!server_->is_running()) std::this_thread::yield();
    }
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex_);
        // Lets held handlers go before the stop; one left waiting would keep the join from
        // returning.
        stopping_ = true;
        held_ = false;
    }
    released_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::Serve(const std::string& path, int status, std::string body, std::string contentType) {
    std::lock_guard lock(mutex_);
    // Replaces any earlier answer for the path. The lookup uses the path without its query, so
    // "/a" also answers "/a?x=1".
    answers_[path] = Answer{status, std::move(body), std::move(contentType)};
}

void LoopbackServer::ServeRedirect(const std::string& path, std::string location) {
    std::lock_guard lock(mutex_);
    answers_[path] = Answer{302, {}, "text/plain", std::move(location)};
}

void LoopbackServer::SetPostStatus(int status) {
    std::lock_guard lock(mutex_);
    postStatus_ = status;
}

void LoopbackServer::Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(mutex_);
        // Changed under the lock so that a handler between its test and its sleep cannot miss the
        // wake-up.
        held_ = false;
    }
    released_.notify_all();
}

void LoopbackServer::WaitWhileHeld() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return !held_ || stopping_; });
}

std::vector<ReceivedRequest> LoopbackServer::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::size_t LoopbackServer::ReceivedCount() const {
    std::lock_guard lock(mutex_);
    return received_.size();
}

}  // namespace vorn::test
