#include "engine/log/Log.h"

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
    if (file_.is_open()) {
        file_ << Prefix(level) << text << '\n';
        file_.flush();
    }
}

void Log::OpenFile(const std::string& path) {
    CloseFile();
    file_.open(path, std::ios::app);
    if (!file_.is_open()) std::cerr << "[warning] cannot open log file " << path << '\n';
}

void Log::CloseFile() {
    if (file_.is_open()) file_.close();
}

std::vector<std::string> Log::Last(std::size_t n) const {
    std::vector<std::string> out;
    std::size_t start = lines_.size() > n ? lines_.size() - n : 0;
    for (std::size_t i = start; i < lines_.size(); ++i) out.push_back(lines_[i].text);
    return out;
}

bool Log::Contains(std::string_view text) const { return Count(text) > 0; }

std::size_t Log::Count(std::string_view text) const {
    std::size_t n = 0;
    for (auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

}  // namespace vorn
