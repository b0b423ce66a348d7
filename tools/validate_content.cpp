// vorn_validate_content [--air-time] [content-dir]: checks every designer file of content/ (schema,
// references, tags, each mode's signature, reachable finishes, economy, the stunt rules) and prints
// one line per problem. Exits 0 when the content is good, 1 when it is not.
//
// --air-time then has the autopilot drive every level and reports the room it gives for stunts:
// one line per level with its flights and their air time, and a line for each level without any.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/time/Clock.h"
#include "game/scenes/ContentValidator.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/StuntRoom.h"

int main(int argc, char** argv) {
    bool airTime = false;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "--air-time") {
        airTime = true;
        args.erase(args.begin());
    }
    if (args.size() > 1 || (args.size() == 1 && (args[0] == "--help" || args[0] == "-h"))) {
        std::cout << "usage: vorn_validate_content [--air-time] [content-dir]\n";
        return args.size() == 1 ? 0 : 2;
    }
    if (args.size() == 1) setenv("VORN_STUNTS_CONTENT_DIR", args[0].c_str(), 1);
    vorn::ManualClock clock;
    int result = 0;
    {
        vorn::Engine engine(clock);
        engine.log.SetEcho(false);
        auto problems = vorn::ContentValidator::ValidateAll();
        for (const auto& p : problems) std::cout << p << '\n';
        std::cout << (problems.empty() ? "content: all good\n"
                                       : "content: " + std::to_string(problems.size()) + " problems\n");
        result = problems.empty() ? 0 : 1;
        if (airTime && problems.empty()) {
            vorn::RegisterGameScenes(engine);
            int without = 0;
            for (const vorn::LevelAir& a : vorn::StuntRoom::Survey(clock)) {
                std::cout << "air: " << a.Describe() << '\n';
                without += a.flights == 0;
            }
            std::cout << "air: " << without << " levels give the autopilot no flight of a stunt's length\n";
        }
        engine.Shutdown();
    }
    return result;
}
