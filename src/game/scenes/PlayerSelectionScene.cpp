#include "game/scenes/PlayerSelectionScene.h"

#include "engine/Engine.h"
#include "game/scenes/Content.h"
#include "game/scenes/SceneUi.h"
#include "game/screens/Vorn_PlayerSelection.h"

namespace vorn {

namespace {
constexpr const char* kFile = "vehicles.json";

std::shared_ptr<Sprite> ShapeSprite(const std::string& shape) {
    auto s = std::make_shared<Sprite>();
    s->name = shape;
    s->path = "shape:" + shape;
    return s;
}

Image* Bar(const std::string& name, Transform* parent, glm::vec2 pos) {
    SceneUi::Picture(name + "Back", parent, {0.2f, 0.2f, 0.24f, 1}, {300, 18}, pos);
    Image* bar = SceneUi::Picture(name, parent, {0.95f, 0.62f, 0.1f, 1}, {300, 18}, pos);
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0);
    return bar;
}
}  // namespace

std::vector<PlayerProperties> VehiclesFromContent(const nlohmann::json& object) {
    std::vector<PlayerProperties> out;
    if (!object.is_object() || !object.contains("vehicles") || !object["vehicles"].is_array()) {
        Engine::Current().log.Error(std::string(kFile) + ": needs a \"vehicles\" array");
        return out;
    }
    int index = 0;
    for (const auto& v : object["vehicles"]) {
        std::string where = std::string(kFile) + ": vehicle " + std::to_string(index++);
        auto integer = [&](const char* key, int& field) {
            if (!v.contains(key) || !v[key].is_number_integer()) return false;
            auto n = v[key].get<long long>();
            if (n < 0 || n > 1000000000) return false;
            field = static_cast<int>(n);
            return true;
        };
        PlayerProperties p;
        if (!v.is_object() || !v.contains("playerName") || !v["playerName"].is_string() ||
            !integer("playerHealth", p.playerHealth) || !integer("playerDamage", p.playerDamage) ||
            !integer("playerRange", p.playerRange) || !integer("unlockCoins", p.unlockCoins) ||
            !v.contains("isLocked") || !v["isLocked"].is_boolean()) {
            Engine::Current().log.Error(where + " is not a complete vehicle; it is left out");
            continue;
        }
        p.playerName = v["playerName"].get<std::string>();
        p.isLocked = v["isLocked"].get<bool>();
        std::string unlock = v.value("unlockType", std::string("withCoins"));
        p.unlockType = unlock == "none" ? UnlockType::none : unlock == "withVideo" ? UnlockType::withVideo : UnlockType::withCoins;
        p.updateNow = v.value("updateNow", false);
        out.push_back(std::move(p));
    }
    return out;
}

