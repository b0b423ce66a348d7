#pragma once
// The part every kill-harness process shares: the command line (DIR check|cycle|once), what a
// killed run left behind counted before anything opens, an engine on the manual clock over the
// data folder, the report line, then one write after another, each announced as "saved N" once it
// is on disk, until the process is killed (cycle) or after the first (once).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/time/Clock.h"

namespace vorn::cycler {

inline int CountEntries(const std::string& dir, const std::string& part) {
    int n = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().find(part) != std::string::npos) ++n;
    return n;
}

// What was found in the data folder.
struct Found {
    const std::string& dir;
    int temps;  // ".tmp." files the killed run left
};

// report prints the report line and returns the number the last write held; write(n) writes n.
inline int Run(int argc, char** argv, const char* program, const std::function<int(Engine&, const Found&)>& report,
               const std::function<void(Engine&, int)>& write) {
    if (argc != 3 ||
        (std::strcmp(argv[2], "check") != 0 && std::strcmp(argv[2], "cycle") != 0 &&
         std::strcmp(argv[2], "once") != 0)) {
        std::fprintf(stderr, "usage: %s DIR check|cycle|once\n", program);
        return 2;
    }
    const std::string dir = argv[1];
    // Counted before the engine opens anything: what the killed run left behind.
    const int temps = CountEntries(dir, ".tmp.");

    ManualClock clock;
    Engine engine(clock);
    engine.log.SetEcho(false);
    engine.UseDataFolder(dir);
    const int last = report(engine, Found{dir, temps});
    std::fflush(stdout);
    if (std::strcmp(argv[2], "check") == 0) return 0;
    const bool once = std::strcmp(argv[2], "once") == 0;

    for (int n = last + 1;; ++n) {
        write(engine, n);
        std::printf("saved %d\n", n);
        std::fflush(stdout);
        if (once) return 0;
    }
}

}  // namespace vorn::cycler
