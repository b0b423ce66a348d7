#pragma once
// An HTTP server on 127.0.0.1 at a free port, for tests of the services that talk HTTP (remote
// configuration, the analytics collector). It serves what the test sets per path, records every
// request, and can hold its answers until the test lets them go (to order a fetch against the
// manual clock). Serving runs on the server's own threads; the recording is locked.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace vorn::test {

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string query;  // the decoded parameters as "name=value&..." in their order
    std::string body;
    std::string contentType;
};

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return port_ > 0; }
    int port() const { return port_; }
    std::string Url(const std::string& path) const;

    // What GET of path answers; paths not set answer 404. POSTs to any path answer `postStatus`.
    void Serve(const std::string& path, int status, std::string body, std::string contentType = "application/json");
    void SetPostStatus(int status);
    // GET of path answers 302 with this Location.
    void ServeRedirect(const std::string& path, std::string location);

    // While held, every answer waits until Release (or the server stops).
    void Hold();
    void Release();

    std::vector<ReceivedRequest> Received() const;
    std::size_t ReceivedCount() const;

private:
    struct Answer {
        int status = 404;
        std::string body;
        std::string contentType;
        std::string location;
    };
    void WaitWhileHeld();

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    bool stopping_ = false;
    int postStatus_ = 200;
    std::map<std::string, Answer> answers_;
    std::vector<ReceivedRequest> received_;
};

}  // namespace vorn::test
