/*
 * Builds the main menu as a tree of UI objects and wires its buttons to one Vorn_MainMenu
 * component. Widgets that component works on are handed over through its menu_UI and settingsProps
 * fields, while panels it is not given, such as settings and graphics, are shown and hidden by the
 * lambdas here. Creation order matters throughout: later siblings lie over earlier ones, and a
 * handler that needs a panel is attached after that panel exists. The daily reward card has its
 * own DailyRewardWindow, fed from JSON content. Last comes the back-key handler, which closes
 * whatever is open, or else asks to leave.
 */
#include "game/scenes/MainMenuScene.h"

#include "engine/Engine.h"
#include "game/gameplay/GameplayKeys.h"
#include "game/gameplay/ReplayGhost.h"
#include "game/presentation/ControlHint.h"
#include "game/presentation/FrameRateSetting.h"
#include "game/scenes/AdsObjects.h"
#include "game/scenes/Content.h"
#include "game/scenes/ControlsObjects.h"
#include "game/scenes/OfferWallObjects.h"
#include "game/scenes/PlayerSelectionScene.h"
#include "game/scenes/PromotionObjects.h"
#include "game/scenes/SceneSounds.h"
#include "game/scenes/SceneUi.h"
#include "game/screens/CoinLabel.h"
#include "game/screens/DailyRewardWindow.h"
#include "game/screens/GraphicsPage.h"
#include "game/screens/MenuBackKey.h"
#include "game/screens/Vorn_OfferWall.h"
#include "game/screens/Vorn_MainMenu.h"

