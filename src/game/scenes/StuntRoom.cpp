#include "game/scenes/StuntRoom.h"

#include <cstdio>

#include "engine/Engine.h"
#include "engine/time/Clock.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/StuntTracker.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/IntroCue.h"
#include "game/scenes/LevelCatalogue.h"

namespace vorn {

namespace {
constexpr double kFrame = 1.0 / 60.0;
const char* const kScene[] = {"MyGamePlayGT", "MyGamePlayMega", "MyGamePlayImpossible", "MyGamePlayMultiPlayer"};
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
    auto frame = [&] {
        clock.Advance(kFrame);
        engine.RunFrame();
    };
    LevelAir out;
    out.mode = mode;
    out.level = level;
    if (mode < 0 || mode >= LevelCatalogue::kModes) return out;
    GameManager& gm = GameManager::Instance();
    gm.currentMode = mode;
    gm.selectedLevel = level;
    gm.selectedPlayer = 0;
    gm.selectedSky = 0;
    SaveData::Instance().EventsUnlocked = 1;  // the special levels are bought
    if (!engine.scenes.LoadNow(kScene[mode])) return out;
    auto* gc = engine.world.FindObjectOfType<Vorn_GameController>();
    for (int i = 0; i < 30 && gc && !gc->activeCar; ++i) frame();
    if (!gc || !gc->activeCar || !gc->Level()) return out;
    Ref<GameObject> car = gc->activeCar;
    Ref<StuntTracker> tracker = car->GetComponent<StuntTracker>();
    car->AddComponent<Autopilot>();
    IntroCue* cue = engine.world.FindObjectOfType<IntroCue>();
    for (int i = 0; i < 30 && cue && !cue->introStarted(); ++i) frame();
    frame();
    frame();  // the intro places the opponents on its first frame
    if (cue) cue->Skip();

    const Gameplay_Level_Props* props = gc->Level();
    double limit = props->isTimeBased ? props->timeInSeconds + 5.0 : 240.0;
    double began = clock.Now();
    while (clock.Now() - began < limit) {
        frame();
        if (gm.isFinished && gm.playerRank >= 1 && gc->totalReward > 0) {
            out.finished = true;
            break;
        }
        if (gc->gameplay_UI.levelFailPanel && gc->gameplay_UI.levelFailPanel->activeSelf()) break;
        if (gc->gameplay_UI.revivePanel && gc->gameplay_UI.revivePanel->activeSelf()) break;
    }
    out.driven = clock.Now() - began;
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
