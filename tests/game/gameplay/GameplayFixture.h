/*
 * Builds a small playable scene in code and starts the game controller in it, so that a test can
 * run one level without loading a level scene. SetUp gets the analytics bridge ready; Play then
 * writes the mode, level and vehicle into the shared GameManager, creates the objects, wires them
 * into the controller's fields and runs two frames. Play also fills the members that point into
 * the scene, so helpers and tests that read them need Play to have run first.
 */
#pragma once
// A gameplay scene in miniature: the controller with its panels, texts and sounds, the chase
// camera, one car with a VehicleManager, and a mode's levels made in the test (impossible mode unless told otherwise:
// its content is a template, so no level scene is needed).
#include <functional>

#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/ChaseCamera.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/VehicleManager.h"
#include "game/gameplay/Vorn_GameController.h"
#include "support/GameFixture.h"

namespace vorn::test {

class GameplayFixture : public GameFixture {
protected:
    using LevelSetter = std::function<void(Gameplay_Level_Props&, int index)>;

    // The analytics bridge outlives scene loads: ready once, before the first level.
    void SetUp() override {
        Build("Boot", [] { GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>(); });
        MakeAnalyticsReady();
    }

    // Panels start inactive, so one that Shown later reports as true was opened after the scene
    // was built.
    Ref<GameObject> Panel(const char* name) {
        GameObject& g = GameObject::Create(name);
        g.SetActive(false);
        return Ref<GameObject>(&g);
    }
    Ref<AudioSource> Sound(const char* name) {
        auto* s = GameObject::Create(name).AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    Ref<Text> Label(const char* name) { return GameObject::Create(name).AddComponent<Text>(); }

    // Builds and starts the scene for `mode` and level index `level` of `levels` levels.
    void Play(int mode, int level, const LevelSetter& set = {}, int levels = 3) {
        // The choice is in GameManager before the scene is built, so the controller finds it from
        // its first frame on.
        GameManager::Instance().currentMode = mode;
        GameManager::Instance().selectedLevel = level;
        GameManager::Instance().selectedPlayer = 0;
        Build("MyGamePlayImpossible", [&] {
            chase = GameObject::Create("Main Camera").AddComponent<ChaseCamera>();
            spawn = &GameObject::Create("SpawnPoint").transform();
            // Off the origin and turned by 30 degrees, so a car that was never placed at the spawn
            // point can be told from one that was.
            spawn->SetPosition({5, 2, -3});
            spawn->SetEulerAngles({0, 30, 0});
            GameObject& go = GameObject::Create("Vorn_GameController");
            gc = go.AddComponent<Vorn_GameController>();
            Gameplay_UI& ui = gc->gameplay_UI;
            ui.pausePanel = Panel("pausePanel");
            ui.EnvironmentUnlockPanel = Panel("EnvironmentUnlockPanel");
            ui.levelCompletePanel = Panel("levelCompletePanel");
            ui.gameCompletePanel = Panel("gameCompletePanel");
            ui.levelFailPanel = Panel("levelFailPanel");
            ui.loadingPanel = Panel("loadingPanel");
            ui.instructionPanel = Panel("instructionPanel");
            ui.revivePanel = Panel("revivePanel");
            ui.chancePanel = Panel("chancePanel");
            ui.pauseBtn = Panel("pauseBtn");
            ui.gameLevel = Label("gameLevel");
            ui.levelTime = Label("levelTime");
            ui.totalCoins = Label("totalCoins");
            ui.levelCompleteCoins = Label("levelCompleteCoins");
            ui.levelFailedCoins = Label("levelFailedCoins");
            ui.gameCompleteCoins = Label("gameCompleteCoins");
            ui.levelCompleteTotal = Label("levelCompleteTotal");
            ui.levelFailTotal = Label("levelFailTotal");
            ui.gameCompleteTotal = Label("gameCompleteTotal");
            gc->soundProps.nitroSFX = Sound("nitroSFX");
            gc->soundProps.countDownSFX = Sound("countDownSFX");
            gc->CountdownForRewardedInterAd = Panel("CountdownForRewardedInterAd");
            gc->rewardedInterSuccessPopUp = Panel("rewardedInterSuccessPopUp");
            gc->CountdownText = Label("CountdownText");
            auto* blur = GameObject::Create("blurImage").AddComponent<Image>();
            blur->material = std::make_shared<Material>("blur");
            gc->blurImage = blur;
            light = GameObject::Create("Sun").AddComponent<Light>();
            gc->directionalLight = light;
            for (int i = 0; i < 4; ++i)
                gc->selectedSkies.push_back(std::make_shared<Material>("sky" + std::to_string(i)));
            controls = Panel("playerControls");
            Gameplay_PlayerProps car;
            car.playerControls = controls;
            CarDesign design;
            design.name = "PlayerCar";
            design.tag = "Player";
            design.lights = false;
            // The builder copies `design`, since the local one ends with this scene lambda while
            // the template can be built later.
            car.player = ObjectTemplate("PlayerCar", [design] {
                GameObject& g = CarBuilder::Build(design);
                g.AddComponent<VehicleManager>()->vehicleType = VehicleType::Player;
                return &g;
            });
            gc->playerProps.push_back(car);
            gc->GameWinDelay = 1;
            gc->GameLooseDelay = 1;
            ModeProps props;
            // The levels share one spawn point and the rewards 200 and 50. `set` runs last and so
            // can override any of these for its index: with three levels it gets 0, 1 and 2. The
            // check is needed because calling an empty std::function throws.
            for (int i = 0; i < levels; ++i) {
                Gameplay_Level_Props l;
                l.spawnPoint = spawn;
                l.winReward = 200;
                l.loseReward = 50;
                if (set) set(l, i);
                props.gameplay_Level_Props.push_back(l);
            }
            // One entry is added whatever `mode` is, so a test finds its levels in the first one.
            gc->modeProps.push_back(props);
        });
        Frame();
        Frame();
    }
    // Analytics events sent so far (after their 0.6 s wait).
    std::vector<std::string> Events() {
        // The 0.7 s passes the 0.6 s wait with a margin. It is game time, so level clocks and
        // delays move on as well.
        Advance(0.7);
        analytics->Settle();
        return analytics->Names();
    }
    // Looks at the object's own flag and not its parents'; an empty reference counts as not shown.
    bool Shown(const Ref<GameObject>& g) const { return g && g->activeSelf(); }
    // Gives null while there is no active car, but reads `gc` unchecked, so call it after Play.
    VehicleManager* Manager() const { return gc->activeCar ? gc->activeCar->GetComponent<VehicleManager>() : nullptr; }

    // These point at objects of the scene that the last Play built, and another Play sets them
    // anew.
    Vorn_GameController* gc = nullptr;
    Transform* spawn = nullptr;
    Ref<GameObject> controls;
    Ref<Light> light;
    Ref<ChaseCamera> chase;

    // A trigger zone (or a solid obstacle) with a tag, at `at`.
    Collider& Zone(const std::string& tag, const glm::vec3& at = {0, 0, 0}, bool trigger = true) {
        GameObject& g = GameObject::Create(tag);
        // Name and tag are the same string, so the zone can be found by either.
        g.tag = tag;
        g.transform().SetPosition(at);
        auto* box = g.AddComponent<BoxCollider>();
        box->isTrigger = trigger;
        return *box;
    }
};

}  // namespace vorn::test
