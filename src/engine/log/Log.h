#pragma once
// The engine log: info, warning and error lines with the game's exact texts.
//
// Lines go to stderr (unless muted), to a log file in the data folder once one is opened, and to
// an in-memory record that tests and the `state` command read. The record keeps the text exactly
// as given; the level is kept beside it. The file is opened without blocking and only when it is a
// regular file; when it reaches kMaxFileBytes it becomes "<name>.old" (one previous file is kept)
// and a new one starts.
#include <cstdio>
#include <deque>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static constexpr std::size_t kKeep = 2000;
    static constexpr std::uintmax_t kDefaultMaxFileBytes = std::uintmax_t{4} << 20;

    Log() = default;
    ~Log() { CloseFile(); }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Write(LogLevel level, std::string_view text);
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Opens (appends to) the log file; failures are reported on stderr and otherwise ignored.
    void OpenFile(const std::string& path);
    void CloseFile();
    bool fileOpen() const { return fd_ >= 0; }
    void SetMaxFileBytes(std::uintmax_t bytes) { maxFileBytes_ = bytes; }
    void SetEcho(bool toStderr) { echo_ = toStderr; }
    bool echo() const { return echo_; }

    // The most recent lines, oldest first.
    std::vector<std::string> Last(std::size_t n) const;
    const std::deque<LogLine>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

    // Static shorthands for the running engine's log (defined in engine/EngineShorthands.cpp).
    static void info(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);

private:
    void WriteToFile(std::string_view line);
    bool OpenFd(bool reportFailure);

    std::deque<LogLine> lines_;
    std::string filePath_;
    int fd_ = -1;
    std::uintmax_t fileBytes_ = 0;
    std::uintmax_t maxFileBytes_ = kDefaultMaxFileBytes;
    bool echo_ = true;
};

}  // namespace vorn
