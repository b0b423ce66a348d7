// The cross-promotion developer file on any bytes: it parses or is refused with a reason, and
// whatever it lists is within the reader's bounds (the ids become file names and store queries).
#include "fuzz/FuzzSupport.h"
#include "game/screens/DeveloperXml.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DeveloperXml::Result r = DeveloperXml::Parse(fuzz::Text(data, size));
    if (!r.ok()) {
        fuzz::Check(r.games.empty(), "a refused file lists no game");
        return 0;
    }
    fuzz::Check(!r.games.empty() && r.games.size() <= DeveloperXml::kMaxGames, "a usable file lists 1..max games");
    for (const DeveloperXml::Game& g : r.games) {
        fuzz::Check(DeveloperXml::IsPackageId(g.bundleId), "every listed bundle id is a package id");
        fuzz::Check(g.bundleId.size() <= DeveloperXml::kMaxPackageIdBytes, "bundle ids are bounded");
        fuzz::Check(g.bundleId.find('/') == std::string::npos && g.bundleId.find("..") == std::string::npos,
                    "a bundle id cannot leave the icon folder");
    }
    return 0;
}
