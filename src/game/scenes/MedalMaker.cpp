/*
 * Drives each level of a mode with each vehicle on a manual clock and turns the fastest win into
 * that level's medal times. Drive plays one run and reports whether it won and in how many
 * seconds; Make loops over levels and vehicles, keeps the fastest and slowest wins and fills the
 * JSON document. Both advance the same clock, which is never set back, so a run is measured from
 * its own start. Trouble with a level goes into the problems list and does not stop the rest.
 */
#include "game/scenes/MedalMaker.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/time/Clock.h"
#include "game/gameplay/MedalBoard.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/AutopilotDrive.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/scenes/LevelMedals.h"

namespace vorn {

namespace {
constexpr double kMakerFrame = 1.0 / 60.0;
}  // namespace

AutopilotRun MedalMaker::Drive(ManualClock& clock, int mode, int level, int vehicle) {
    Engine& engine = Engine::Current();
    // The clock moves before the frame runs, so each frame sees a step of exactly 1/60 s; 60 game
    // seconds are 3600 frames, however fast the machine is.
    auto frame = [&] {
        clock.Advance(kMakerFrame);
        engine.RunFrame();
    };
    AutopilotRun out;
    out.vehicle = vehicle;
    Vorn_GameController* gc = AutopilotDrive::Start(frame, mode, level, vehicle);
    if (!gc) return out;
    // Long enough for any level; a timed one fails by itself at its limit.
    double limit = AutopilotDrive::Limit(*gc, 300.0);
    double began = clock.Now();
    while (clock.Now() - began < limit && !gc->resultGiven()) frame();
    // A result alone is no win: the board must also hold a time. Otherwise the run is returned
    // with won false and seconds 0.
    if (gc->resultGiven() && gc->medalBoard && gc->medalBoard->lastSeconds()) {
        out.won = true;
        out.seconds = *gc->medalBoard->lastSeconds();
    }
    return out;
}

nlohmann::ordered_json MedalMaker::Make(ManualClock& clock, int mode, int vehicles, const nlohmann::json& previous,
                                        std::vector<std::string>& problems,
                                        const std::function<void(const std::string&)>& report) {
    const std::string file = LevelMedals::File(mode);
    MedalMargins margins = Medals::ParseMargins(previous, file, problems);
    auto entries = LevelCatalogue::Entries(mode, problems);
    nlohmann::ordered_json doc = {
        {"margins", {{"gold", margins.gold}, {"silver", margins.silver}, {"bronze", margins.bronze}}},
        {"levels", nlohmann::ordered_json::object()}};
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const LevelEntry& e = entries[static_cast<std::size_t>(i)];
        std::optional<AutopilotRun> fastest, slowest;
        for (int v = 0; v < vehicles; ++v) {
            AutopilotRun run = Drive(clock, mode, i, v);
            // Strict comparisons keep the earlier vehicle on a tie: wins of 62, 58 and 58 s give
            // vehicle index 1 as fastest and 0 as slowest. The first win sets both, so slowest has
            // a value whenever fastest has.
            if (run.won && (!fastest || run.seconds < fastest->seconds)) fastest = run;
            if (run.won && (!slowest || run.seconds > slowest->seconds)) slowest = run;
        }
        const std::string where = file + ": " + e.layout;
        if (!fastest) {
            problems.push_back(where + ": the autopilot wins it with no vehicle; its times are left as they were");
            // Reading a missing key of a const json is undefined, so each contains test must come
            // before its lookup.
            if (previous.is_object() && previous.contains("levels") && previous["levels"].is_object() &&
                previous["levels"].contains(e.layout))
                doc["levels"][e.layout] = previous["levels"][e.layout];
            continue;
        }
        std::optional<double> limit;
        if (e.props.isTimeBased) limit = e.props.timeInSeconds;
        if (limit && fastest->seconds > *limit)
            problems.push_back(where + ": the autopilot's time " + Medals::Clock(fastest->seconds) +
                               " is above the level's limit " + Medals::Clock(*limit));
        MedalTimes t = Medals::FromAuthor(fastest->seconds, margins, limit);
        doc["levels"][e.layout] = {{"author", t.author}, {"gold", t.gold}, {"silver", t.silver}, {"bronze", t.bronze}};
        if (report) {
            char b[200];
            // The slowest vehicle's time tells whether bronze is in reach of every car.
            std::snprintf(
                b, sizeof b, "%s %s: author %s (vehicle %d), gold %s, silver %s, bronze %s; slowest %s (vehicle %d)",
                LevelCatalogue::Folder(mode), e.layout.c_str(), Medals::Clock(t.author).c_str(), fastest->vehicle + 1,
                Medals::Clock(t.gold).c_str(), Medals::Clock(t.silver).c_str(), Medals::Clock(t.bronze).c_str(),
                Medals::Clock(slowest->seconds).c_str(), slowest->vehicle + 1);
            report(b);
        }
    }
    return doc;
}

}  // namespace vorn
