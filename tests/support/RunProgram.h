#pragma once
// The real program as a user runs it from a shell: a command line, with text on its standard
// input, and everything it printed (standard output and errors) with its exit status.
#include <array>
#include <cstdio>
#include <string>

namespace vorn::test {

// Runs `commandLine` through the shell; *status is the wait status (0: it exited with 0).
inline std::string RunCommand(const std::string& commandLine, int& status) {
    std::string out;
    FILE* p = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) {
        status = -1;
        return out;
    }
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    status = ::pclose(p);
    return out;
}

#ifdef VORN_BINARY
// The game with `args`; `stdinText` goes through printf, so "\\n" in it ends a line.
inline std::string RunGame(const std::string& args, const std::string& stdinText, int& status) {
    return RunCommand("printf '" + stdinText + "' | " + std::string(VORN_BINARY) + " " + args, status);
}
#endif

}  // namespace vorn::test
