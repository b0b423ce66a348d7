#include "game/scenes/MainMenuScene.h"

#include "engine/Engine.h"
#include "game/scenes/Content.h"
#include "game/scenes/OfferWallObjects.h"
#include "game/scenes/PromotionObjects.h"
#include "game/scenes/SceneUi.h"
#include "game/screens/DailyRewardWindow.h"
#include "game/screens/Vorn_OfferWall.h"
#include "game/screens/Vorn_MainMenu.h"

namespace vorn {

namespace {
using SceneUi::BoundButton;
using SceneUi::Label;
using SceneUi::Picture;


constexpr glm::vec4 kPanel{0.08f, 0.09f, 0.12f, 0.94f};

GameObject& Panel(const std::string& name, Transform* parent, glm::vec2 size = {0, 0}, glm::vec2 pos = {0, 0}) {
    GameObject& o = SceneUi::Rect(name, parent, size, pos);
    o.AddComponent<Image>()->color = kPanel;
    return o;
}

std::shared_ptr<Sprite> ShapeSprite(const std::string& shape) {
    auto s = std::make_shared<Sprite>();
    s->name = shape;
    s->path = "shape:" + shape;
    return s;
}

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
    return std::make_unique<DailyRewardCalendar>(std::move(*rewards));
}
}  // namespace

