// The builder of the gameplay scenes. Sections: the small makers (hidden panels, sounds, the
// vehicle template, the on-screen controls); the scene's phases in the order they build (sun,
// controller, levels and spawn points, sounds, nitro boost, canvas and camera, player cars, HUD,
// panels and the ad offers among them, the medal rows, keys); Build, which runs them.
#include "game/scenes/GameplayScenes.h"

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/anim/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Material.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/ui/TouchButton.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/MobileControls.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ads/AdSafeAreaFit.h"
#include "game/ads/Vorn_AdsManager.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/AngleAdjuster.h"
#include "game/gameplay/EnforcedAntiRoll.h"
#include "engine/ui/ModalFocusOnly.h"
#include "game/gameplay/GameplayKeys.h"
#include "game/presentation/ControlHint.h"
#include "game/gameplay/LevelHud.h"
#include "game/gameplay/LightManager.h"
#include "game/gameplay/StuntTracker.h"
#include "game/gameplay/VehicleManager.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/presentation/CaptionTimer.h"
#include "game/presentation/DrivingPointer.h"
#include "game/scenes/AdsObjects.h"
#include "game/scenes/GameplayCameras.h"
#include "game/scenes/OfferWallObjects.h"
#include "game/scenes/GameplayLook.h"
#include "game/scenes/SceneSounds.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/scenes/LevelLoader.h"
#include "game/scenes/MedalObjects.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/StuntObjects.h"
#include "game/scenes/IntroCue.h"
#include "game/scenes/TutorialObjects.h"
#include "game/scenes/VehicleHandling.h"

