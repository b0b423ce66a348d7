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
#include "CyclerMain.h"
#include "game/core/LevelRecords.h"

using namespace vorn;

namespace {

int Report(Engine&, const cycler::Found& found) {
    LevelRecords& records = LevelRecords::Instance();
    const int best = records.Get(0, 0).bestStuntScore;
    int levels = 0;
    while (records.Get(1, levels).bestStuntScore > 0) ++levels;
    std::printf("loaded best=%d levels=%d aside=%d temps=%d\n", best, levels,
                cycler::CountEntries(found.dir, ".corrupt"), found.temps);
    return best;
}

void Write(Engine&, int n) {
    // The file grows with every write: a level of the mega mode for each one, up to a point.
    LevelRecords& records = LevelRecords::Instance();
    records.OfferStuntScore(1, n % 400, n);
    records.OfferStuntScore(0, 0, n);
}

}  // namespace

int main(int argc, char** argv) { return cycler::Run(argc, argv, "vorn_records_cycler", Report, Write); }