void BuildPlayerSelectionScene() {
    GameObject& canvas = SceneUi::Rect("PlayerSelectionCanvas", nullptr);
    canvas.AddComponent<Image>()->color = {0.1f, 0.12f, 0.16f, 1};
    Transform* root = &canvas.transform();
    auto* screen = GameObject::Create("Vorn_PlayerSelection").AddComponent<Vorn_PlayerSelection>();
    PlayerSelectionUI& ui = screen->uIElements;
    PlayerStats& stats = screen->playerStats;
    for (const char* shape : {"circle", "roundrect", "triangle", "ring"}) screen->playerAvatars.push_back(ShapeSprite(shape));

    if (auto json = Content::ReadJson(kFile)) screen->playerProps = VehiclesFromContent(*json);
    // Showroom models: a coloured plate per vehicle stands in until the 3D showroom is built.
    nlohmann::json colors = nlohmann::json::array();
    if (auto json = Content::ReadJson(kFile); json && json->contains("vehicles")) colors = (*json)["vehicles"];
    for (std::size_t i = 0; i < screen->playerProps.size(); ++i) {
        glm::vec4 c{0.8f, 0.8f, 0.8f, 1};
        if (i < colors.size() && colors[i].contains("color") && colors[i]["color"].is_array() && colors[i]["color"].size() == 4)
            c = {colors[i]["color"][0].get<float>(), colors[i]["color"][1].get<float>(), colors[i]["color"][2].get<float>(),
                 colors[i]["color"][3].get<float>()};
        Image* model = SceneUi::Picture("playerObject_" + std::to_string(i), root, c, {420, 220}, {-200, 40});
        model->sprite = ShapeSprite("roundrect");
        SceneUi::Label("playerObjectName_" + std::to_string(i), &model->transform(), screen->playerProps[i].playerName, 28,
                       {400, 50}, {0, -140});
        screen->playerProps[i].playerObject = &model->gameObject();
    }

    ui.profileImg = SceneUi::Picture("profileImg", root, {1, 1, 1, 1}, {70, 70}, {-580, 300});
    ui.profileName = SceneUi::Label("profileName", root, "", 24, {260, 40}, {-420, 300});
    SceneUi::Picture("coinIcon", root, {1, 0.8f, 0.1f, 1}, {40, 40}, {430, 310})->sprite = ShapeSprite("circle");
    ui.totalCoins = SceneUi::Label("totalCoins", root, "000", 30, {200, 50}, {540, 310});

    stats.speedText = SceneUi::Label("speedText", root, "", 22, {200, 30}, {460, 140});
    stats.healthFill = Bar("healthFill", root, {300, 110});
    stats.accelText = SceneUi::Label("accelText", root, "", 22, {200, 30}, {460, 60});
    stats.damageFill = Bar("damageFill", root, {300, 30});
    stats.brakeText = SceneUi::Label("brakeText", root, "", 22, {200, 30}, {460, -20});
    stats.rangeFill = Bar("rangeFill", root, {300, -50});

    GameObject& left = SceneUi::BoundButton("SelectVehicle_-1", root, "<", [screen] { screen->SelectVehicle(-1); }, {80, 80}, {-560, 40})->gameObject();
    GameObject& right = SceneUi::BoundButton("SelectVehicle_1", root, ">", [screen] { screen->SelectVehicle(1); }, {80, 80}, {160, 40})->gameObject();
    ui.leftBtn = &left;
    ui.rightBtn = &right;

    Button* buy = SceneUi::BoundButton("BuyBtn", root, "BUY", [screen] { screen->BuyBtn(); }, {240, 72}, {-200, -200});
    ui.buyBtn = buy;
    Image* slot = SceneUi::Picture("buyingCoinSlot", root, {0, 0, 0, 0.5f}, {200, 44}, {-200, -130});
    SceneUi::Label("buyingCoinSlotPrice", &slot->transform(), "0", 24, {200, 44});
    ui.buyingCoinSlot = slot;
    ui.nextBtn = SceneUi::BoundButton("PlayLevel", root, "NEXT", [screen] { screen->PlayLevel(); }, {240, 72}, {460, -260});
    SceneUi::BoundButton("BackBtn", root, "BACK", [screen] { screen->BackBtn(); }, {180, 64}, {-520, -280});

    GameObject& popup = SceneUi::Rect("buyingPopup", root, {560, 300});
    popup.AddComponent<Image>()->color = {0.08f, 0.09f, 0.12f, 0.96f};
    popup.SetActive(false);
    ui.buyingPopup = &popup;
    ui.requiredCoins = SceneUi::Label("requiredCoins", &popup.transform(), "", 26, {400, 50}, {0, 80});
    Text* refuse = SceneUi::Label("notEnoughCoins", &popup.transform(), "Not enough coins", 28, {480, 50}, {0, 20});
    refuse->SetEnabled(false);
    ui.notEnoughCoins = refuse;
    SceneUi::BoundButton("CancelPopup", &popup.transform(), "OK", [screen] { screen->CancelPopup(); }, {180, 60}, {0, -90});

    GameObject& loading = SceneUi::Rect("loadingPanel", root);
    loading.AddComponent<Image>()->color = {0.02f, 0.02f, 0.03f, 1};
    loading.SetActive(false);
    ui.loadingPanel = &loading;
    SceneUi::Label("loadingText", &loading.transform(), "LOADING...", 40, {500, 80}, {0, 40});
    Image* bar = SceneUi::Picture("loadingFillBar", &loading.transform(), {0.95f, 0.62f, 0.1f, 1}, {640, 24}, {0, -200});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    ui.loadingFillBar = bar;
}

}  // namespace vorn