namespace vorn::GameplayScenes {

namespace {

using SceneUi::BoundButton;
using SceneUi::Label;
using SceneUi::Rect;

// The panel is returned switched off, so content added to it afterwards stays hidden with it until
// something activates the panel. Black at 0.6 alpha dims the scene behind and still lets it show
// through.
Ref<GameObject> HiddenPanel(const std::string& name, Transform* parent) {
    GameObject& panel = Rect(name, parent);
    panel.AddComponent<Image>()->color = {0, 0, 0, 0.6f};
    panel.SetActive(false);
    return &panel;
}

// The source gets no clip here; GameplayLook::Dress passes the whole set to SceneSounds::Fill at
// the end of Build. With playOnAwake off, building the scene starts no sound.
Ref<AudioSource> Sound(const std::string& name, Transform* parent, bool loop = false) {
    auto* s = GameObject::Create(name, parent).AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    return s;
}

// antiRoll: the modes of long flights (mega ramps, impossible gaps) level a car that has been in
// the air a while, so a big jump lands on its wheels. Only after a flight longer than the tracks'
// own jumps (nitro off a ramp, say): a car that leaves a ramp as the track means lands as it flies.
constexpr float kAntiRollAirTime = 2.5f;
ObjectTemplate VehicleTemplate(const VehicleHandling& handling, bool antiRoll) {
    CarDesign design = handling.design;
    design.color = handling.color;
    if (!design.engineSound) design.engineSound = SceneSounds::Clip("engine_loop");
    return ObjectTemplate(design.name, [design, handling, antiRoll] {
        GameObject& car = CarBuilder::Build(design);
        if (antiRoll) car.AddComponent<EnforcedAntiRoll>()->airTimeRequiredForActivation = kAntiRollAirTime;
        if (auto* vc = car.GetComponent<VehicleController>()) handling.ApplyTo(*vc);
        GameObject& flame = GameObject::Create("NitroFlame", &car.transform());
        flame.transform().SetLocalPosition({0, design.bodyClearance + 0.3f, -design.bodySize.z / 2});
        car.AddComponent<AngleAdjuster>();
        car.AddComponent<LightManager>();
        GameplayLook::NitroFlame(flame);
        auto* vm = car.AddComponent<VehicleManager>();
        vm->vehicleType = VehicleType::Player;
        vm->nitroEffect = &flame;
        car.AddComponent<StuntTracker>();
        return &car;
    });
}

// The per-vehicle on-screen controls: pedals, hand brake and nitro on the right; on the left the
// steering arrows or the wheel, as the settings choose.
Ref<GameObject> PlayerControls(int n, Transform* canvas, Vorn_GameController* gc) {
    using namespace SceneUi;
    GameObject& root = Rect("playerControls" + std::to_string(n + 1), canvas);
    auto* mc = root.AddComponent<MobileControls>();
    auto button = [&](const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 at, float size,
                      glm::vec4 color, const std::string& icon) {
        GameObject& g = Anchor(Rect(name, parent, {size, size}, at), anchor);
        auto* face = g.AddComponent<Image>();
        face->color = color;
        face->sprite = Shape("circle");
        Icon(name + "Icon", &g.transform(), icon, {1, 1, 1, 0.92f}, {size * 0.5f, size * 0.5f});
        return g.AddComponent<TouchButton>();
    };
    const glm::vec4 pad{0.02f, 0.04f, 0.1f, 0.45f};
    GameObject& layout = Rect("touchButtonsLayout", &root.transform());
    mc->touchButtonsLayout = &layout;
    mc->leftButton = button("leftButton", &layout.transform(), {0, 0}, {95, 95}, 130, pad, "arrow-left");
    mc->rightButton = button("rightButton", &layout.transform(), {0, 0}, {250, 95}, 130, pad, "arrow-right");
    GameObject& wheelLayout = Rect("steeringWheelLayout", &root.transform());
    mc->steeringWheelLayout = &wheelLayout;
    GameObject& wheel = Anchor(Rect("steeringWheel", &wheelLayout.transform(), {230, 230}, {160, 150}), {0, 0});
    auto* rim = wheel.AddComponent<Image>();
    rim->color = {0.05f, 0.06f, 0.1f, 0.6f};
    rim->sprite = Shape("circle");
    Icon("steeringWheelRim", &wheel.transform(), "ring", {1, 1, 1, 0.9f}, {210, 210});
    Icon("steeringWheelSpoke", &wheel.transform(), "rect", {1, 1, 1, 0.85f}, {190, 18});
    Icon("steeringWheelHub", &wheel.transform(), "circle", kOrange, {60, 60});
    Icon("steeringWheelMark", &wheel.transform(), "rect", kOrange, {14, 30}, {0, 92});
    mc->steeringWheel = wheel.AddComponent<SteeringWheelControl>();
    wheelLayout.SetActive(false);
    mc->brakeButton = button("brakeButton", &root.transform(), {1, 0}, {-250, 95}, 130, pad, "arrow-down");
    mc->throttleButton =
        button("throttleButton", &root.transform(), {1, 0}, {-95, 95}, 130, {0.12f, 0.5f, 0.2f, 0.6f}, "arrow-up");
    mc->handbrakeButton = button("handbrakeButton", &root.transform(), {1, 0}, {-250, 245}, 110, pad, "handbrake");
    TouchButton* nitro =
        button("NitroDown", &root.transform(), {1, 0}, {-95, 245}, 120, {0.12f, 0.45f, 1, 0.8f}, "bolt");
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

// ---- the scene's phases, in the order they build -------------------------------------------

// The sun, which casts the shadows.
Light& Sunlight() {
    GameObject& sun = GameObject::Create("directionalLight");
    sun.transform().SetEulerAngles({50, -30, 0});
    auto* light = sun.AddComponent<Light>();
    light->shadows = true;
    return *light;
}

// The level session's controller, with the designer values every mode shares.
Vorn_GameController& Controller(int mode, Light& sun) {
    GameObject& go = GameObject::Create("Vorn_GameController");
    auto* gc = go.AddComponent<Vorn_GameController>();
    go.AddComponent<DrivingPointer>()->controller = gc;
    gc->directionalLight = &sun;
    gc->PreviousScene = Scenes::MyLevelSelection;
    gc->GameWinDelay = 2;
    gc->GameLooseDelay = 2;
    gc->SequenceID = mode == 3 ? PlaceholderName::OnComplete : PlaceholderName::Gameplay;
    gc->selectedSkies = GameplayLook::Skies();
    return *gc;
}

// The world and its tracks: the mode's levels from content/levels/ (designer values, the start of
// each track, and in the impossible and race modes the level template), with a spawn point each.
void LevelsAndSpawnPoints(int mode, Vorn_GameController& gc) {
    ModeProps levels;
    GameObject& spawns = GameObject::Create("spawnPoints");
    // Special levels belong to the list once bought, so that "next" never walks into one for free.
    std::vector<LevelEntry> entries = LevelCatalogue::Entries(mode);
    int specials = 0;
    const int bought = SaveData::instance ? SaveData::Instance().EventsUnlocked : 0;
    std::erase_if(entries, [&](const LevelEntry& e) { return e.special && ++specials > bought; });
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        Gameplay_Level_Props l = entries[static_cast<std::size_t>(i)].props;
        GameObject& spawn = GameObject::Create("spawnPoint_" + std::to_string(i + 1), &spawns.transform());
        std::vector<std::string> problems;
        if (auto layout = LevelCatalogue::Layout(mode, entries[static_cast<std::size_t>(i)], problems))
            spawn.transform().SetPositionAndRotation(
                LevelLoader::SpawnPosition(*layout),
                glm::angleAxis(glm::radians(LevelLoader::SpawnHeading(*layout)), glm::vec3(0, 1, 0)));
        for (const auto& p : problems) Log::error("content: " + p);
        l.spawnPoint = &spawn.transform();
        if (mode == 2 || mode == 3) l.gameLevel = LevelCatalogue::Template(mode, i);
        levels.gameplay_Level_Props.push_back(l);
    }
    if (levels.gameplay_Level_Props.empty())
        levels.gameplay_Level_Props.emplace_back();  // the controller logs the missing level
    gc.modeProps.push_back(levels);
}

// The session's sound effects and the result music, under one object.
Transform& Sounds(Vorn_GameController& gc) {
    GameObject& sounds = GameObject::Create("GamePlay_Sounds");
    GamePlay_Sounds& s = gc.soundProps;
    s.winSFX = Sound("winSFX", &sounds.transform());
    s.loseSFX = Sound("loseSFX", &sounds.transform());
    s.countDownSFX = Sound("countDownSFX", &sounds.transform());
    s.nitroSFX = Sound("nitroSFX", &sounds.transform(), true);
    s.nitroStartSFX = Sound("nitroStartSFX", &sounds.transform());
    s.nitroPickSFX = Sound("nitroPickSFX", &sounds.transform());
    s.checkPointSFX = Sound("checkPointSFX", &sounds.transform());
    s.cheerUpSFX = Sound("cheerUpSFX", &sounds.transform());
    s.crashSFX = Sound("crashSFX", &sounds.transform());
    s.reviveSFX = Sound("reviveSFX", &sounds.transform());
    s.coinSFX = Sound("coinSFX", &sounds.transform());
    s.fanfareSFX = Sound("fanfareSFX", &sounds.transform());
    s.resultMusic = Sound("resultMusic", &sounds.transform(), true);
    s.resultMusic->group = AudioGroup::Music;
    s.resultMusic->volume = SceneSounds::kMusicVolume;
    s.clickSFX = Sound("clickSFX", &sounds.transform());
    s.clickSFX->group = AudioGroup::UI;
    s.clickSFX->ignoreListenerPause = true;  // the pause panel's buttons are heard while paused
    // The level clock ticks softly: it sits under the engine and the music.
    s.countDownSFX->volume = 0.6f;
    return sounds.transform();
}

// The player car's nitro boost.
void BoostEffect(Vorn_GameController& gc) {
    GameObject& boost = GameObject::Create("boostEffect");
    gc.boostEffect = boost.AddComponent<ParticleSystem>();
}

struct Screen {
    Transform* canvas;  // the whole canvas
    Transform* layout;  // the part clear of the banner's strip
    ChaseCamera& chase;
};

// The canvas with the chase camera's drag area and the blur overlay under everything else, and
// the layout the controls, the HUD and the panels keep to, clear of the banner's strip (the
// result panels, made on the whole canvas, keep clear of the second banner's box as well).
Screen CanvasAndCamera(Vorn_GameController& gc) {
    GameObject& canvas = Rect("GameplayCanvas", nullptr);
    Transform* c = &canvas.transform();
    ChaseCamera& chase = GameplayCameras::ChaseRig(c);  // first: the drag area lies under every control
    auto* blur = SceneUi::Picture("blurImage", c, {1, 1, 1, 0});
    blur->material = std::make_shared<Material>("SpeedBlur", "UI/RadialBlur");
    gc.blurImage = blur;
    Transform* layout = AdSafeLayout(c, "gameplaySafeArea");
    // The HUD's corners hold together down to three quarters of the reference screen: a larger UI
    // scale grows it up to that, then it keeps to the screen.
    if (auto* fit = layout->gameObject().GetComponent<AdSafeAreaFit>()) fit->minimumSize = {960, 540};
    return {c, layout, chase};
}

// The player's cars, one template and one set of on-screen controls per vehicle of content/.
void PlayerCars(int mode, Vorn_GameController& gc, Transform* layout) {
    std::vector<VehicleHandling> vehicles = VehicleHandling::FromContentFile();
    for (int n = 0; n < static_cast<int>(vehicles.size()); ++n) {
        Gameplay_PlayerProps p;
        p.player = VehicleTemplate(vehicles[static_cast<std::size_t>(n)], mode == 1 || mode == 2);
        p.playerControls = PlayerControls(n, layout, &gc);
        gc.playerProps.push_back(p);
    }
}

// The HUD: the strip along the top (level, clock, coins, chances), the driving read-outs below it,
// the race's position, the split, the voice-over caption, the stunt board and the pause button.
StuntBoard& Hud(Vorn_GameController& gc, Transform* c, Transform& sounds) {
    using namespace SceneUi;
    Ref<Vorn_GameController> self(&gc);
    Gameplay_UI& ui = gc.gameplay_UI;
    GameObject& bar = Rect("hudBar", c, {0, 80}, {0, -40});
    if (auto* r = bar.GetComponent<RectTransform>()) {
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
    }
    bar.AddComponent<Image>()->color = {0.02f, 0.04f, 0.1f, 0.45f};
    bar.GetComponent<Image>()->raycastTarget = false;
    Anchor(Icon("levelBack", c, "pill", {0.98f, 0.55f, 0.12f, 0.95f}, {190, 54}, {120, -40}), {0, 1});
    Anchor(Label("levelCaption", c, "LEVEL", 22, {100, 40}, {80, -40}), {0, 1})->bold = true;
    ui.gameLevel = Anchor(Title("gameLevel", c, "1", 34, {80, 50}, {165, -40}, glm::vec4(1)), {0, 1});
    ui.levelTime = Anchor(Title("levelTime", c, "00 : 00", 34, {200, 50}, {20, -40}, glm::vec4(1)), {0.5f, 1});
    Icon("timeIcon", &ui.levelTime->transform(), "clock", glm::vec4(1), {36, 36}, {-105, 0});  // goes with the clock
    Anchor(Icon("coinBack", c, "pill", {0.02f, 0.04f, 0.1f, 0.55f}, {200, 54}, {-225, -40}), {1, 1});
    Anchor(Icon("coinIcon", c, "coin", kGold, {38, 38}, {-295, -40}), {1, 1});
    ui.totalCoins = Anchor(Title("totalCoins", c, "0", 32, {140, 50}, {-210, -40}, glm::vec4(1)), {1, 1});
    // The driving read-outs below the strip, clear of the on-screen controls at the bottom corners
    // and of the banner along the bottom edge.
    auto* hud = GameObject::Create("LevelHud").AddComponent<LevelHud>();
    hud->controller = self;
    Anchor(Icon("chancesBack", c, "pill", {0.02f, 0.04f, 0.1f, 0.55f}, {130, 54}, {300, -40}), {0, 1});
    Anchor(Icon("chancesIcon", c, "car", kGold, {44, 30}, {268, -40}), {0, 1});
    hud->chancesLeft = Anchor(Title("chancesLeft", c, "0", 32, {60, 50}, {320, -40}, glm::vec4(1)), {0, 1});
    hud->elapsedTime = Anchor(Title("elapsedTime", c, "00 : 00", 34, {200, 50}, {20, -40}, glm::vec4(1)), {0.5f, 1});
    Icon("elapsedIcon", &hud->elapsedTime->transform(), "flag", glm::vec4(1), {32, 32}, {-105, 0});
    hud->elapsedTime->gameObject().SetActive(false);
    // Under the stunt score, which has the corner just below the strip.
    Anchor(Icon("speedBack", c, "pill", {0.02f, 0.04f, 0.1f, 0.55f}, {170, 96}, {110, -185}), {0, 1});
    hud->speedText = Anchor(Title("speedText", c, "0", 50, {160, 60}, {110, -173}, glm::vec4(1)), {0, 1});
    Anchor(Label("speedUnit", c, "KM/H", 18, {160, 24}, {110, -215}), {0, 1})->color = kDim;
    GameObject& progress = Anchor(Rect("progressGroup", c, {520, 56}, {0, -110}), {0.5f, 1});
    hud->progressGroup = &progress;
    Icon("progressPanel", &progress.transform(), "pill", {0.02f, 0.04f, 0.1f, 0.55f}, {520, 56});
    hud->progressFill = Bar("progressFill", &progress.transform(), {380, 12}, {0, 12}, kOrange, "progressBack");
    Icon("progressFlag", &progress.transform(), "flag", glm::vec4(1), {26, 26}, {215, 12});
    Label("checkpointsCaption", &progress.transform(), "CHECKPOINTS", 18, {200, 24}, {-40, -14})->color = kDim;
    hud->checkpointsText = Label("checkpointsText", &progress.transform(), "0 / 0", 20, {100, 24}, {70, -14});
    GameObject& race = Anchor(Rect("raceGroup", c, {250, 124}, {-150, -150}), {1, 1});
    hud->raceGroup = &race;
    Icon("raceBack", &race.transform(), "pill", {0.02f, 0.04f, 0.1f, 0.55f}, {250, 124});
    hud->positionText = Title("positionText", &race.transform(), "1st of 1", 38, {240, 50}, {0, 28}, kGold);
    hud->gapAheadText = Label("gapAheadText", &race.transform(), "", 22, {240, 28}, {0, -12});
    hud->gapBehindText = Label("gapBehindText", &race.transform(), "", 22, {240, 28}, {0, -40});
    race.SetActive(false);
    // The split against the best run, under the progress bar.
    ui.splitText = Anchor(Title("splitText", c, "", 30, {240, 44}, {0, -165}, glm::vec4(1)), {0.5f, 1});
    // The caption under the split (a checkpoint shows both), kept at its distance from the top like
    // the split, so no window shape or UI scale brings the two together.
    ui.voiceOverText = Anchor(Title("voiceOverText", c, "", 52, {900, 66}, {0, -223}), {0.5f, 1});
    // The caption's own voice: whoever shows a caption hands its clip to this source.
    auto* voice = ui.voiceOverText->gameObject().AddComponent<AudioSource>();
    voice->playOnAwake = false;
    voice->group = AudioGroup::Voice;
    // The caption stays up for two seconds of real time, then clears.
    ui.voiceOverText->gameObject().AddComponent<Animator>()->states = {"Idle", "ShowVoiceOverText"};
    ui.voiceOverText->gameObject().AddComponent<CaptionTimer>();
    StuntBoard& stunts = StuntObjects::Board(c, &sounds);
    gc.stuntBoard = &stunts;
    ui.pauseBtn = &Anchor(Styled(BoundButton("pauseBtn", c, "",
                                             [self] {
                                                 if (self) self->PauseGame();
                                             },
                                             {64, 64}, {-60, -40}),
                                 kOrange),
                          {1, 1})
                       ->gameObject();
    Icon("pauseBtnIcon", &ui.pauseBtn->transform(), "pause", glm::vec4(1), {34, 34});
    // The keys or buttons that matter beyond the pedals, as the player bound them: bright on a dark
    // strip of their own, since the road under them may be any colour. Line and strip keep under
    // the on-screen controls' bottom edge (30 up from the bottom), which a large UI scale spreads
    // over the line's width.
    Anchor(Icon("hudHintsBack", c, "pill", {0.02f, 0.04f, 0.1f, 0.7f}, {620, 24}, {0, 15}), {0.5f, 0});
    Text* hudHints = Anchor(Label("hudHints", c, "", 16, {620, 24}, {0, 15}), {0.5f, 0});
    hudHints->color = {0.93f, 0.95f, 1.0f, 1};
    hudHints->gameObject().AddComponent<ControlHint>()->pattern =
        "{nitro} NITRO  \u00B7  {handbrake} HAND BRAKE  \u00B7  {pause} PAUSE";
    return stunts;
}

// What the panels are made of: pop-ups that dim the whole screen and take the keyboard and
// controller focus while shown, the cards their content sits on, and buttons bound to the
// controller's operations that click as they are pressed, before the operation (which may leave
// the scene).
struct PanelKit {
    Ref<Vorn_GameController> self;
    Ref<AudioSource> click;
    Transform* layout;
    std::vector<Ref<GameObject>> focusPanels;  // where keyboard and controller focus may go

