/*
 * Plays levels on autopilot and measures the car's time in the air. Survey calls Drive for each
 * level of each mode, and Drive steps the manual clock and the engine together until the run ends.
 * The tracker's figures are then copied into a LevelAir, which Describe turns into one line of
 * text.
 */
#include "game/scenes/StuntRoom.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/time/Clock.h"
#include "game/core/GameManager.h"
#include "game/gameplay/StuntTracker.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/AutopilotDrive.h"
#include "game/scenes/LevelCatalogue.h"

namespace vorn {

namespace {
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

std::string LevelAir::Describe() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s %d: %d flights, longest %.2f s, %.2f s of air in %.1f s (%s)",
                  LevelCatalogue::Folder(mode), level + 1, flights, longest, total, driven,
                  finished ? "finished" : "not finished");
    return buf;
}

LevelAir StuntRoom::Drive(ManualClock& clock, int mode, int level) {
    Engine& engine = Engine::Current();
    // The clock moves before the engine runs, so a frame sees its own time. AutopilotDrive::Start
    // is given this same step.
    auto frame = [&] {
        clock.Advance(kFrame);
        engine.RunFrame();
    };
    LevelAir out;
    out.mode = mode;
    out.level = level;
    Vorn_GameController* gc = AutopilotDrive::Start(frame, mode, level, 0);
    // With no controller the result keeps its zeros and reads as not finished.
    if (!gc) return out;
    Ref<StuntTracker> tracker = gc->activeCar->GetComponent<StuntTracker>();
    GameManager& gm = GameManager::Instance();
    double limit = AutopilotDrive::Limit(*gc, 240.0);
    double began = clock.Now();
    while (clock.Now() - began < limit) {
        frame();
        // A finish counts only once the rank and the reward are both set, so the loop runs on past
        // isFinished until they are.
        if (gm.isFinished && gm.playerRank >= 1 && gc->totalReward > 0) {
            out.finished = true;
            break;
        }
        if (gc->gameplay_UI.levelFailPanel && gc->gameplay_UI.levelFailPanel->activeSelf()) break;
        if (gc->gameplay_UI.revivePanel && gc->gameplay_UI.revivePanel->activeSelf()) break;
    }
    out.driven = clock.Now() - began;
    // Without a tracker the counts stay zero, but driven and finished are still reported.
    if (StuntTracker* t = tracker.get()) {
        out.flights = t->flights();
        out.longest = t->longestAir();
        out.total = t->totalAir();
    }
    return out;
}

std::vector<LevelAir> StuntRoom::Survey(ManualClock& clock) {
    std::vector<LevelAir> out;
    for (int mode = 0; mode < LevelCatalogue::kModes; ++mode) {
        std::vector<std::string> problems;  // the validator reports them
        int levels = static_cast<int>(LevelCatalogue::Entries(mode, problems).size());
        for (int i = 0; i < levels; ++i) out.push_back(Drive(clock, mode, i));
    }
    return out;
}

}  // namespace vorn