void BuildMainMenuScene() {
    GameObject& canvas = SceneUi::Rect("MainMenuCanvas", nullptr);
    canvas.AddComponent<Image>()->color = {0.12f, 0.16f, 0.22f, 1};
    auto* menu = GameObject::Create("Vorn_MainMenu").AddComponent<Vorn_MainMenu>();
    Transform* root = &canvas.transform();
    MainMenu_UI& ui = menu->menu_UI;
    Settings_Props& sp = menu->settingsProps;
    menu->NextScene = Scenes::MyPlayerSelection;
    for (const char* shape : {"circle", "roundrect", "triangle", "ring"}) menu->playerAvatars.push_back(ShapeSprite(shape));

    // Menu panel: title, coins, profile corner, play and the side buttons.
    GameObject& menuPanel = SceneUi::Rect("menuPanel", root);
    ui.menuPanel = &menuPanel;
    Transform* m = &menuPanel.transform();
    Label("gameTitle", m, "VORN STUNTS", 64, {800, 100}, {0, 230});
    Picture("coinIcon", m, {1, 0.8f, 0.1f, 1}, {40, 40}, {430, 310})->sprite = ShapeSprite("circle");
    ui.totalCoins = Label("totalCoins", m, "0", 30, {200, 50}, {540, 310});
    ui.ReplaceableAvatar = Picture("ReplaceableAvatar", m, {1, 1, 1, 1}, {80, 80}, {-580, 290});
    ui.ReplaceableAvatar->sprite = menu->playerAvatars[0];
    ui.profileName = Label("profileName", m, "Player Name", 24, {260, 40}, {-420, 290});
    BoundButton("ShowProfile", m, "PROFILE", [menu] { menu->ShowProfile(); }, {180, 56}, {-420, 230});
    BoundButton("PlayBtn", m, "PLAY", [menu] { menu->PlayBtn(); }, {320, 100}, {0, 0});
    BoundButton("ShowSettingsPanel", m, "SETTINGS", [] {}, {200, 60}, {-500, -300});
    BoundButton("ShowHelp", m, "HELP", [menu] { menu->ShowHelp(); }, {160, 60}, {-300, -300});
    BoundButton("RateUs", m, "RATE US", [menu] { menu->RateUs(); }, {180, 60}, {-110, -300});
    BoundButton("MoreFunBtn", m, "MORE GAMES", [menu] { menu->MoreFunBtn(); }, {200, 60}, {100, -300});
    BoundButton("PrivacyPolicy", m, "PRIVACY", [menu] { menu->PrivacyPolicy(); }, {180, 60}, {300, -300});
    BoundButton("ShowExitDialogue", m, "EXIT", [menu] { menu->ShowExitDialogue(); }, {140, 60}, {520, -300});
    BoundButton("dailyRewards", m, "DAILY", [menu] { menu->dailyRewards(); }, {160, 60}, {540, 200});
    BoundButton("ShowResetConfirm", m, "RESET", [menu] { menu->ShowResetConfirm(); }, {160, 50}, {540, 120});

    // Settings panel: opening records the values, closing puts them back.
    GameObject& settings = Panel("settingsPanel", root, {720, 480});
    settings.SetActive(false);
    Transform* s = &settings.transform();
    Label("settingsTitle", s, "SETTINGS", 36, {400, 60}, {0, 190});
    auto* open = menuPanel.transform().Find("ShowSettingsPanel");
    if (open) {
        if (auto* b = open->gameObject().GetComponent<Button>()) {
            Ref<GameObject> panel = &settings;
            b->onClick.AddListener([menu, panel] {
                menu->ShowSettingsPanel();
                if (panel) panel->SetActive(true);
            });
        }
    }
    BoundButton("AdjustMusic", s, "MUSIC", [menu] { menu->AdjustMusic(); }, {200, 60}, {-120, 90});
    sp.musicOn = &SceneUi::Rect("musicOn", s, {90, 40}, {60, 90});
    Label("musicOnLabel", &sp.musicOn->transform(), "ON", 22, {90, 40});
    sp.musicOff = &SceneUi::Rect("musicOff", s, {90, 40}, {60, 90});
    Label("musicOffLabel", &sp.musicOff->transform(), "OFF", 22, {90, 40});
    BoundButton("AdjustVibration", s, "VIBRATION", [menu] { menu->AdjustVibration(); }, {200, 60}, {-120, 10});
    sp.vibrationOn = &SceneUi::Rect("vibrationOn", s, {90, 40}, {60, 10});
    sp.vibrationOff = &SceneUi::Rect("vibrationOff", s, {90, 40}, {60, 10});
    Button* right = BoundButton("RightControls", s, "BUTTONS", [menu] { menu->RightControls(); }, {200, 60}, {120, -80});
    Picture("rightControlSelected", &right->transform(), {0, 1, 0, 1}, {24, 24}, {80, 0})->transform().SetAsFirstSibling();
    sp.rightControlOn = &right->gameObject();
    Button* left = BoundButton("LeftControls", s, "WHEEL", [menu] { menu->LeftControls(); }, {200, 60}, {-120, -80});
    Picture("leftControlSelected", &left->transform(), {0, 1, 0, 1}, {24, 24}, {80, 0})->transform().SetAsFirstSibling();
    sp.leftControlOn = &left->gameObject();
    {
        Ref<GameObject> panel = &settings;
        BoundButton("HideSettingsPopup", s, "CLOSE", [menu, panel] {
            menu->HideSettingsPopup();
            if (panel) panel->SetActive(false);
        }, {200, 60}, {0, -180});
    }

    // Profile panel: name field and avatars.
    GameObject& profile = Panel("profilePanel", root, {760, 500});
    profile.SetActive(false);
    ui.profilePanel = &profile;
    Transform* p = &profile.transform();
    Label("profileTitle", p, "PROFILE", 36, {400, 60}, {0, 200});
    ui.profileImg = Picture("profileImg", p, {1, 1, 1, 1}, {120, 120}, {0, 100});
    ui.profileImg->sprite = menu->playerAvatars[0];
    for (int i = 0; i < static_cast<int>(menu->playerAvatars.size()); ++i) {
        Button* b = BoundButton("SelectAvatar_" + std::to_string(i), p, "", [menu, i] { menu->SelectAvatar(i); },
                                {80, 80}, {-150.0f + 100.0f * static_cast<float>(i), -20});
        b->GetComponent<Image>()->sprite = menu->playerAvatars[static_cast<std::size_t>(i)];
    }
    GameObject& field = SceneUi::Rect("inputName", p, {420, 56}, {0, -110});
    field.AddComponent<Image>()->color = {1, 1, 1, 0.15f};
    auto* input = field.AddComponent<InputField>();
    input->placeholder = "Enter your name";
    input->characterLimit = 16;
    ui.inputName = input;
    BoundButton("CreateProfile", p, "OK", [menu] { menu->CreateProfile(); }, {200, 60}, {0, -200});

    // Help, exit and reset dialogs.
    GameObject& help = Panel("HelpScreen", root, {800, 460});
    ui.HelpScreen = &help;
    Label("helpText", &help.transform(),
          "Pick a vehicle, a mode, a sky and a level. Reach the finish through the checkpoints.", 24, {720, 200}, {0, 40});
    BoundButton("HideHelp", &help.transform(), "CLOSE", [menu] { menu->HideHelp(); }, {200, 60}, {0, -170});
    GameObject& exitDialog = Panel("ExitDialogue", root, {600, 300});
    ui.ExitDialogue = &exitDialog;
    Label("exitText", &exitDialog.transform(), "Leave the game?", 30, {500, 60}, {0, 60});
    BoundButton("Exit", &exitDialog.transform(), "YES", [menu] { menu->Exit(); }, {180, 60}, {-110, -70});
    BoundButton("HideExitDialogue", &exitDialog.transform(), "NO", [menu] { menu->HideExitDialogue(); }, {180, 60}, {110, -70});
    GameObject& reset = Panel("resetConfirmPanel", root, {640, 300});
    ui.resetConfirmPanel = &reset;
    Label("resetText", &reset.transform(), "Erase all progress and start a new game?", 26, {580, 60}, {0, 60});
    BoundButton("ResetSaveData", &reset.transform(), "ERASE", [menu] { menu->ResetSaveData(); }, {180, 60}, {-110, -70});
    BoundButton("HideResetConfirm", &reset.transform(), "KEEP", [menu] { menu->HideResetConfirm(); }, {180, 60}, {110, -70});

    // Daily-reward window: content that the attention animation moves, and the reward panel.
    GameObject& daily = Panel("dailyRewardContent", root, {360, 300}, {541.05f, -40});
    menu->dailyRewardContent = daily.GetComponent<RectTransform>();
    auto* window = daily.AddComponent<DailyRewardWindow>();
    window->calendar = LoadCalendar();
    Transform* d = &daily.transform();
    Label("dailyTitle", d, "DAILY REWARD", 26, {320, 40}, {0, 110});
    window->dayText = Label("dayText", d, "", 24, {320, 40}, {0, 60});
    window->totalCoins = Label("dailyCoins", d, "0", 24, {320, 40}, {0, 10});
    window->ClaimReward = BoundButton("ClaimReward", d, "CLAIM", [window] { window->ClaimRewardBtn(); }, {200, 60}, {0, -80});
    GameObject& rewardPanel = Panel("rewardPanel", root, {560, 320});
    rewardPanel.SetActive(false);
    window->rewardPanel = &rewardPanel;
    window->rewardImage = Picture("rewardImage", &rewardPanel.transform(), {1, 0.8f, 0.1f, 1}, {100, 100}, {0, 70});
    window->rewardText = Label("rewardText", &rewardPanel.transform(), "", 28, {520, 50}, {0, -20});
    window->totalCoinsHeader = Label("rewardCoins", &rewardPanel.transform(), "0", 22, {300, 40}, {0, -60});
    BoundButton("HideRewardPanel", &rewardPanel.transform(), "OK", [window] { window->HideRewardPanel(); }, {160, 56}, {0, -120});

    // Offer wall: a rewarded video for 1000 coins.
    OfferWallObjects::AddOffer(OfferWallObjects::CreateWall(), RewardType::coinsBoost, m, "FREE 1000", {200, 60}, {540, 40});

    // Cross-promotion of another developer's games, on the left of play.
    PromotionObjects::Create(m, {-480, 10}, Developers::Quorvin, Promo::Banner);

    // Loading panel over everything.
    GameObject& loading = Panel("loadingPanel", root);
    loading.GetComponent<Image>()->color = {0.02f, 0.02f, 0.03f, 1};
    loading.SetActive(false);
    ui.loadingPanel = &loading;
    Label("loadingText", &loading.transform(), "LOADING...", 40, {500, 80}, {0, 40});
    Picture("fillBarBack", &loading.transform(), {0.2f, 0.2f, 0.24f, 1}, {640, 24}, {0, -200});
    Image* bar = Picture("fillBar", &loading.transform(), {0.95f, 0.62f, 0.1f, 1}, {640, 24}, {0, -200});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    ui.fillBar = bar;
}

}  // namespace vorn
