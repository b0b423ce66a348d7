// A small game process for the kill harness of the records file: it opens the records of a data
// folder as the game does, reports what it found, then keeps a new best over and over until it is
// killed.
//
//   vorn_records_cycler DIR check    load, report, exit
//   vorn_records_cycler DIR cycle    load, report, then write forever
//   vorn_records_cycler DIR once     load, report, write one new best, exit
//
// Report line: "loaded best=N levels=N aside=N temps=N" (best: of GT level 1; levels: how many
// levels of the mega mode hold a record, which grows with every write). Each finished write prints
// "saved N" once the file holds N.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/time/Clock.h"
#include "game/core/LevelRecords.h"

using namespace vorn;

namespace {

int CountEntries(const std::string& dir, const std::string& part) {
    int n = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().find(part) != std::string::npos) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[2], "check") != 0 && std::strcmp(argv[2], "cycle") != 0 &&
         std::strcmp(argv[2], "once") != 0)) {
        std::fprintf(stderr, "usage: vorn_records_cycler DIR check|cycle|once\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Counted before the engine opens anything: what the killed run left behind.
    const int temps = CountEntries(dir, ".tmp.");

    ManualClock clock;
    Engine engine(clock);
    engine.log.SetEcho(false);
    engine.UseDataFolder(dir);
    LevelRecords& records = LevelRecords::Instance();
    const int best = records.Get(0, 0).bestStuntScore;
    int levels = 0;
    while (records.Get(1, levels).bestStuntScore > 0) ++levels;
    std::printf("loaded best=%d levels=%d aside=%d temps=%d\n", best, levels, CountEntries(dir, ".corrupt"), temps);
    std::fflush(stdout);
    if (std::strcmp(argv[2], "check") == 0) return 0;
    const bool once = std::strcmp(argv[2], "once") == 0;

    for (int n = best + 1;; ++n) {
        // The file grows with every write: a level of the mega mode for each one, up to a point.
        records.OfferStuntScore(1, n % 400, n);
        records.OfferStuntScore(0, 0, n);
        std::printf("saved %d\n", n);
        std::fflush(stdout);
        if (once) return 0;
    }
}
