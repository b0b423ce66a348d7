#pragma once
// What the fuzz targets share: a scratch data folder (in memory when /dev/shm is there, so the
// synced writes of the game cost nothing), one engine on a manual clock, and a check that stops
// the run with a message when the game breaks a promise.
//
// Each target defines LLVMFuzzerTestOneInput. Built with clang and -fsanitize=fuzzer (scripts/fuzz)
// it is a libFuzzer program; in every other build ReplayMain.cpp gives it a main that runs the
// inputs of its corpus folder once, so the corpus is a regression test in the normal suite.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/time/Clock.h"

namespace vorn::fuzz {

inline void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// A fresh folder of this process's own, made on first use.
// Never destroyed, so the clean-up at exit can still read it.
inline const std::string& ScratchFolder() {
    static const std::string* folder = [] {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        auto* pattern = new std::string(base + "/vorn-fuzz-XXXXXX");
        if (!::mkdtemp(pattern->data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(ScratchFolder(), ec);
        });
        return pattern;
    }();
    return *folder;
}

// Empties the scratch folder between inputs: each input starts from nothing.
inline void ClearScratch() {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(ScratchFolder(), ec)) std::filesystem::remove_all(e.path(), ec);
}

struct FuzzEngine {
    ManualClock clock;
    Engine engine{clock};
    FuzzEngine() { engine.log.SetEcho(false); }
};

inline Engine& SharedEngine() {
    static FuzzEngine* e = new FuzzEngine;  // never destroyed: libFuzzer exits from anywhere
    return e->engine;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace vorn::fuzz
