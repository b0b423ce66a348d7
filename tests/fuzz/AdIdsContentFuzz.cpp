// A content loader: the designer's ad ids file on any bytes loads or is refused with a log line,
// and never crashes.
//
// Hook for the other content loaders (levels and tracks, vehicles, skies; the cross-promotion XML
// has DeveloperXmlFuzz.cpp): give each a target like this one, <Name>Fuzz.cpp in this folder,
// calling its parse step on the input, with seeds in corpus/<name>/; CMake and scripts/fuzz pick
// up every *Fuzz.cpp here.
#include "fuzz/FuzzSupport.h"
#include "game/ads/AdIdsContent.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine& engine = fuzz::SharedEngine();
    engine.log.Clear();
    auto content = AdIdsContent::Parse(std::string(fuzz::Text(data, size)), "fuzz", engine.log);
    fuzz::Check(content.has_value() || !engine.log.lines().empty(), "a refused file leaves a log line");
    return 0;
}
