/*
 * Runs a program with its standard output on a pipe and hands that output over line by line. The
 * constructor spawns it, ReadLine buffers raw chunks and cuts lines out of them, and Wait reaps
 * the process once and remembers its status.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace vorn::test {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copy made as its
    // standard output does not carry the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The given entries first: getenv finds the first of a name.
    std::vector<std::string> envStrings = env;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    // Filled only now that envStrings is complete: growing it could move the strings these
    // pointers refer to.
    std::vector<char*> args, envp;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (auto& e : envStrings) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), envp.data()) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // With the parent's write end closed above, reading reports the end once the child's side is
    // closed.
    out_ = fds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !reaped_) {
        Kill();
        Wait();
    }
    if (out_ >= 0) ::close(out_);
}

bool ChildProcess::ReadLine(std::string& line) {
    for (;;) {
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return true;
        }
        char chunk[4096];
        ssize_t n = out_ < 0 ? 0 : ::read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Output that ends without a newline still yields its last piece as a line; the next
            // call then returns false.
            if (buffer_.empty()) return false;
            line = std::move(buffer_);
            buffer_.clear();
            return true;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
}

std::string ChildProcess::ReadAll() {
    std::string all, line;
    while (ReadLine(line)) all += line + "\n";
    return all;
}

void ChildProcess::Kill() {
    // Not sent after reaping, when the system may have given the id to another process.
    if (pid_ > 0 && !reaped_) ::kill(pid_, SIGKILL);
}

int ChildProcess::Wait() {
    if (pid_ <= 0) return -1;
    if (!reaped_) {
        // A signal can interrupt the wait, which is then taken up again.
        while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {}
        reaped_ = true;
    }
    return status_;
}

}  // namespace vorn::test
