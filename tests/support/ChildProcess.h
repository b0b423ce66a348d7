#pragma once
// A program started by a test with its standard output on a pipe the test reads line by line, and
// killed or waited for by its process id. Used by the harnesses that kill the game mid-write and
// that run it under a fault-injecting LD_PRELOAD library.
#include <string>
#include <vector>

namespace vorn::test {

class ChildProcess {
public:
    // Starts argv[0] (a path) with argv; `env` entries ("NAME=value") are added to the environment.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
    ~ChildProcess();  // kills and reaps a child still running
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The next line of its output without the newline; false at the end of its output.
    bool ReadLine(std::string& line);
    // Everything it prints until it ends.
    std::string ReadAll();
    void Kill();  // SIGKILL
    // Waits for it to end; the raw wait status.
    int Wait();

private:
    int pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    bool reaped_ = false;
    int status_ = 0;
};

}  // namespace vorn::test