namespace vorn {

namespace {
using SceneUi::BoundButton;
using SceneUi::Label;
using SceneUi::Picture;

// Returns null in two cases: the file cannot be read as JSON, or its content is rejected by
// FromJson. The second case is logged here with the parser's reason. The caller stores the result
// as it is, so a null calendar is a normal state for the reward window.
std::unique_ptr<DailyRewardCalendar> LoadCalendar() {
    constexpr const char* kFile = "daily_rewards.json";
    auto json = Content::ReadJson(kFile);
    if (!json) return nullptr;
    std::string error;
    auto rewards = DailyRewardCalendar::FromJson(*json, &error);
    if (!rewards) {
        Engine::Current().log.Error(std::string(kFile) + ": " + error + "; the daily reward is off");
        return nullptr;
    }
    // The parsed calendar is moved to the heap because the window takes it over as a unique_ptr
    // that can also be null.
    return std::make_unique<DailyRewardCalendar>(std::move(*rewards));
}
}  // namespace

// Button handlers below capture the raw menu pointer, so the Vorn_MainMenu object has to live at
// least as long as the buttons. It sits on its own GameObject and not under the canvas, so
// destroying one does not take the other along.
void BuildMainMenuScene() {
    using namespace SceneUi;
    GameObject& canvas = SceneUi::Rect("MainMenuCanvas", nullptr);
    canvas.AddComponent<Image>()->color = {0.1f, 0.16f, 0.3f, 1};
    auto* menu = GameObject::Create("Vorn_MainMenu").AddComponent<Vorn_MainMenu>();
    Transform* root = &canvas.transform();
    // The backdrop is made before root is replaced below, so it hangs on the canvas itself and
    // also fills the strip that the other widgets avoid.
    Backdrop("menuBackdrop", root, {0.16f, 0.3f, 0.55f, 1});
    // Everything else keeps clear of the banner's strip.
    root = AdSafeLayout(root, "menuSafeArea", true);
    MainMenu_UI& ui = menu->menu_UI;
    Settings_Props& sp = menu->settingsProps;
    menu->NextScene = Scenes::MyPlayerSelection;
    // The position in this list is the index passed to SelectAvatar, and entry 0 is the picture
    // shown until another is set. The list has to be filled before the profile corner and the
    // avatar row are built, as both read from it.
    for (const char* shape : {"person", "car", "star", "bolt"}) menu->playerAvatars.push_back(SceneUi::Shape(shape));
    // One parent for the menu's audio objects; the claim sound of the daily reward card is added
    // to it further down.
    Transform* sounds = &GameObject::Create("MenuSounds").transform();
    menu->defaultBtn_SFX = SceneSounds::Ui("defaultBtn_SFX", sounds, "click");
    menu->playBtn_SFX = SceneSounds::Ui("playBtn_SFX", sounds, "next");
    menu->bgMusic = SceneSounds::Music("bgMusic", sounds, "music_menu");

    // Menu panel: the title in the middle, the profile corner top left, coins top right, the
    // offer and reset on the left, the daily reward card on the right, the rest along the bottom.
    GameObject& menuPanel = SceneUi::Rect("menuPanel", root);
    ui.menuPanel = &menuPanel;
    Transform* m = &menuPanel.transform();
    Text* title = Title("gameTitle", m, "VORN STUNTS", 84, {900, 110}, {0, 194});  // clear of RESET
    Text* subtitle = Label("gameSubtitle", m, "OFF-ROAD STUNT DRIVING", 24, {700, 40}, {0, 135});
    subtitle->color = kDim;
    PopIns(menuPanel, {&title->gameObject(), &subtitle->gameObject()});
    // Anchor picks the point of the parent that positions count from: {0, 1} is the top left
    // corner, {1, 1} the top right, {0.5, 0} the middle of the bottom edge. With y pointing up,
    // {72, -70} here means 72 right of the corner and 70 below it. Widgets tied to an edge keep
    // their distance from it when the parent changes size.
    Anchor(Icon("profileBack", m, "circle", {1, 1, 1, 0.18f}, {104, 104}, {72, -70}), {0, 1});
    ui.ReplaceableAvatar = Anchor(Picture("ReplaceableAvatar", m, {1, 1, 1, 1}, {76, 76}, {72, -70}), {0, 1});
    ui.ReplaceableAvatar->sprite = menu->playerAvatars[0];
    ui.profileName = Anchor(Label("profileName", m, "Player Name", 26, {260, 40}, {268, -50}), {0, 1});
    ui.profileName->alignment = TextAlignment::MiddleLeft;
    ui.profileName->bold = true;
    Anchor(Styled(BoundButton("ShowProfile", m, "PROFILE", [menu] { menu->ShowProfile(); }, {170, 46}, {223, -98}),
                  kGrey, "person"),
           {0, 1});
    Anchor(Icon("coinBack", m, "pill", {0.02f, 0.04f, 0.1f, 0.6f}, {230, 58}, {-145, -52}), {1, 1});
    Anchor(Icon("coinIcon", m, "coin", kGold, {44, 44}, {-228, -52}), {1, 1});
    ui.totalCoins = Anchor(Title("totalCoins", m, "0", 32, {150, 50}, {-128, -52}, glm::vec4(1)), {1, 1});
    CoinLabel::Follow(ui.totalCoins.get());
    Anchor(Styled(BoundButton("dailyRewards", m, "DAILY", [menu] { menu->dailyRewards(); }, {170, 58}, {-370, -52}),
                  kOrange, "gift"),
           {1, 1});
    Styled(BoundButton("PlayBtn", m, "PLAY", [menu] { menu->PlayBtn(); }, {380, 120}, {0, -20}), kGreen, "play")
        ->focusFirst = true;
    // The handler is empty for now because the settings panel does not exist yet; the real one is
    // added once that panel has been made.
    Anchor(Styled(BoundButton("ShowSettingsPanel", m, "SETTINGS", [] {}, {190, 60}, {-512, 60}), kBlue, "gear"),
           {0.5f, 0});
    Anchor(Styled(BoundButton("ShowHelp", m, "HELP", [menu] { menu->ShowHelp(); }, {190, 60}, {-307, 60}), kBlue),
           {0.5f, 0});
    Anchor(
        Styled(BoundButton("RateUs", m, "RATE US", [menu] { menu->RateUs(); }, {190, 60}, {-102, 60}), kBlue, "star"),
        {0.5f, 0});
    Anchor(
        Styled(BoundButton("MoreFunBtn", m, "MORE GAMES", [menu] { menu->MoreFunBtn(); }, {190, 60}, {102, 60}), kBlue),
        {0.5f, 0});
    Anchor(Styled(BoundButton("PrivacyPolicy", m, "PRIVACY", [menu] { menu->PrivacyPolicy(); }, {190, 60}, {307, 60}),
                  kBlue),
           {0.5f, 0});
    Anchor(
        Styled(BoundButton("ShowExitDialogue", m, "EXIT", [menu] { menu->ShowExitDialogue(); }, {190, 60}, {512, 60}),
               kRed, "power"),
        {0.5f, 0});
    Anchor(
        Styled(BoundButton("ShowResetConfirm", m, "RESET", [menu] { menu->ShowResetConfirm(); }, {170, 50}, {400, -98}),
               kGrey, "retry"),
        {0, 1});

    // Settings panel: opening records the values, CANCEL puts them back. The pages and switches
    // that are not a sound or a pill share one row of equal buttons under the three ON/OFF rows.
    const glm::vec2 kSettingsPage{160, 50};
    // Centres of four slots 170 apart: -255, -85, 85 and 255 for i from 0 to 3. Buttons are 160
    // wide, which leaves gaps of 10 and puts the outer edges at -335 and 335, inside the 720 wide
    // panel. Slot 0 is GRAPHICS, 1 CONTROLS, 2 the frame rate and 3 the ghost, so a fifth page
    // needs a new layout.
    auto settingsPageAt = [](int i) { return glm::vec2{-255.0f + 170.0f * static_cast<float>(i), -52}; };
    GameObject& settings = Dialog("settingsPanel", root, {720, 560});
    settings.SetActive(false);
    Transform* s = &settings.transform();
    Icon("settingsIcon", s, "gear", kGold, {48, 48}, {-150, 222});
    Title("settingsTitle", s, "SETTINGS", 40, {300, 60}, {20, 222});
    // Looked up by name, so this string must match the one given to BoundButton above. If they
    // differ, the lookup finds nothing and the button stays without an action, with no message.
    auto* open = menuPanel.transform().Find("ShowSettingsPanel");
    if (open) {
        if (auto* b = open->gameObject().GetComponent<Button>()) {
            Ref<GameObject> panel = &settings;
            // The menu's method runs first so that the values are recorded before the player can
            // touch a switch. The panel is not among the objects handed to the menu, so showing it
            // is done here.
            b->onClick.AddListener([menu, panel] {
                menu->ShowSettingsPanel();
                if (panel) panel->SetActive(true);
            });
        }
    }
    // An ON/OFF pill beside each setting; pressing the pill toggles it as its label button does.
    auto onOff = [&](const std::string& name, glm::vec2 at, bool on, std::function<void()> toggle) {
        GameObject& pill = SceneUi::Rect(name, s, {110, 46}, at);
        pill.AddComponent<Image>()->color = on ? kGreen : kRed;
        pill.GetComponent<Image>()->sprite = Shape("pill");
        pill.AddComponent<Button>()->onClick.AddListener(std::move(toggle));
        Title(name + "Label", &pill.transform(), on ? "ON" : "OFF", 22, {110, 46}, {0, 0}, glm::vec4(1));
        return &pill;
    };
    // These three handlers are copied into the label button and both pills of their setting, so a
    // press on any of the three does the same thing.
    auto sound = [menu] { menu->AdjustSound(); };
    auto music = [menu] { menu->AdjustMusic(); };
    auto vibration = [menu] { menu->AdjustVibration(); };
    {
        // The frame-rate counter's setting (F2 flips it too).
        auto label = [] { return std::string(FrameRateSetting::Enabled() ? "FPS ON" : "FPS OFF"); };
        Button* fps = BoundButton(
            "ToggleFrameRate", s, label(), [] {}, kSettingsPage, settingsPageAt(2));
        Styled(fps, kGrey);
        // BoundButton names its caption child after the button plus "Label". The result of Find is
        // used without a check, so renaming the button means changing this string as well.
        Ref<Text> text = fps->transform().Find("ToggleFrameRateLabel")->gameObject().GetComponent<Text>();
        // Added after the button is built because the handler needs the caption, which is a child
        // of that button. The setting is flipped first and label() read afterwards; the other way
        // round, the caption would show the old state.
        fps->onClick.AddListener([text, label] {
            FrameRateSetting::Set(!FrameRateSetting::Enabled());
            if (text) text->text = label();
        });
    }
    {
        // The best run's see-through car beside the player (per-user store; on by default).
        auto label = [] { return std::string(ReplayGhost::Wanted() ? "GHOST ON" : "GHOST OFF"); };
        Button* ghost = BoundButton(
            "ToggleGhost", s, label(), [] {}, kSettingsPage, settingsPageAt(3));
        Styled(ghost, kGrey);
        Ref<Text> text = ghost->transform().Find("ToggleGhostLabel")->gameObject().GetComponent<Text>();
        ghost->onClick.AddListener([text, label] {
            // Stores the opposite of what is wanted now: 0 if the ghost is on, 1 if it is off.
            Engine::Current().prefs.SetInt(ReplayGhost::kSettingKey, ReplayGhost::Wanted() ? 0 : 1);
            if (text) text->text = label();
        });
    }
    // The three rows are 68 apart, at y 150, 82 and 14. A label button 300 wide centred on -65
    // ends at x 85, and its pill, 110 wide centred on 165, starts at 110.
    Styled(BoundButton("AdjustSound", s, "SOUND", sound, {300, 60}, {-65, 150}), kBlue, "sound");
    sp.soundOn = onOff("soundOn", {165, 150}, true, sound);
    sp.soundOff = onOff("soundOff", {165, 150}, false, sound);
    Styled(BoundButton("AdjustMusic", s, "MUSIC", music, {300, 60}, {-65, 82}), kBlue, "music");
    sp.musicOn = onOff("musicOn", {165, 82}, true, music);
    sp.musicOff = onOff("musicOff", {165, 82}, false, music);
    Styled(BoundButton("AdjustVibration", s, "VIBRATION", vibration, {300, 60}, {-65, 14}), kBlue);
    sp.vibrationOn = onOff("vibrationOn", {165, 14}, true, vibration);
    sp.vibrationOff = onOff("vibrationOff", {165, 14}, false, vibration);
    Label("controlsTitle", s, "DRIVING CONTROLS", 22, {400, 36}, {0, -98})->color = kDim;
    Button* left = Styled(
        BoundButton("LeftControls", s, "WHEEL", [menu] { menu->LeftControls(); }, {230, 64}, {-125, -148}), kBlue);
    // The tick is moved ahead of the caption to child index 0. The field below holds the button
    // and not the tick, so code that has just that field can reach the tick as the first child.
    // Adding another child in front would break such access.
    Icon("leftControlSelected", &left->transform(), "check", kGold, {30, 30}, {90, 0})->transform().SetAsFirstSibling();
    sp.leftControlOn = &left->gameObject();
    Button* right = Styled(
        BoundButton("RightControls", s, "BUTTONS", [menu] { menu->RightControls(); }, {230, 64}, {125, -148}), kBlue);
    Icon("rightControlSelected", &right->transform(), "check", kGold, {30, 30}, {90, 0})
        ->transform()
        .SetAsFirstSibling();
    sp.rightControlOn = &right->gameObject();
    {
        // DONE keeps the new choices (each change is already saved); CANCEL puts back the values
        // the panel opened with. A single close that undid every change lost the player's settings.
        Ref<GameObject> panel = &settings;
        Styled(BoundButton("HideSettingsPopup", s, "CANCEL",
                           [menu, panel] {
                               // Restoring the values and hiding the panel are separate steps; the
                               // back key has to do both as well.
                               menu->HideSettingsPopup();
                               if (panel) panel->SetActive(false);
                           },
                           {220, 62}, {-125, -222}),
               kGrey, "close");
        Styled(BoundButton("CloseSettings", s, "DONE",
                           [menu, panel] {
                               // The menu's HideSettingsPopup must not be called here, since it
                               // would put the old values back.
                               menu->PlayClick();
                               if (panel) panel->SetActive(false);
                           },
                           {220, 62}, {125, -222}),
               kGreen, "check");
    }

    // GRAPHICS page, over the settings: the preset and its parts, each a button stepping through
    // its values. Changes apply at once and are kept in the per-user store.
    GameObject& graphics = Dialog("graphicsPanel", root, {940, 640});
    graphics.SetActive(false);
    {
        Transform* g = &graphics.transform();
        auto* page = graphics.AddComponent<GraphicsPage>();
        Title("graphicsTitle", g, "GRAPHICS", 40, {400, 60}, {0, 262});
        Label("presetTitle", g, "PRESET", 22, {400, 32}, {0, 205})->color = kDim;
        for (int i = 0; i < 3; ++i) {
            // The loop index is used both as the enum value and as the argument of
            // SetGraphicsPreset, so the presets have to keep the values 0 to 2 in the order they
            // should appear from left to right.
            auto preset = static_cast<GraphicsPreset>(i);
            Styled(BoundButton("SetGraphicsPreset_" + std::to_string(i), g, GraphicsSettings::PresetName(preset),
                               [page, i] { page->SetGraphicsPreset(i); }, {200, 60},
                               {-220.0f + 220.0f * static_cast<float>(i), 155}),
                   kBlue);
        }
        page->presetLabel = Label("graphicsPresetShown", g, "", 20, {400, 30}, {0, 110});
        page->presetLabel->color = kGold;
        // Ties one button to a GraphicsPage method and to the field that receives its caption. The
        // op string names the button and, with "Label" added, finds that caption again.
        struct Part {
            const char* op;
            void (GraphicsPage::*call)();
            Ref<Text> GraphicsPage::*label;
        };
        // Order decides placement: the first five entries form the left column and the rest the
        // right one. A new look setting put among the first five also means changing the 5 in the
        // loop and moving DONE, which now takes the sixth place on the left.
        const Part parts[] = {
            {"CycleRenderScale", &GraphicsPage::CycleRenderScale, &GraphicsPage::renderScaleLabel},
            {"CycleShadows", &GraphicsPage::CycleShadows, &GraphicsPage::shadowsLabel},
            {"ToggleOutlines", &GraphicsPage::ToggleOutlines, &GraphicsPage::outlinesLabel},
            {"ToggleScreenEffects", &GraphicsPage::ToggleScreenEffects, &GraphicsPage::screenEffectsLabel},
            {"CycleParticles", &GraphicsPage::CycleParticles, &GraphicsPage::particlesLabel},
            {"ToggleVsync", &GraphicsPage::ToggleVsync, &GraphicsPage::vsyncLabel},
            {"CycleFrameCap", &GraphicsPage::CycleFrameCap, &GraphicsPage::frameCapLabel},
            {"CycleWindowMode", &GraphicsPage::CycleWindowMode, &GraphicsPage::windowModeLabel},
            {"CycleWindowSize", &GraphicsPage::CycleWindowSize, &GraphicsPage::windowSizeLabel},
            {"CycleUiScale", &GraphicsPage::CycleUiScale, &GraphicsPage::uiScaleLabel},
            {"TogglePalette", &GraphicsPage::TogglePalette, &GraphicsPage::paletteLabel},
        };
        // The look on the left, the display on the right (six rows; DONE under the look's five).
        for (int i = 0; i < static_cast<int>(std::size(parts)); ++i) {
            const Part& part = parts[i];
            bool look = i < 5;
            int row = look ? i : i - 5;
            // The method pointer is copied so that the lambda holds its own value. The parts array
            // is local to this block and is gone by the time a button is pressed.
            auto call = part.call;
            Button* b = Styled(BoundButton(part.op, g, "", [page, call] { (page->*call)(); }, {400, 54},
                                           {look ? -215.0f : 215.0f, 56.0f - 62.0f * static_cast<float>(row)}),
                               look ? kBlue : kGrey);
            // Stores the caption in the GraphicsPage field chosen by the table. The buttons are
            // built with empty captions, so the page needs this reference to write the current
            // value.
            page->*part.label = b->transform().Find(std::string(part.op) + "Label")->gameObject().GetComponent<Text>();
        }
        Ref<GameObject> panel = &graphics;
        Styled(BoundButton("HideGraphicsPanel", g, "DONE",
                           [panel] {
                               if (panel) panel->SetActive(false);
                           },
                           {220, 54}, {-215, 56.0f - 62.0f * 5}),
               kGreen, "check");
        Ref<GameObject> opened = &graphics;
        Styled(BoundButton(
                   "ShowGraphicsPanel", s, "GRAPHICS",
                   [opened] {
                       if (opened) opened->SetActive(true);
                   },
                   kSettingsPage, settingsPageAt(0)),
               kBlue);
    }

    // CONTROLS page, over the settings: every action's keys and controller inputs, rebound by
    // selecting its row.
    GameObject& controls = ControlsObjects::Create(root);
    {
        // The page is created before its button so that the handler can hold a reference to it;
        // the settings panel stays open below.
        Ref<GameObject> opened = &controls;
        Styled(BoundButton(
                   "ShowControlsPanel", s, "CONTROLS",
                   [opened] {
                       if (opened) opened->SetActive(true);
                   },
                   kSettingsPage, settingsPageAt(1)),
               kBlue);
    }

    // Profile panel: name field and avatars.
    GameObject& profile = Dialog("profilePanel", root, {760, 520});
    profile.SetActive(false);
    ui.profilePanel = &profile;
    Transform* p = &profile.transform();
    Title("profileTitle", p, "PROFILE", 40, {400, 60}, {0, 210});
    Icon("profileImgBack", p, "circle", {1, 1, 1, 0.15f}, {150, 150}, {0, 105});
    ui.profileImg = Picture("profileImg", p, {1, 1, 1, 1}, {110, 110}, {0, 105});
    ui.profileImg->sprite = menu->playerAvatars[0];
    Label("avatarTitle", p, "PICK AN AVATAR", 20, {400, 30}, {0, 5})->color = kDim;
    // Four avatars land at x -165, -55, 55 and 165, centred in the panel. The start of -165 suits
    // exactly four: a fifth would go to 275, which still fits the 760 wide panel but leaves the
    // row off centre.
    for (int i = 0; i < static_cast<int>(menu->playerAvatars.size()); ++i) {
        Button* b = BoundButton("SelectAvatar_" + std::to_string(i), p, "", [menu, i] { menu->SelectAvatar(i); },
                                {90, 90}, {-165.0f + 110.0f * static_cast<float>(i), -60});
        Styled(b, kGrey);
        // The icon is made with an empty shape name because its sprite is set straight from
        // playerAvatars, which keeps the picture and the index passed to SelectAvatar in step.
        Icon("SelectAvatar_" + std::to_string(i) + "Icon", &b->transform(), "", glm::vec4(1), {60, 60})->sprite =
            menu->playerAvatars[static_cast<std::size_t>(i)];
    }
    GameObject& field = SceneUi::Rect("inputName", p, {420, 56}, {0, -145});
    auto* input = field.AddComponent<InputField>();
    input->placeholder = "Enter your name";
    // The limit comes from the menu's own constant, so the field and the menu cannot drift apart
    // on the length of a name.
    input->characterLimit = Vorn_MainMenu::kNameLength;
    ui.inputName = input;
    Styled(BoundButton("CreateProfile", p, "OK", [menu] { menu->CreateProfile(); }, {220, 62}, {0, -220}), kGreen,
           "check");

    // Help, exit and reset dialogs.
    GameObject& help = Dialog("HelpScreen", root, {820, 480});
    ui.HelpScreen = &help;
    Title("helpTitle", &help.transform(), "HOW TO PLAY", 40, {600, 60}, {0, 185});
    // Left empty here because the text comes from the pattern given to ControlHint below.
    Text* helpText = Label("helpText", &help.transform(), "", 24, {740, 220}, {0, 30});
    // The controls as the player bound them, for the keyboard or the controller used last.
    helpText->gameObject().AddComponent<ControlHint>()->pattern =
        std::string("Pick a vehicle, a mode, a sky and a level. Reach the finish through the checkpoints.\n") +
        GameplayKeys::kControlsLine;
    Styled(BoundButton("HideHelp", &help.transform(), "CLOSE", [menu] { menu->HideHelp(); }, {220, 62}, {0, -180}),
           kOrange, "close");
    GameObject& exitDialog = Dialog("ExitDialogue", root, {620, 320});
    ui.ExitDialogue = &exitDialog;
    Icon("exitIcon", &exitDialog.transform(), "power", kRed, {64, 64}, {0, 95});
    Title("exitText", &exitDialog.transform(), "Leave the game?", 34, {540, 60}, {0, 25}, glm::vec4(1));
    Styled(BoundButton("Exit", &exitDialog.transform(), "YES", [menu] { menu->Exit(); }, {200, 64}, {-115, -90}), kRed);
    Styled(BoundButton("HideExitDialogue", &exitDialog.transform(), "NO", [menu] { menu->HideExitDialogue(); },
                       {200, 64}, {115, -90}),
           kBlue);
    // RESET on the menu just opens this question; the erasing call is bound to the ERASE button
    // alone.
    GameObject& reset = Dialog("resetConfirmPanel", root, {660, 320});
    ui.resetConfirmPanel = &reset;
    Icon("resetIcon", &reset.transform(), "retry", kOrange, {64, 64}, {0, 95});
    Label("resetText", &reset.transform(), "Erase all progress and start a new game?", 28, {600, 80}, {0, 20})->bold =
        true;
    Styled(BoundButton("ResetSaveData", &reset.transform(), "ERASE", [menu] { menu->ResetSaveData(); }, {200, 64},
                       {-115, -90}),
           kRed);
    Styled(BoundButton("HideResetConfirm", &reset.transform(), "KEEP", [menu] { menu->HideResetConfirm(); }, {200, 64},
                       {115, -90}),
           kGreen);

    // Daily-reward card on the right: content that the attention animation moves, and the reward panel.
    GameObject& daily = Panel("dailyRewardContent", root, {300, 290}, {541.05f, -40});
    // Part of the menu, so under the dialogs and their dimming.
    daily.transform().SetSiblingIndex(settings.transform().GetSiblingIndex());
    // The attention sweep moves the card's local x to 541.05 and back there, so that is where it
    // rests: the anchor position makes up for it. Resting at 0 the sweep left the card off screen.
    Anchor(daily, {1, 0.5f}).GetComponent<RectTransform>()->anchoredPosition = {-175 - Vorn_MainMenu::kAttentionRight,
                                                                                -30};
    daily.transform().SetLocalPosition({Vorn_MainMenu::kAttentionRight, 0, 0});
    menu->dailyRewardContent = daily.GetComponent<RectTransform>();
    auto* window = daily.AddComponent<DailyRewardWindow>();
    window->calendar = LoadCalendar();
    // If the vehicle file cannot be read, the window keeps its own initial vehicles value and the
    // menu is still built.
    if (auto vehicles = Content::ReadJson("vehicles.json")) window->vehicles = VehiclesFromContent(*vehicles);
    Transform* d = &daily.transform();
    Title("dailyTitle", d, "DAILY REWARD", 26, {280, 40}, {0, 112});
    Icon("dailyGift", d, "gift", kOrange, {70, 70}, {0, 50});
    window->dayText = Title("dayText", d, "", 24, {280, 36}, {0, -6}, glm::vec4(1));
    // The card tells what the next claim gives; the balance is the menu's own label.
    Icon("dailyCoinIcon", d, "coin", kGold, {28, 28}, {-40, -45});
    window->nextReward = Label("dailyCoins", d, "", 24, {120, 36}, {20, -45});
    window->nextReward->color = kGold;
    // A claim is a reward: it rings the coin sound.
    Ref<AudioSource> claimSFX = SceneSounds::Ui("claimSFX", sounds, "coin");
    // The sound starts before the claim is handled. The button is also kept in the window, which
    // lets the window reach it later.
    window->ClaimReward = Styled(BoundButton("ClaimReward", d, "CLAIM",
                                             [window, claimSFX] {
                                                 if (claimSFX) claimSFX->Play();
                                                 window->ClaimRewardBtn();
                                             },
                                             {200, 60}, {0, -100}),
                                 kGreen);
    // Parented to root and not to the card, so the card's sweep does not carry it along, and it
    // lies over the card.
    GameObject& rewardPanel = Dialog("rewardPanel", root, {560, 340});
    rewardPanel.SetActive(false);
    window->rewardPanel = &rewardPanel;
    Title("rewardTitle", &rewardPanel.transform(), "REWARD!", 38, {400, 56}, {0, 130});
    window->rewardImage = Icon("rewardImage", &rewardPanel.transform(), "coin", kGold, {100, 100}, {0, 50});
    // Has to follow the assignment of rewardImage, which it dereferences.
    PopIns(rewardPanel, {&window->rewardImage->gameObject()});
    window->rewardText = Title("rewardText", &rewardPanel.transform(), "", 28, {520, 50}, {0, -25}, glm::vec4(1));
    Icon("rewardTotalIcon", &rewardPanel.transform(), "coin", kGold, {30, 30}, {-60, -68});
    window->totalCoins = Label("rewardTotal", &rewardPanel.transform(), "0", 26, {160, 36}, {20, -68});
    CoinLabel::Follow(window->totalCoins.get());
    // The claim must show in the menu's own balance, not only inside the window.
    window->totalCoinsHeader = ui.totalCoins;
    Styled(BoundButton("HideRewardPanel", &rewardPanel.transform(), "OK", [window] { window->HideRewardPanel(); },
                       {200, 60}, {0, -125}),
           kGreen, "check");

    // Offer wall: a rewarded video for 1000 coins, under play.
    Button& offer = OfferWallObjects::AddOffer(OfferWallObjects::CreateWall(), RewardType::coinsBoost, m, "FREE 1000",
                                               {260, 64}, {0, -150});
    Styled(&offer, kGreen, "video");

    // Cross-promotion of another developer's games, on the left of play.
    PromotionObjects::Create(m, {-480, 10}, Developers::Quorvin, Promo::Banner);

    // Loading panel over everything.
    auto loading = LoadingPanel(root, "fillBar");
    ui.loadingPanel = loading.panel;
    ui.fillBar = loading.bar;

    // The back key closes the open pop-up (settings as CANCEL does), else asks to leave the game.
    auto* backKey = GameObject::Create("MenuBackKey").AddComponent<MenuBackKey>();
    backKey->loadingPanel = ui.loadingPanel;
    // The back-key object is separate from the menu and the canvas, so its handler holds Refs and
    // tests them instead of relying on raw pointers.
    Ref<Vorn_MainMenu> self(menu);
    Ref<DailyRewardWindow> dailyWindow(window);
    Ref<GameObject> settingsPanel = &settings;
    Ref<GameObject> graphicsPanel = &graphics;
    Ref<GameObject> controlsPanel = &controls;
    backKey->back = [self, dailyWindow, settingsPanel, graphicsPanel, controlsPanel] {
        if (!self) return;
        MainMenu_UI& u = self->menu_UI;
        // Looks at the panel's own active flag and treats an unset reference as closed.
        auto isOpen = [](const Ref<GameObject>& o) { return o && o->activeSelf(); };
        // One press closes one thing, and the order runs from what lies on top downwards. With
        // GRAPHICS open over settings, the first press closes GRAPHICS and the second cancels
        // settings. If settings were tested first, it would be cancelled beneath a page that stays
        // open. A new pop-up needs a branch here, placed before whatever it covers.
        if (dailyWindow && isOpen(dailyWindow->rewardPanel))
            dailyWindow->HideRewardPanel();
        else if (isOpen(u.resetConfirmPanel))
            self->HideResetConfirm();
        else if (isOpen(u.ExitDialogue))
            self->HideExitDialogue();
        else if (isOpen(u.HelpScreen))
            self->HideHelp();
        else if (isOpen(graphicsPanel))
            graphicsPanel->SetActive(false);
        else if (isOpen(controlsPanel))
            controlsPanel->SetActive(false);
        else if (isOpen(settingsPanel)) {
            // Same two steps as CANCEL, so leaving with the back key drops the changes made since
            // the panel was opened.
            self->HideSettingsPopup();
            settingsPanel->SetActive(false);
        } else if (isOpen(u.profilePanel)) {
            // Leaves without calling CreateProfile, so the typed name is not submitted. The menu
            // panel is switched on again as well, so that closing the profile cannot leave an
            // empty screen.
            u.profilePanel->SetActive(false);
            if (u.menuPanel) u.menuPanel->SetActive(true);
        } else {
            // Nothing is open, so the exit question is shown; a further press finds it open and
            // closes it again.
            self->ShowExitDialogue();
        }
    };
}

}  // namespace vorn
