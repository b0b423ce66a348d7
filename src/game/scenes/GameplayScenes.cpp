#include "game/scenes/GameplayScenes.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Material.h"
#include "engine/ui/TouchButton.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/MobileControls.h"
#include "game/ads/Vorn_AdsManager.h"
#include "game/gameplay/GameplayKeys.h"
#include "game/gameplay/VehicleManager.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/GameplayLook.h"
#include "game/scenes/SceneSounds.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/TestLevels.h"

namespace vorn::GameplayScenes {

namespace {

using SceneUi::BoundButton;
using SceneUi::Label;
using SceneUi::Rect;

Ref<GameObject> HiddenPanel(const std::string& name, Transform* parent) {
    GameObject& panel = Rect(name, parent);
    panel.AddComponent<Image>()->color = {0, 0, 0, 0.6f};
    panel.SetActive(false);
    return &panel;
}

Ref<AudioSource> Sound(const std::string& name, Transform* parent, bool loop = false) {
    auto* s = GameObject::Create(name, parent).AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    return s;
}

CarDesign Vehicle(int n) {
    CarDesign design;
    design.name = "PlayerVehicle" + std::to_string(n + 1);
    design.tag = "Player";
    design.color = GameplayLook::VehicleColor(n);
    design.engineSound = SceneSounds::Clip("engine_loop");
    switch (n) {
        case 0: break;  // the all-rounder
        case 1:  // light and quick
            design.mass = 1000;
            design.bodySize = {1.7f, 0.6f, 3.8f};
            design.maxspeed = 230;
            break;
        default:  // a heavy truck with long travel
            design.mass = 2200;
            design.bodySize = {2.0f, 1.1f, 4.8f};
            design.wheelRadius = 0.5f;
            design.suspensionDistance = 0.45f;
            design.bodyClearance = 0.6f;
            design.maxspeed = 170;
            break;
    }
    return design;
}

ObjectTemplate VehicleTemplate(int n) {
    CarDesign design = Vehicle(n);
    return ObjectTemplate(design.name, [design] {
        GameObject& car = CarBuilder::Build(design);
        GameObject& flame = GameObject::Create("NitroFlame", &car.transform());
        flame.transform().SetLocalPosition({0, design.bodyClearance + 0.3f, -design.bodySize.z / 2});
        auto* vm = car.AddComponent<VehicleManager>();
        vm->vehicleType = VehicleType::Player;
        vm->nitroEffect = &flame;
        GameplayLook::NitroFlame(flame);
        return &car;
    });
}

// The per-vehicle on-screen controls: pedals, steering and the nitro button.
Ref<GameObject> PlayerControls(int n, Transform* canvas, Vorn_GameController* gc) {
    GameObject& root = Rect("playerControls" + std::to_string(n + 1), canvas);
    auto* mc = root.AddComponent<MobileControls>();
    GameObject& layout = Rect("touchButtonsLayout", &root.transform());
    mc->touchButtonsLayout = &layout;
    auto button = [&](const std::string& name, glm::vec2 at) {
        GameObject& g = Rect(name, &layout.transform(), {120, 120}, at);
        g.AddComponent<Image>()->color = {1, 1, 1, 0.35f};
        return g.AddComponent<TouchButton>();
    };
    mc->leftButton = button("leftButton", {-560, -260});
    mc->rightButton = button("rightButton", {-410, -260});
    mc->brakeButton = button("brakeButton", {410, -260});
    mc->throttleButton = button("throttleButton", {560, -260});
    mc->handbrakeButton = button("handbrakeButton", {410, -110});
    TouchButton* nitro = button("NitroDown", {560, -110});
    Ref<Vorn_GameController> owner(gc);
    nitro->onDown.AddListener([owner] {
        if (owner) owner->NitroDown();
    });
    nitro->onUp.AddListener([owner] {
        if (owner) owner->NitroUp();
    });
    root.SetActive(false);
    return &root;
}

}  // namespace

void Build(int mode) {
    static const char* kControllerName = "Vorn_GameController";
    GameObject& sun = GameObject::Create("directionalLight");
    sun.transform().SetEulerAngles({50, -30, 0});
    auto* light = sun.AddComponent<Light>();
    light->shadows = true;
    GameObject& cam = GameObject::Create("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 6, -14});
    cam.transform().SetEulerAngles({15, 0, 0});
    cam.AddComponent<Camera>();
    GameObject& spawn = GameObject::Create("spawnPoint");
    spawn.transform().SetPosition(TestLevels::kSpawn);

    GameObject& go = GameObject::Create(kControllerName);
    auto* gc = go.AddComponent<Vorn_GameController>();
    Ref<Vorn_GameController> self(gc);
    gc->directionalLight = light;
    gc->PreviousScene = Scenes::MyLevelSelection;
    gc->GameWinDelay = 2;
    gc->GameLooseDelay = 2;
    gc->SequenceID = mode == 3 ? PlaceholderName::OnComplete : PlaceholderName::Gameplay;
    gc->selectedSkies = GameplayLook::Skies();
    ModeProps levels;
    for (int i = 0; i < TestLevels::kCount; ++i) {
        Gameplay_Level_Props l = TestLevels::Props(mode, i);
        l.spawnPoint = &spawn.transform();
        if (mode == 2 || mode == 3) l.gameLevel = TestLevels::Template(mode, i);
        levels.gameplay_Level_Props.push_back(l);
    }
    gc->modeProps.push_back(levels);

    GameObject& sounds = GameObject::Create("GamePlay_Sounds");
    GamePlay_Sounds& s = gc->soundProps;
    s.winSFX = Sound("winSFX", &sounds.transform());
    s.loseSFX = Sound("loseSFX", &sounds.transform());
    s.countDownSFX = Sound("countDownSFX", &sounds.transform());
    s.nitroSFX = Sound("nitroSFX", &sounds.transform(), true);
    s.nitroStartSFX = Sound("nitroStartSFX", &sounds.transform());
    s.nitroPickSFX = Sound("nitroPickSFX", &sounds.transform());
    s.checkPointSFX = Sound("checkPointSFX", &sounds.transform());
    s.cheerUpSFX = Sound("cheerUpSFX", &sounds.transform());

    GameObject& boost = GameObject::Create("boostEffect");
    gc->boostEffect = boost.AddComponent<ParticleSystem>();

    GameObject& canvas = Rect("GameplayCanvas", nullptr);
    Transform* c = &canvas.transform();
    auto* blur = SceneUi::Picture("blurImage", c, {1, 1, 1, 0});
    blur->material = std::make_shared<Material>("SpeedBlur", "UI/RadialBlur");
    gc->blurImage = blur;
    for (int n = 0; n < 3; ++n) {
        Gameplay_PlayerProps p;
        p.player = VehicleTemplate(n);
        p.playerControls = PlayerControls(n, c, gc);
        gc->playerProps.push_back(p);
    }

    Gameplay_UI& ui = gc->gameplay_UI;
    ui.gameLevel = Label("gameLevel", c, "1", 32, {200, 50}, {-560, 320});
    ui.levelTime = Label("levelTime", c, "00 : 00", 32, {240, 50}, {0, 320});
    ui.totalCoins = Label("totalCoins", c, "0", 32, {200, 50}, {520, 320});
    ui.voiceOverText = Label("voiceOverText", c, "", 48, {700, 80}, {0, 160});
    ui.pauseBtn = &BoundButton("pauseBtn", c, "II", [self] {
        if (self) self->PauseGame();
    }, {80, 80}, {600, 240})->gameObject();
    auto bind = [self](void (Vorn_GameController::*op)()) {
        return [self, op] {
            if (self) (self.get()->*op)();
        };
    };
    auto panel = [&](const std::string& name) { return HiddenPanel(name, c); };

    ui.pausePanel = panel("pausePanel");
    Label("pauseTitle", &ui.pausePanel->transform(), "PAUSED", 56, {600, 80}, {0, 160});
    BoundButton("ResumeGame", &ui.pausePanel->transform(), "RESUME", bind(&Vorn_GameController::ResumeGame), {240, 64}, {0, 40});
    BoundButton("RetryLevel", &ui.pausePanel->transform(), "RETRY", bind(&Vorn_GameController::RetryLevel), {240, 64}, {0, -40});
    BoundButton("MainMenu", &ui.pausePanel->transform(), "MENU", bind(&Vorn_GameController::MainMenu), {240, 64}, {0, -120});

    ui.instructionPanel = panel("instructionPanel");
    ui.startInstruction = Label("startInstruction", &ui.instructionPanel->transform(),
                                levels.gameplay_Level_Props[0].levelInstruction, 36, {800, 80}, {0, 80});
    // No intro sequence yet: the start button hands the car to the player.
    BoundButton("StartPlaying", &ui.instructionPanel->transform(), "GO", [self] {
        if (!self) return;
        self->StartPlaying();
        if (GameObject* controls = self->PlayerControls()) controls->SetActive(true);
    }, {240, 64}, {0, -60});
    ui.instructionPanel->SetActive(true);

    auto result = [&](const std::string& name, const std::string& title, const std::string& coinsName,
                      const std::string& totalName, Ref<Text>& coins, Ref<Text>& total, bool next) {
        Ref<GameObject> p = panel(name);
        Transform* t = &p->transform();
        Label(name + "Title", t, title, 56, {800, 80}, {0, 200});
        coins = Label(coinsName, t, "0", 40, {400, 60}, {0, 100});
        total = Label(totalName, t, "0", 32, {400, 50}, {0, 40});
        if (next) BoundButton("NextLevel", t, "NEXT", bind(&Vorn_GameController::NextLevel), {240, 64}, {0, -60});
        BoundButton("RetryLevel", t, "RETRY", bind(&Vorn_GameController::RetryLevel), {240, 64}, {0, -140});
        BoundButton("MainMenu", t, "MENU", bind(&Vorn_GameController::MainMenu), {240, 64}, {0, -220});
        return p;
    };
    ui.levelCompletePanel = result("levelCompletePanel", "LEVEL COMPLETE", "levelCompleteCoins", "levelCompleteTotal",
                                   ui.levelCompleteCoins, ui.levelCompleteTotal, true);
    ui.gameCompletePanel = result("gameCompletePanel", "ALL LEVELS DONE", "gameCompleteCoins", "gameCompleteTotal",
                                  ui.gameCompleteCoins, ui.gameCompleteTotal, false);
    ui.levelFailPanel = result("levelFailPanel", "LEVEL FAILED", "levelFailedCoins", "levelFailTotal",
                               ui.levelFailedCoins, ui.levelFailTotal, false);

    ui.EnvironmentUnlockPanel = panel("EnvironmentUnlockPanel");
    Label("environmentText", &ui.EnvironmentUnlockPanel->transform(), "NEW ENVIRONMENT UNLOCKED", 44, {900, 80}, {0, 80});
    BoundButton("EnvironmentUnlockOK", &ui.EnvironmentUnlockPanel->transform(), "OK",
                bind(&Vorn_GameController::EnvironmentUnlockOK), {240, 64}, {0, -60});

    ui.revivePanel = panel("revivePanel");
    Label("reviveText", &ui.revivePanel->transform(), "WATCH A VIDEO TO CONTINUE?", 40, {900, 80}, {0, 80});
    BoundButton("RevivePlayer", &ui.revivePanel->transform(), "REVIVE", [self] {
        Vorn_AdsManager::ShowRewardedVideo([self] {
            if (self) self->RevivePlayer();
        });
    }, {240, 64}, {-150, -60});
    BoundButton("ShowFinalPanels", &ui.revivePanel->transform(), "NO THANKS",
                bind(&Vorn_GameController::ShowFinalPanels), {240, 64}, {150, -60});

    ui.chancePanel = panel("chancePanel");
    Label("chanceText", &ui.chancePanel->transform(), "GET READY...", 48, {700, 80}, {0, 0});

    gc->CountdownForRewardedInterAd = panel("CountdownForRewardedInterAd");
    Label("doubleRewardText", &gc->CountdownForRewardedInterAd->transform(), "DOUBLE YOUR COINS IN", 40, {800, 70}, {0, 120});
    gc->CountdownText = Label("CountdownText", &gc->CountdownForRewardedInterAd->transform(), "03", 72, {200, 100}, {0, 20});
    BoundButton("SkipDoubleReward", &gc->CountdownForRewardedInterAd->transform(), "NO THANKS",
                bind(&Vorn_GameController::SkipDoubleReward), {240, 64}, {0, -120});
    gc->rewardedInterSuccessPopUp = panel("rewardedInterSuccessPopUp");
    Label("successText", &gc->rewardedInterSuccessPopUp->transform(), "COINS DOUBLED!", 56, {800, 80}, {0, 60});
    BoundButton("CloseSuccessPanel", &gc->rewardedInterSuccessPopUp->transform(), "OK",
                bind(&Vorn_GameController::CloseSuccessPanel), {240, 64}, {0, -60});

    ui.loadingPanel = panel("loadingPanel");
    SceneUi::Picture("loadingBarBack", &ui.loadingPanel->transform(), {0.2f, 0.2f, 0.24f, 1}, {640, 24}, {0, -200});
    Image* bar = SceneUi::Picture("loadingBarFill", &ui.loadingPanel->transform(), {0.95f, 0.62f, 0.1f, 1}, {640, 24}, {0, -200});
    bar->type = ImageType::Filled;
    bar->SetFillAmount(0);
    ui.loadingBarFill = bar;

    GameObject::Create("GameplayKeys").AddComponent<GameplayKeys>()->controller = self;
    GameplayLook::Dress(*gc);
}

SceneBuilder Builder(int mode) {
    return [mode] { Build(mode); };
}

}  // namespace vorn::GameplayScenes
