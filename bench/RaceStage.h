#pragma once
// The race as a `--headless --fast` run plays it, for the benchmarks: the race-mode gameplay scene
// built by the game's own composition root and scene catalogue (level, player car, controller,
// HUD, ads, analytics), the race's first level from its content file, the level started, the
// intro skipped as a player would, the player on the throttle. The opponents and their route are
// the race content's own: the intro places the opponent cars on the level's spawn points and the
// level lays the waypoint route.
//
// The race levels bring their navigation mesh (built from the road as the level loads), so the
// navigation query each opponent makes per step is in the measure; a scene without one gets one
// here, so that the figure stays comparable.
#include <memory>
#include <string>

#include "BenchApp.h"
#include "app/App.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/GameManager.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/IntroCue.h"

namespace vorn::bench {

// A navigation mesh of the level the finish belongs to, unless the scene has one.
inline void EnsureNavMesh() {
    if (FindObjectOfType<NavMeshSurface>()) return;
    GameObject* finish = GameObject::FindWithTag("Finish");
    if (!finish) return;
    finish->transform().root()->gameObject().AddComponent<NavMeshSurface>();
}

struct Race {
    static constexpr int kWarmUpFrames = 30;
    static constexpr int kRaceMode = 3;

    TempDir data;
    std::unique_ptr<App> app;
    Vorn_GameController* controller = nullptr;
    std::string error;

    Race() {
        app = QuietApp(data.path);
        Engine& e = app->engine();
        // What level selection leaves for the race mode's first level.
        GameManager& gm = GameManager::Instance();
        gm.currentMode = kRaceMode;
        gm.selectedLevel = 0;
        gm.selectedPlayer = 0;
        if (!e.scenes.LoadNow("MyGamePlayMultiPlayer")) {
            error = "no race scene";
            return;
        }
        controller = FindObjectOfType<Vorn_GameController>();
        for (int i = 0; i < 30 && controller && !controller->activeCar; ++i) app->Frame();
        if (!controller || !controller->activeCar) {
            error = "the race scene brought no player car";
            return;
        }
        EnsureNavMesh();
        if (GameObject* go = GameObject::Find("StartPlaying"))
            if (auto* b = go->GetComponent<Button>()) b->onClick.Invoke();
        // The intro starts once the level and car are in place; skipping it hands the race over.
        // The intro puts the opponents on their spawn points as it begins.
        IntroCue* cue = FindObjectOfType<IntroCue>();
        for (int i = 0; i < 30 && cue && !(cue->introStarted() && Opponents() > 0); ++i) app->Frame();
        if (cue) cue->Skip();
        if (!cue || !cue->handedOver()) {
            error = "the race intro did not hand over";
            return;
        }
        if (FindObjectsOfType<AICarController>().empty()) {
            error = "the race content brought no opponents";
            return;
        }
        e.input.SetControl("throttle", true);
        Frames(kWarmUpFrames);
    }
    bool ok() const { return error.empty(); }
    Engine& engine() { return app->engine(); }
    std::uint64_t steps() { return engine().physics().stepCount(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    int Opponents() { return static_cast<int>(FindObjectsOfType<AICarController>().size()); }
    int CarsOnWheels() {
        int n = 0;
        for (VehicleController* v : FindObjectsOfType<VehicleController>()) n += v->isGrounded() ? 1 : 0;
        return n;
    }
};

}  // namespace vorn::bench
