/*
 * Records each log line in memory and passes it on to stderr and to a size-capped file. Write
 * feeds all three; WriteToFile starts a new file through OpenFd when the cap would be passed. fd_
 * is the sole sign of an open file, with -1 for none, so after a failed open or rename lines still
 * reach the other two.
 */
#include "engine/log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

namespace vorn {

namespace {
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (lines_.size() > kKeep) lines_.pop_front();
    if (echo_) std::cerr << Prefix(level) << text << '\n';
    if (fd_ >= 0) {
        std::string line = Prefix(level);
        line += text;
        line += '\n';
        WriteToFile(line);
    }
}

bool Log::OpenFd(bool reportFailure) {
    // O_NONBLOCK: a FIFO in the log's place must not hold the start; only a regular file is kept.
    int fd = ::open(filePath_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat st {};
    // The check is made on the open descriptor, not the path, so it concerns the very file that
    // will be written.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EINVAL;
        if (reportFailure)
            std::cerr << "[warning] cannot open log file " << filePath_ << ": it is not a regular file\n";
        return false;
    }
    if (fd < 0) {
        if (reportFailure)
            std::cerr << "[warning] cannot open log file " << filePath_ << ": " << std::strerror(errno) << '\n';
        return false;
    }
    fd_ = fd;
    // Appending continues an earlier run's file, so its present size counts towards the cap.
    fileBytes_ = static_cast<std::uintmax_t>(st.st_size);
    return true;
}

void Log::WriteToFile(std::string_view line) {
    // With a cap of 4194304 and 4194300 bytes written, a 10-byte line starts a new file. An empty
    // file takes a line of any length, as renaming it would gain no room.
    if (fileBytes_ + line.size() > maxFileBytes_ && fileBytes_ > 0) {
        // One previous file is kept; the log never grows past twice the cap.
        ::close(fd_);
        fd_ = -1;
        // The rename replaces an earlier ".old". If it fails, OpenFd is not called and fd_ stays
        // -1, which stops further file writes until OpenFile is called again.
        if (::rename(filePath_.c_str(), (filePath_ + ".old").c_str()) != 0 || !OpenFd(false)) {
            std::cerr << "[warning] cannot start a new log file " << filePath_ << "; the log goes on without a file\n";
            return;
        }
    }
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // a full disk costs log lines, never the game
        // write may take only part of the line; the loop goes on from the first byte not yet
        // written.
        p += n;
        left -= static_cast<std::size_t>(n);
        fileBytes_ += static_cast<std::uintmax_t>(n);
    }
}

void Log::OpenFile(const std::string& path) {
    CloseFile();
    filePath_ = path;
    OpenFd(true);
}

void Log::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::vector<std::string> Log::Last(std::size_t n) const {
    std::vector<std::string> out;
    // Comparing before subtracting keeps the unsigned difference from wrapping: 3 lines and n = 5
    // start at 0, and 2000 lines with n = 10 start at 1990.
    std::size_t start = lines_.size() > n ? lines_.size() - n : 0;
    for (std::size_t i = start; i < lines_.size(); ++i) out.push_back(lines_[i].text);
    return out;
}

bool Log::Contains(std::string_view text) const { return Count(text) > 0; }

// Counts lines equal to the whole text, not containing it, and only among the last kKeep lines.
std::size_t Log::Count(std::string_view text) const {
    std::size_t n = 0;
    for (auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

}  // namespace vorn
