#pragma once
// The engine log: info, warning and error lines with the game's exact texts.
//
// Lines go to stderr (unless muted), to a log file in the data folder once one is opened, and to
// an in-memory record that tests and the `state` command read. The record keeps the text exactly
// as given; the level is kept beside it.
#include <cstdio>
#include <deque>
#include <fstream>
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

    void Write(LogLevel level, std::string_view text);
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

    // Opens (appends to) the log file; failures are reported on stderr and otherwise ignored.
    void OpenFile(const std::string& path);
    void CloseFile();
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
    std::deque<LogLine> lines_;
    std::ofstream file_;
    bool echo_ = true;
};

}  // namespace vorn
