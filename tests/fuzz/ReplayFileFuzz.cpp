// The replay reader on any bytes: it never crashes or hangs, and what it accepts writes back as a
// file that reads as the same run.
#include "fuzz/FuzzSupport.h"
#include "game/core/ReplayFile.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string problem;
    auto run = ReplayFile::Decode(fuzz::Text(data, size), &problem);
    fuzz::Check(run.has_value() || !problem.empty(), "a refusal says why");
    if (!run) return 0;
    auto again = ReplayFile::Decode(ReplayFile::Encode(*run), &problem);
    fuzz::Check(again.has_value(), "an accepted run writes back readable");
    fuzz::Check(again->ticks == run->ticks && again->events.size() == run->events.size() && again->hash == run->hash &&
                    again->seconds == run->seconds,
                "an accepted run writes back the same");
    return 0;
}
