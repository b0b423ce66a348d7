// vorn_make_medals [--vehicles N] [--mode gt|mega|impossible|race]... [content-dir]: works out the
// medal times of every level from the autopilot's own runs (the fastest win over the first N
// vehicles, all of them by default, is the author time; gold, silver and bronze sit at the file's
// margins above it) and writes levels/<mode>/medals.json of each mode, atomically. It reads the
// level files and never writes them; a medal file's margins are kept. Prints one line per level
// and each problem; exits 0 when every level was won, 1 when one was not (its times stay as they
// were), 2 for a bad command line.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/storage/Files.h"
#include "engine/time/Clock.h"
#include "game/scenes/Content.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/scenes/LevelMedals.h"
#include "game/scenes/MedalMaker.h"
#include "game/scenes/VehicleHandling.h"

namespace {

int Usage(int code) {
    std::cout << "usage: vorn_make_medals [--vehicles N] [--mode gt|mega|impossible|race]... [content-dir]\n";
    return code;
}

int ModeOf(const std::string& name) {
    for (int m = 0; m < vorn::LevelCatalogue::kModes; ++m)
        if (name == vorn::LevelCatalogue::Folder(m)) return m;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<int> modes;
    int vehicles = -1;
    std::string content;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") return Usage(0);
        if ((a == "--mode" || a == "--vehicles") && i + 1 < args.size()) {
            const std::string& v = args[++i];
            if (a == "--mode") {
                int m = ModeOf(v);
                if (m < 0) return Usage(2);
                modes.push_back(m);
            } else {
                char* end = nullptr;
                long n = std::strtol(v.c_str(), &end, 10);
                if (!end || *end || n < 1 || n > 100) return Usage(2);
                vehicles = static_cast<int>(n);
            }
        } else if (!a.empty() && a[0] != '-' && content.empty()) {
            content = a;
        } else {
            return Usage(2);
        }
    }
    if (!content.empty()) setenv("VORN_STUNTS_CONTENT_DIR", content.c_str(), 1);
    if (modes.empty())
        for (int m = 0; m < vorn::LevelCatalogue::kModes; ++m) modes.push_back(m);

    vorn::ManualClock clock;
    int result = 0;
    {
        vorn::Engine engine(clock);
        engine.log.SetEcho(false);
        vorn::RegisterGameScenes(engine);
        int all = static_cast<int>(vorn::VehicleHandling::FromContentFile().size());
        if (vehicles < 0 || vehicles > all) vehicles = all;
        for (int mode : modes) {
            const std::string file = vorn::LevelMedals::File(mode);
            const std::string path = vorn::JoinPath(vorn::Content::Folder(), file);
            // The margins of the file as it is; a file that is not there yet gets the defaults.
            nlohmann::json previous = nlohmann::json::object();
            if (auto text = vorn::ReadFile(path, nullptr, std::size_t{1} << 20)) {
                previous = nlohmann::json::parse(*text, nullptr, false);
                if (previous.is_discarded()) previous = nlohmann::json::object();
            }
            std::vector<std::string> problems;
            auto doc = vorn::MedalMaker::Make(clock, mode, vehicles, previous, problems,
                                              [](const std::string& line) { std::cout << line << '\n'; });
            for (const auto& p : problems) std::cout << "problem: " << p << '\n';
            if (!problems.empty()) result = 1;
            std::string error;
            if (!vorn::WriteFileAtomic(path, doc.dump(1) + "\n", &error)) {
                std::cout << "problem: cannot write " << path << ": " << error << '\n';
                result = 1;
                continue;
            }
            std::cout << "wrote " << file << '\n';
        }
        engine.Shutdown();
    }
    return result;
}
