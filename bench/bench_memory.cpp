// Peak memory (maximum resident set) of a gameplay run of the game, against the same program run
// with --version. Both are child processes of this one; their peaks come from wait4.
//
// The gameplay run: headless on the manual clock, straight into the race scene, its intro skipped
// with the SKIP control as a player would (that starts the race), twenty seconds on the throttle.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RatioReporter.h"

extern char** environ;

namespace {

struct Peak {
    long kilobytes = 0;
    int status = -1;
};

Peak Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Peak out;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (::wait4(pid, &status, 0, &usage) == pid) {
            out.kilobytes = usage.ru_maxrss;
            out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary = argc > 1 ? argv[1] : VORN_BINARY;
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    std::string dir = pattern;
    std::string script = dir + "/gameplay.txt";
    std::ofstream(script) << "frames 10\nclick EnableCameras\ninput throttle on\nwait 20\nquit\n";

    Peak version = Run({binary, "--version"});
    Peak gameplay = Run({binary, "--headless", "--fast", "--offline", "--data-dir", dir + "/data", "--start-scene",
                         "MyGamePlayMultiPlayer", "--script", script});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);

    char value[128];
    if (version.status == 0 && gameplay.status == 0 && version.kilobytes > 0) {
        std::snprintf(value, sizeof value, "%.1f MB / %.1f MB = %.2f", gameplay.kilobytes / 1024.0,
                      version.kilobytes / 1024.0, static_cast<double>(gameplay.kilobytes) / version.kilobytes);
        vorn::bench::PrintReported("peak memory of a gameplay run / --version", value, "reported", "reported");
        return 0;
    }
    std::snprintf(value, sizeof value, "exit %d / %d", gameplay.status, version.status);
    vorn::bench::PrintReported("peak memory of a gameplay run / --version", value, "reported", "NOT MEASURED");
    return 0;
}
