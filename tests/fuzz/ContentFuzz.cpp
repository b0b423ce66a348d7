// The content loader on any bytes in a designer file (here the vehicle list): reading either gives
// a value within the nesting limit or logs why not, and the vehicle builder takes any value.
#include <cstdlib>

#include "engine/storage/Files.h"
#include "fuzz/FuzzSupport.h"
#include "game/scenes/Content.h"
#include "game/scenes/PlayerSelectionScene.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine& engine = fuzz::SharedEngine();
    engine.log.Clear();
    static const bool pointed = [] {
        return ::setenv("VORN_STUNTS_CONTENT_DIR", fuzz::ScratchFolder().c_str(), 1) == 0;
    }();
    fuzz::Check(pointed, "content folder set");
    fuzz::Check(WriteFileAtomic(JoinPath(fuzz::ScratchFolder(), "vehicles.json"), fuzz::Text(data, size), nullptr),
                "writing the input");
    auto json = Content::ReadJson("vehicles.json");
    fuzz::Check(json.has_value() || !engine.log.lines().empty(), "a refused file leaves a log line");
    if (json) {
        (void)VehiclesFromContent(*json);
        (void)Content::Text(*json, "name", "vehicles.json", "fallback");
    }
    return 0;
}
