#pragma once
// The race as a `--headless --fast` run plays it, for the benchmarks: the race-mode gameplay scene
// built by the game's own composition root and scene catalogue (level, player car, controller,
// HUD, ads, analytics), the level started, the player on the throttle, five computer-driven
// opponents.
//
// The scene may bring its own opponents, route and navigation mesh (the race content does); what
// it lacks is added here the way that content sets them up: opponents from the car builder with
// an AICarController, a route through the level's zones in driving order, a navigation mesh of
// the level.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/App.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/GameManager.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/AIWaypointsContainer.h"
#include "game/gameplay/Vorn_GameController.h"

namespace vorn::bench {

// A folder of the bench's own, removed when done.
struct TempDir {
    std::string path;
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorn-bench-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path = made;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
};

inline void EnsureRoute() {
    if (FindObjectOfType<AIWaypointsContainer>()) return;
    GameObject& route = GameObject::Create("AIWaypoints");
    auto* c = route.AddComponent<AIWaypointsContainer>();
    for (const char* tag : {"CheckPoint", "Nitro", "SpiralEnter", "SpiralExit", "Finish"})
        for (GameObject* g : GameObject::FindGameObjectsWithTag(tag)) c->waypoints.push_back(&g->transform());
}

inline void EnsureNavMesh() {
    if (FindObjectOfType<NavMeshSurface>()) return;
    GameObject* finish = GameObject::FindWithTag("Finish");
    if (!finish) return;
    finish->transform().root()->gameObject().AddComponent<NavMeshSurface>();
}

inline constexpr int kOpponentLayer = 9;

// Opponents up to `count`, on a grid round the player (beside it, and a row behind).
inline void EnsureOpponents(const Transform& player, int count) {
    static const glm::vec2 kGrid[] = {{-3.2f, 0}, {3.2f, 0}, {-3.2f, -7}, {3.2f, -7}, {0, -7}, {-3.2f, -14}, {3.2f, -14}};
    constexpr int kGridSize = static_cast<int>(sizeof kGrid / sizeof kGrid[0]);
    int have = static_cast<int>(FindObjectsOfType<AICarController>().size());
    for (int i = have; i < count && i < kGridSize; ++i) {
        CarDesign design;
        design.name = "Opponent_" + std::to_string(i + 1);
        design.tag = "AI";
        design.layer = kOpponentLayer;
        GameObject& car = CarBuilder::Build(design);
        glm::vec3 at = player.position() + player.forward() * kGrid[i].y + player.right() * kGrid[i].x;
        car.transform().SetPositionAndRotation(at, player.rotation());
        if (auto* rb = car.GetComponent<Rigidbody>()) {
            rb->SetPosition(at);
            rb->SetRotation(player.rotation());
        }
        // Opponents look out for each other; the track and its hurdles are what they drive on.
        auto* ai = car.AddComponent<AICarController>();
        ai->obstacleLayers = Layers::Mask(kOpponentLayer);
    }
}

struct Race {
    static constexpr int kOpponents = 5;
    static constexpr int kWarmUpFrames = 30;

    TempDir data;
    std::unique_ptr<App> app;
    Vorn_GameController* controller = nullptr;
    std::string error;

    Race() {
        AppOptions o;
        o.headless = true;
        o.fast = true;
        o.offline = true;
        o.seed = 1;
        o.dataDir = data.path;
        o.script = std::string("-");  // quiet, as a scripted run
        app = std::make_unique<App>(o);
        Engine& e = app->engine();
        e.log.SetEcho(false);
        // What level selection leaves for the race mode's first level.
        GameManager& gm = GameManager::Instance();
        gm.currentMode = 3;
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
        EnsureRoute();
        EnsureNavMesh();
        EnsureOpponents(controller->activeCar->transform(), kOpponents);
        if (GameObject* go = GameObject::Find("StartPlaying"))
            if (auto* b = go->GetComponent<Button>()) b->onClick.Invoke();
        e.input.SetControl("throttle", true);
        Frames(kWarmUpFrames);
    }
    bool ok() const { return error.empty(); }
    Engine& engine() { return app->engine(); }
    std::uint64_t steps() { return engine().physics().stepCount(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    int CarsOnWheels() {
        int n = 0;
        for (VehicleController* v : FindObjectsOfType<VehicleController>()) n += v->isGrounded() ? 1 : 0;
        return n;
    }
};

}  // namespace vorn::bench
