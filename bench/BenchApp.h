#pragma once
// What the benches that run the whole game share: a data folder of their own, removed when done,
// and the game made by its composition root as a quiet headless run on the manual clock.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/App.h"

namespace vorn::bench {

struct TempDir {
    std::string path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

// `--headless --fast --offline`, a script from standard input (so nothing scripted runs and the
// log stays quiet), saves in `dataDir`.
inline std::unique_ptr<App> QuietApp(const std::string& dataDir, unsigned seed = 1) {
    AppOptions o;
    o.headless = true;
    o.fast = true;
    o.offline = true;
    o.seed = seed;
    o.dataDir = dataDir;
    o.script = std::string("-");
    auto app = std::make_unique<App>(o);
    app->engine().log.SetEcho(false);
    return app;
}

}  // namespace vorn::bench