    std::function<void()> Bind(void (Vorn_GameController::*op)()) const {
        return [self = self, click = click, op] {
            if (click) click->Play();
            if (self) (self.get()->*op)();
        };
    }
    Ref<GameObject> Popup(const std::string& name) {
        Ref<GameObject> p = HiddenPanel(name, layout);
        focusPanels.push_back(p);
        // Its dimming reaches past the layout's edges (the layout is scaled clear of the banner
        // strip): the whole screen behind a pop-up is dimmed and takes no presses.
        if (auto* r = p->GetComponent<RectTransform>()) r->sizeDelta = {4000, 4000};
        return p;
    }
    // The card a panel's content sits on, drawn first.
    static Transform* Card(const Ref<GameObject>& p, glm::vec2 size, glm::vec2 at = {0, 0}) {
        SceneUi::Panel(p->name + "Card", &p->transform(), size, at);
        return &p->transform();
    }
};

void PausePanel(PanelKit& kit, Gameplay_UI& ui) {
    using namespace SceneUi;
    ui.pausePanel = kit.Popup("pausePanel");
    Transform* pp = PanelKit::Card(ui.pausePanel, {480, 480});
    Icon("pauseIcon", pp, "pause", kGold, {56, 56}, {0, 170});
    Title("pauseTitle", pp, "PAUSED", 52, {400, 70}, {0, 110});
    Styled(BoundButton("ResumeGame", pp, "RESUME", kit.Bind(&Vorn_GameController::ResumeGame), {300, 70}, {0, 15}),
           kGreen, "play");
    Styled(BoundButton("RetryLevel", pp, "RETRY", kit.Bind(&Vorn_GameController::RetryLevel), {300, 70}, {0, -70}),
           kOrange, "retry");
    Styled(BoundButton("MainMenu", pp, "MENU", kit.Bind(&Vorn_GameController::MainMenu), {300, 70}, {0, -155}), kBlue,
           "home");
    Text* pauseHints = Label("pauseHints", pp, "", 18, {440, 30}, {0, -212});
    pauseHints->color = kDim;
    pauseHints->gameObject().AddComponent<ControlHint>()->pattern = "{pause} RESUMES  \u00B7  {restart} RESTARTS";
}

// The selected level's instruction. The intro hands the car over (StartPlaying); the panel stays
// for levels with instructions.
void InstructionPanel(PanelKit& kit, Vorn_GameController& gc) {
    using namespace SceneUi;
    Gameplay_UI& ui = gc.gameplay_UI;
    const ModeProps& levels = gc.modeProps.back();
    ui.instructionPanel = kit.Popup("instructionPanel");
    Transform* ip = PanelKit::Card(ui.instructionPanel, {760, 320});
    Icon("instructionIcon", ip, "flag", glm::vec4(1), {64, 64}, {0, 100});
    ui.startInstruction = Title(
        "startInstruction", ip,
        levels
            .gameplay_Level_Props[static_cast<std::size_t>(std::clamp(
                GameManager::Instance().selectedLevel, 0, static_cast<int>(levels.gameplay_Level_Props.size()) - 1))]
            .levelInstruction,
        40, {700, 70}, {0, 25}, glm::vec4(1));
}

// The fields of a result panel that its controller fills in.
struct ResultFields {
    std::string coinsName, totalName;
    Ref<Text>& coins;
    Ref<Text>& total;
    std::string stuntsName;
    Ref<Text>& stuntTally;
    std::string splitsName;
    Ref<Text>& splits;
};

// A result panel on the whole canvas, its content clear of the second banner's box; next: it
// offers the next level. content, when given, receives the transform the content sits in.
Ref<GameObject> ResultPanel(const PanelKit& kit, Transform* canvas, const std::string& name, const std::string& title,
                            const ResultFields& f, bool next, bool won, Transform** content = nullptr) {
    using namespace SceneUi;
    Ref<GameObject> p = HiddenPanel(name, canvas);
    Transform* t = AdBoxSafeContent(&p->transform(), name, {760, 660});  // the card and a margin
    if (content) *content = t;
    Panel(name + "Card", t, {700, 600});
    Icon(name + "Icon", t, won ? "trophy" : "close", won ? kGold : kRed, {90, 90}, {0, 200});
    Title(name + "Title", t, title, 54, {660, 76}, {0, 125}, won ? kGold : kRed);
    Label(name + "CoinsCaption", t, "COINS EARNED", 20, {400, 30}, {0, 70})->color = kDim;
    Icon(name + "CoinIcon", t, "coin", kGold, {46, 46}, {-70, 28});
    f.coins = Title(f.coinsName, t, "0", 44, {200, 60}, {30, 28}, glm::vec4(1));
    // The balance after this play, named and with the coin as every other screen shows coins, so it
    // does not read as a second score.
    Text* balance = Label(name + "BalanceCaption", t, "BALANCE", 20, {160, 40}, {-110, -22});
    balance->alignment = TextAlignment::MiddleRight;
    balance->color = kDim;
    Icon(name + "BalanceIcon", t, "coin", kGold, {30, 30}, {-10, -22});
    f.total = Label(f.totalName, t, "0", 26, {200, 40}, {112, -22});
    f.total->alignment = TextAlignment::MiddleLeft;
    f.stuntTally = Label(f.stuntsName, t, "", 22, {600, 34}, {0, -58});
    f.stuntTally->color = kGold;
    f.splits = Label(f.splitsName, t, "", 18, {660, 28}, {0, -92});
    f.splits->color = kDim;
    // The buttons below the splits row, clear of it.
    if (next)
        Styled(BoundButton("NextLevel", t, "NEXT", kit.Bind(&Vorn_GameController::NextLevel), {320, 76}, {0, -152}),
               kGreen, "play");
    float y = next ? -240.0f : -175.0f;
    Styled(BoundButton("RetryLevel", t, "RETRY", kit.Bind(&Vorn_GameController::RetryLevel), {240, 66}, {-130, y}),
           kOrange, "retry");
    Styled(BoundButton("MainMenu", t, "MENU", kit.Bind(&Vorn_GameController::MainMenu), {240, 66}, {130, y}), kBlue,
           "home");
    // Top left of the card; the medal line takes the rest of that row.
    Styled(BoundButton("WatchReplay", t, "WATCH REPLAY", kit.Bind(&Vorn_GameController::WatchReplay), {210, 48},
                       {-235, 250}),
           kBlue, "play");
    return p;
}

// Level complete, all levels done and level failed; returns where the complete panel's content sits.
Transform* ResultPanels(const PanelKit& kit, Transform* canvas, Gameplay_UI& ui, StuntBoard& stunts) {
    Transform* completeContent = nullptr;
    ui.levelCompletePanel =
        ResultPanel(kit, canvas, "levelCompletePanel", "LEVEL COMPLETE",
                    {"levelCompleteCoins", "levelCompleteTotal", ui.levelCompleteCoins, ui.levelCompleteTotal,
                     "levelCompleteStunts", stunts.levelCompleteStunts, "levelCompleteSplits", ui.levelCompleteSplits},
                    true, true, &completeContent);
    ui.gameCompletePanel =
        ResultPanel(kit, canvas, "gameCompletePanel", "ALL LEVELS DONE",
                    {"gameCompleteCoins", "gameCompleteTotal", ui.gameCompleteCoins, ui.gameCompleteTotal,
                     "gameCompleteStunts", stunts.gameCompleteStunts, "gameCompleteSplits", ui.gameCompleteSplits},
                    false, true);
    ui.levelFailPanel =
        ResultPanel(kit, canvas, "levelFailPanel", "LEVEL FAILED",
                    {"levelFailedCoins", "levelFailTotal", ui.levelFailedCoins, ui.levelFailTotal, "levelFailedStunts",
                     stunts.levelFailedStunts, "levelFailedSplits", ui.levelFailedSplits},
                    false, false);
    return completeContent;
}

// The level's medals: the line and badge across the top of each result card.
void MedalRows(int mode, Vorn_GameController& gc) {
    Gameplay_UI& ui = gc.gameplay_UI;
    MedalBoard& medals = MedalObjects::Board(mode, GameManager::Instance().selectedLevel);
    gc.medalBoard = &medals;
    for (auto [resultPanel, field, line, badge] :
         {std::tuple{&ui.levelCompletePanel, "levelCompleteMedal", &medals.levelCompleteMedal,
                     &medals.levelCompleteMedalIcon},
          {&ui.gameCompletePanel, "gameCompleteMedal", &medals.gameCompleteMedal, &medals.gameCompleteMedalIcon},
          {&ui.levelFailPanel, "levelFailedMedal", &medals.levelFailedMedal, &medals.levelFailedMedalIcon}}) {
        if (!*resultPanel) continue;
        const std::string& name = (*resultPanel)->name;
        MedalObjects::ResultRow((*resultPanel)->transform().Find(name + "Area/" + name + "Content"), field, *line,
                                *badge);
    }
}

// The offer wall, whose first offer (Offer_0), on the complete panel, doubles the level's coins
// for a video.
Vorn_OfferWall& OfferWallWithDoubleCoins(Transform* completeContent) {
    Vorn_OfferWall& offerWall = OfferWallObjects::CreateWall();
    SceneUi::Styled(
        &OfferWallObjects::AddOffer(offerWall, RewardType::coinsBoost, completeContent, "DOUBLE", {200, 60}, {235, 28}),
        SceneUi::kGreen, "video");
    return offerWall;
}

void EnvironmentUnlockPanel(PanelKit& kit, Gameplay_UI& ui) {
    using namespace SceneUi;
    ui.EnvironmentUnlockPanel = kit.Popup("EnvironmentUnlockPanel");
    Transform* ep = PanelKit::Card(ui.EnvironmentUnlockPanel, {860, 340});
    Icon("environmentIcon", ep, "star", kGold, {80, 80}, {0, 100});
    Title("environmentText", ep, "NEW ENVIRONMENT UNLOCKED", 44, {820, 70}, {0, 20});
    Styled(BoundButton("EnvironmentUnlockOK", ep, "OK", kit.Bind(&Vorn_GameController::EnvironmentUnlockOK), {240, 70},
                       {0, -95}),
           kGreen, "check");
}

// A video revives the player (the offer wall's Offer_1), or the run ends.
void RevivePanel(PanelKit& kit, Gameplay_UI& ui, Vorn_OfferWall& offerWall) {
    using namespace SceneUi;
    ui.revivePanel = kit.Popup("revivePanel");
    Transform* rp = PanelKit::Card(ui.revivePanel, {860, 360});
    Icon("reviveIcon", rp, "video", kGreen, {96, 80}, {0, 105});
    Title("reviveText", rp, "WATCH A VIDEO TO CONTINUE?", 40, {820, 70}, {0, 25}, glm::vec4(1));
    Styled(&OfferWallObjects::AddOffer(offerWall, RewardType::revivePlayer, rp, "REVIVE", {280, 72}, {-160, -95}),
           kGreen, "video");
    Styled(BoundButton("ShowFinalPanels", rp, "NO THANKS", kit.Bind(&Vorn_GameController::ShowFinalPanels), {280, 72},
                       {160, -95}),
           kGrey);
}

void ChancePanel(PanelKit& kit, Gameplay_UI& ui) {
    using namespace SceneUi;
    ui.chancePanel = kit.Popup("chancePanel");
    // Below the middle: a stunt lost in the fall is told above it at the same moment.
    Icon("chanceIcon", &ui.chancePanel->transform(), "retry", kGold, {90, 90}, {0, -125});
    Title("chanceText", &ui.chancePanel->transform(), "GET READY...", 64, {800, 90}, {0, -215});
}

// The rewarded interstitial's countdown to doubled coins, and the pop-up after it paid.
void RewardedAdPanels(PanelKit& kit, Vorn_GameController& gc) {
    using namespace SceneUi;
    gc.CountdownForRewardedInterAd = kit.Popup("CountdownForRewardedInterAd");
    Transform* cp = PanelKit::Card(gc.CountdownForRewardedInterAd, {760, 440});
    Title("doubleRewardText", cp, "DOUBLE YOUR COINS IN", 40, {720, 64}, {0, 150});
    Icon("CountdownRing", cp, "ring", kOrange, {150, 150}, {0, 30});
    gc.CountdownText = Title("CountdownText", cp, "03", 64, {150, 90}, {0, 30}, glm::vec4(1));
    Styled(BoundButton("SkipDoubleReward", cp, "NO THANKS", kit.Bind(&Vorn_GameController::SkipDoubleReward), {280, 70},
                       {0, -140}),
           kGrey);
    gc.rewardedInterSuccessPopUp = kit.Popup("rewardedInterSuccessPopUp");
    Transform* sp = PanelKit::Card(gc.rewardedInterSuccessPopUp, {720, 360});
    Icon("successIcon", sp, "coin", kGold, {100, 100}, {0, 100});
    Title("successText", sp, "COINS DOUBLED!", 54, {680, 80}, {0, 10});
    Styled(BoundButton("CloseSuccessPanel", sp, "OK", kit.Bind(&Vorn_GameController::CloseSuccessPanel), {240, 70},
                       {0, -105}),
           kGreen, "check");
}

// The keys of the level session, and the focus kept inside whichever pop-up is shown.
void Keys(Vorn_GameController& gc, std::vector<Ref<GameObject>> focusPanels) {
    GameObject& keys = GameObject::Create("GameplayKeys");
    keys.AddComponent<GameplayKeys>()->controller = &gc;
    keys.AddComponent<ModalFocusOnly>()->panels = std::move(focusPanels);
}

}  // namespace

void Build(int mode) {
    Light& sun = Sunlight();
    Vorn_GameController& gc = Controller(mode, sun);
    LevelsAndSpawnPoints(mode, gc);
    Transform& sounds = Sounds(gc);
    BoostEffect(gc);
    Screen screen = CanvasAndCamera(gc);
    PlayerCars(mode, gc, screen.layout);
    StuntBoard& stunts = Hud(gc, screen.layout, sounds);

    // The first play of the first level teaches the controls (under the panels, over the road).
    GameTutorial* tutorial = nullptr;
    if (TutorialObjects::ShouldShow(mode, GameManager::Instance().selectedLevel))
        tutorial = &TutorialObjects::Create(screen.layout);
    Gameplay_UI& ui = gc.gameplay_UI;
    PanelKit kit{&gc, gc.soundProps.clickSFX, screen.layout, {}};
    PausePanel(kit, ui);
    InstructionPanel(kit, gc);
    Transform* completeContent = ResultPanels(kit, screen.canvas, ui, stunts);
    MedalRows(mode, gc);
    Vorn_OfferWall& offerWall = OfferWallWithDoubleCoins(completeContent);
    EnvironmentUnlockPanel(kit, ui);
    RevivePanel(kit, ui, offerWall);
    ChancePanel(kit, ui);
    RewardedAdPanels(kit, gc);
    auto loading = SceneUi::LoadingPanel(screen.canvas, "loadingBarFill");
    ui.loadingPanel = loading.panel;
    ui.loadingBarFill = loading.bar;

    Keys(gc, std::move(kit.focusPanels));
    // The intro's camera sequence, and the look of the level's sky and light on the view.
    IntroCue& intro = GameplayCameras::Intro(gc, screen.chase, screen.layout, &sounds);
    // The lesson shares the middle of the screen with the messages that come and go there, and
    // steps aside while any of them is up; it has nothing to teach over a pause or a result.
    if (tutorial) TutorialObjects::AfterHandOver(*tutorial, &intro);
    if (tutorial)
        TutorialObjects::GiveWay(*tutorial,
                                 {ui.voiceOverText ? &ui.voiceOverText->gameObject() : nullptr, stunts.stuntPopup.get(),
                                  intro.countText ? &intro.countText->gameObject() : nullptr, ui.chancePanel.get(),
                                  ui.revivePanel.get(), ui.pausePanel.get(), ui.levelCompletePanel.get(),
                                  ui.gameCompletePanel.get(), ui.levelFailPanel.get(), ui.EnvironmentUnlockPanel.get(),
                                  gc.CountdownForRewardedInterAd.get(), gc.rewardedInterSuccessPopUp.get()});
    if (Camera* view = screen.chase.GetComponentInChildren<Camera>(true)) GameplayLook::Dress(gc, view->gameObject());
}

// Captures the mode by value, so the returned function can be kept and called later. Each call
// builds the scene afresh.
SceneBuilder Builder(int mode) {
    return [mode] { Build(mode); };
}

}  // namespace vorn::GameplayScenes
