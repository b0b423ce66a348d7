#include "game/scenes/LevelSelectionScene.h"

#include "engine/Engine.h"
#include "game/scenes/Content.h"
#include "game/scenes/SceneUi.h"
#include "game/screens/Vorn_LevelSelection.h"

namespace vorn {

namespace {
constexpr const char* kFile = "level_selection.json";

std::shared_ptr<Sprite> ShapeSprite(const std::string& shape) {
    auto s = std::make_shared<Sprite>();
    s->name = shape;
    s->path = "shape:" + shape;
    return s;
}

int Count(const nlohmann::json& object, const char* key, int fallback, int max = 100) {
    if (object.is_object() && object.contains(key) && object[key].is_number_integer()) {
        auto n = object[key].get<long long>();
        if (n >= 0 && n <= max) return static_cast<int>(n);
    }
    Engine::Current().log.Error(std::string(kFile) + ": \"" + key + "\" must be from 0 to " + std::to_string(max) + "; " +
                                std::to_string(fallback) + " is used");
    return fallback;
}

GameObject& Panel(const std::string& name, Transform* parent, glm::vec2 size = {0, 0}, glm::vec2 pos = {0, 0}) {
    GameObject& o = SceneUi::Rect(name, parent, size, pos);
    o.AddComponent<Image>()->color = {0.08f, 0.09f, 0.12f, 0.96f};
    return o;
}
}  // namespace

void BuildLevelSelectionScene() {
    nlohmann::json content = Content::ReadJson(kFile).value_or(nlohmann::json::object());
    nlohmann::json counts = content.value("playableLevels", nlohmann::json::object());

    GameObject& canvas = SceneUi::Rect("LevelSelectionCanvas", nullptr);
    canvas.AddComponent<Image>()->color = {0.1f, 0.13f, 0.18f, 1};
    Transform* root = &canvas.transform();
    auto* screen = GameObject::Create("Vorn_LevelSelection").AddComponent<Vorn_LevelSelection>();
    LevelSelectionUI& ui = screen->levelSelectionUI;
    screen->gtPlayableLevels = Count(counts, "gt", 10);
    screen->megaPlayableLevels = Count(counts, "mega", 10);
    screen->imposiblePlayableLevels = Count(counts, "impossible", 10);
    screen->multiPlayableLevels = Count(counts, "multi", 10);
    screen->lockedSprite = ShapeSprite("rect");
    screen->clearedSprite = ShapeSprite("roundrect");
    screen->availableSprite = ShapeSprite("roundrect");
    if (content.contains("specialLevels") && content["specialLevels"].is_array()) {
        for (const auto& s : content["specialLevels"]) {
            SpecialLevelProperties p;
            p.unlockCoins = Count(s, "unlockCoins", 1000, 1000000000);
            screen->specialLevelProps.push_back(p);
        }
    }
    int maxPlayable = std::max({screen->gtPlayableLevels, screen->megaPlayableLevels, screen->imposiblePlayableLevels,
                                screen->multiPlayableLevels}) +
                      static_cast<int>(screen->specialLevelProps.size());

    SceneUi::Picture("coinIcon", root, {1, 0.8f, 0.1f, 1}, {40, 40}, {430, 310})->sprite = ShapeSprite("circle");
    GameObject& coinBox = SceneUi::Rect("coinBox", root, {200, 50}, {540, 310});
    ui.totalCoins = SceneUi::Label("totalCoins", &coinBox.transform(), "0", 30, {200, 50});
    Button* back = SceneUi::BoundButton("BackBtn", root, "BACK", [screen] { screen->BackBtn(); }, {180, 64}, {-520, -300});
    SceneUi::BoundButton("PromoBtn", root, "RATE", [screen] { screen->PromoBtn(); }, {160, 56}, {-520, 310});

    // Normal-level panel: a grid of cards, five to a row.
    GameObject& normal = SceneUi::Rect("normalLevelPanel", root);
    ui.normalLevelPanel = &normal;
    GameObject& grid = SceneUi::Rect("levelsContent", &normal.transform(), {1100, 520}, {0, 0});
    screen->levelsContent = &grid;
    for (int i = 0; i < maxPlayable; ++i) {
        glm::vec2 pos{-440.0f + 220.0f * static_cast<float>(i % 5), 180.0f - 130.0f * static_cast<float>(i / 5)};
        Button* b = SceneUi::BoundButton("LevelCard_" + std::to_string(i), &grid.transform(), "", [] {}, {180, 110}, pos);
        auto* card = b->gameObject().AddComponent<LevelCard>();
        card->levelBtn = b;
        card->backgroundImage = b->GetComponent<Image>();
        card->levelNo = SceneUi::Label("levelNo_" + std::to_string(i), &b->transform(), "", 34, {160, 50}, {0, 15});
        card->levelStatus = SceneUi::Label("levelStatus_" + std::to_string(i), &b->transform(), "", 18, {160, 30}, {0, -30});
        GameObject& stars = SceneUi::Rect("filledStars_" + std::to_string(i), &b->transform(), {90, 20}, {0, -48});
        stars.AddComponent<Image>()->color = {1, 0.85f, 0.1f, 1};
        card->filledStars = &stars;
        if (i < screen->gtPlayableLevels) screen->normalLevelProps.push_back({b});
    }
    ui.eventsBtn = &SceneUi::BoundButton("SpecialEvents", root, "SPECIAL", [screen] { screen->SpecialEvents(); }, {200, 60}, {300, -300})->gameObject();
    ui.levelsBtn = &SceneUi::BoundButton("NormalLevels", root, "LEVELS", [screen] { screen->NormalLevels(); }, {200, 60}, {300, -300})->gameObject();
    ui.levelsBtn->SetActive(false);

    // Special-level panel.
    GameObject& special = SceneUi::Rect("specialLevelPanel", root);
    special.SetActive(false);
    ui.specialLevelPanel = &special;
    for (int i = 0; i < static_cast<int>(screen->specialLevelProps.size()); ++i) {
        Button* b = SceneUi::BoundButton("UnlockBtn_" + std::to_string(i), &special.transform(),
                                         "SPECIAL " + std::to_string(i + 1) + "\n" +
                                             std::to_string(screen->specialLevelProps[static_cast<std::size_t>(i)].unlockCoins),
                                         [screen, i] { screen->UnlockBtn(i); }, {240, 120},
                                         {-300.0f + 300.0f * static_cast<float>(i), 60});
        screen->specialLevelProps[static_cast<std::size_t>(i)].gamelLevel = b;
    }
    GameObject& unlock = Panel("unlockPanel", root, {560, 320});
    unlock.SetActive(false);
    ui.unlockPanel = &unlock;
    Button* coinOption = SceneUi::BoundButton("PurchaseWithCoins", &unlock.transform(), "0", [screen] { screen->PurchaseWithCoins(); }, {240, 70}, {0, 40});
    ui.unlockCoinsLabel = coinOption->transform().GetChild(0)->gameObject().GetComponent<Text>();
    Text* refuse = SceneUi::Label("notEnoughCoins", &unlock.transform(), "Not enough coins", 26, {480, 40}, {0, -40});
    refuse->SetEnabled(false);
    ui.notEnoughCoins = refuse;
    SceneUi::BoundButton("CancleBtn", &unlock.transform(), "CLOSE", [screen] { screen->CancleBtn(); }, {180, 56}, {0, -110});

    // Sky panel, opened by a card.
    GameObject& skyPanel = Panel("skyPanel", root, {1000, 360});
    skyPanel.SetActive(false);
    ui.skyPanel = &skyPanel;
    SceneUi::Label("skyTitle", &skyPanel.transform(), "CHOOSE A SKY", 30, {500, 50}, {0, 140});
    GameObject& skies = SceneUi::Rect("skiesContent", &skyPanel.transform(), {960, 220}, {0, -20});
    ui.skiesContent = &skies;
    nlohmann::json skyList = content.value("skies", nlohmann::json::array());
    for (int i = 0; i < static_cast<int>(skyList.size()); ++i) {
        Button* b = SceneUi::BoundButton("SelectSky_" + std::to_string(i), &skies.transform(), "SKY " + std::to_string(i + 1),
                                         [screen, i] { screen->SelectSky(i); }, {200, 140},
                                         {-345.0f + 230.0f * static_cast<float>(i), 0});
        auto* sky = b->gameObject().AddComponent<SkyInfo>();
        sky->skyBtn = b;
        sky->levelToUnlock = Count(skyList[static_cast<std::size_t>(i)], "levelToUnlock", 1);
        sky->unlockInfo = SceneUi::Label("unlockInfo_" + std::to_string(i), &b->transform(), "", 16, {200, 30}, {0, -50});
    }

    // Mode panel over the grid until a mode is picked.
    GameObject& modes = Panel("modePanel", root);
    ui.modePanel = &modes;
    const char* names[] = {"GT STUNTS", "MEGA RAMP", "IMPOSSIBLE", "RACE"};
    for (int m = 0; m < 4; ++m)
        SceneUi::BoundButton("SelectMode_" + std::to_string(m), &modes.transform(), names[m], [screen, m] { screen->SelectMode(m); },
                             {240, 160}, {-420.0f + 280.0f * static_cast<float>(m), 0});
    back->transform().SetAsLastSibling();  // over the mode panel, so the way back is always there

    GameObject& loading = SceneUi::Rect("loadingPanel", root);
    loading.AddComponent<Image>()->color = {0.02f, 0.02f, 0.03f, 1};
    loading.SetActive(false);
    ui.loadingPanel = &loading;
    SceneUi::Label("loadingText", &loading.transform(), "LOADING...", 40, {500, 80}, {0, 40});
    Image* bar = SceneUi::Picture("barFill", &loading.transform(), {0.95f, 0.62f, 0.1f, 1}, {640, 24}, {0, -200});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    ui.barFill = bar;
}

}  // namespace vorn
