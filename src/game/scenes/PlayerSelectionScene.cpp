/*
 * Reads the vehicle list from JSON and builds the selection screen around it. The order matters:
 * the list is loaded first, then each entry gets its showroom model, then the canvas adds a name
 * label per model, the stat bars, buttons, pop-up and loading panel. The builder stores the
 * objects in the fields of one Vorn_PlayerSelection component, and the buttons and keys call back
 * into that component.
 */
#include "game/scenes/PlayerSelectionScene.h"

#include "engine/Engine.h"
#include "game/core/JsonField.h"
#include "game/scenes/AdsObjects.h"
#include "game/scenes/Content.h"
#include "game/scenes/SceneSounds.h"
#include "game/presentation/ShownAlong.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/Showroom.h"
#include "game/screens/CoinLabel.h"
#include "engine/ui/PageKeys.h"
#include "game/screens/MenuBackKey.h"
#include "game/screens/Vorn_PlayerSelection.h"

namespace vorn {

namespace {
constexpr const char* kVehiclesFile = "vehicles.json";

}  // namespace

// A missing or wrong "vehicles" array logs one error and gives an empty list, while a bad entry
// costs only itself, so the result can be shorter than the array.
std::vector<PlayerProperties> VehiclesFromContent(const nlohmann::json& object) {
    std::vector<PlayerProperties> out;
    if (!object.is_object() || !object.contains("vehicles") || !object["vehicles"].is_array()) {
        Engine::Current().log.Error(std::string(kVehiclesFile) + ": needs a \"vehicles\" array");
        return out;
    }
    int index = 0;
    for (const auto& v : object["vehicles"]) {
        // The index counts skipped entries too, so the number in a message is the position in the
        // file, from 0, not the position in the returned list.
        std::string where = std::string(kVehiclesFile) + ": vehicle " + std::to_string(index++);
        // Reads a required whole number. It is fetched as long long and held to 0 .. 1000000000
        // before the cast, so it fits an int: 3000000000 is refused rather than wrapped, and 2.5
        // fails the integer test. On false the field is untouched.
        auto integer = [&](const char* key, int& field) {
            if (!v.contains(key) || !v[key].is_number_integer()) return false;
            auto n = v[key].get<long long>();
            if (n < 0 || n > 1000000000) return false;
            field = static_cast<int>(n);
            return true;
        };
        PlayerProperties p;
        // The tests run left to right and stop at the first failure, so the object test guards the
        // lookups after it. A late failure may leave p half filled, but p is dropped by the
        // continue.
        if (!v.is_object() || !v.contains("playerName") || !v["playerName"].is_string() ||
            !integer("playerHealth", p.playerHealth) || !integer("playerDamage", p.playerDamage) ||
            !integer("playerRange", p.playerRange) || !integer("unlockCoins", p.unlockCoins) ||
            !v.contains("isLocked") || !v["isLocked"].is_boolean()) {
            Engine::Current().log.Error(where + " is not a complete vehicle; it is left out");
            continue;
        }
        p.playerName = v["playerName"].get<std::string>();
        p.isLocked = v["isLocked"].get<bool>();
        // Optional fields keep their defaults when missing or of the wrong kind.
        std::string unlock = "withCoins", why;
        if (!JsonField::Read(v, "unlockType", unlock, &why))
            Engine::Current().log.Error(where + ": " + why + "; its default is used");
        if (!JsonField::Read(v, "updateNow", p.updateNow, &why))
            Engine::Current().log.Error(where + ": " + why + "; its default is used");
        // Any text other than "none" and "withVideo" ends as withCoins, with no error line for an
        // unknown word.
        p.unlockType = unlock == "none" ? UnlockType::none
            : unlock == "withVideo"     ? UnlockType::withVideo
                                        : UnlockType::withCoins;
        out.push_back(std::move(p));
    }
    return out;
}

void BuildPlayerSelectionScene() {
    using namespace SceneUi;
    auto* screen = GameObject::Create("Vorn_PlayerSelection").AddComponent<Vorn_PlayerSelection>();
    PlayerSelectionUI& ui = screen->uIElements;
    PlayerStats& stats = screen->playerStats;
    // At least one avatar must be added here, since the profile picture below takes element 0.
    for (const char* shape : {"person", "car", "star", "bolt"}) screen->playerAvatars.push_back(SceneUi::Shape(shape));
    Transform* sounds = &GameObject::Create("PlayerSelection_Sounds").transform();
    PlayerSelection_Sounds& sfx = screen->soundProps;
    sfx.defaultBtnSFX = SceneSounds::Ui("defaultBtnSFX", sounds, "click");
    sfx.selectionBtnSFX = SceneSounds::Ui("selectionBtnSFX", sounds, "select");
    sfx.purchaseSFX = SceneSounds::Ui("purchaseSFX", sounds, "buy");
    sfx.backBtnSFX = SceneSounds::Ui("backBtnSFX", sounds, "back");
    sfx.nextBtnSFX = SceneSounds::Ui("nextBtnSFX", sounds, "next");
    SceneSounds::Music("bgMusic", sounds, "music_menu");

    // If the file can't be read, playerProps stays as it was and the screen is still built.
    if (auto json = Content::ReadJson(kVehiclesFile)) screen->playerProps = VehiclesFromContent(*json);
    // The showroom: each vehicle on the turntable, in its paint; the screen shows the chosen one.
    Showroom::Build();
    for (std::size_t i = 0; i < screen->playerProps.size(); ++i) {
        // The index ties model and properties together: entry 2 gets vehicle 2 of the showroom,
        // named playerObject_2. Leaving out a bad entry in the file therefore shifts the models of
        // the entries after it.
        GameObject& model = Showroom::Vehicle(static_cast<int>(i), "playerObject_" + std::to_string(i));
        screen->playerProps[i].playerObject = &model;
    }
    // The canvas after the showroom: the vehicles' name labels are drawn first, so the pop-up's
    // dimming covers them too.
    GameObject& canvas = SceneUi::Rect("PlayerSelectionCanvas", nullptr);
    canvas.AddComponent<Image>()->color = {0, 0, 0, 0};  // the showroom shows through
    Transform* root = AdSafeLayout(&canvas.transform(), "showroomSafeArea", true);  // clear of the banner's strip
    // The title, vehicle names, price and buy button share x −160, a column left of the centre
    // that leaves the right side to the stats card.
    Title("showroomTitle", root, "CHOOSE YOUR RIDE", 26, {600, 40}, {-160, 280}, kGold);
    // Each vehicle's name, under the title (which the banner's strip moves down) and above the
    // tallest car's roof at every point of its turn, in the layout so it scrolls with it at a large
    // UI scale; shown while its car is.
    for (std::size_t i = 0; i < screen->playerProps.size(); ++i) {
        GameObject* model = screen->playerProps[i].playerObject.get();
        if (!model) continue;
        Text* name = Title("playerObjectName_" + std::to_string(i), root, screen->playerProps[i].playerName, 40,
                           {600, 52}, {-160, 216}, glm::vec4(1));
        // Copies the model's present state, so the label starts out right; from then on the
        // ShownAlong component on the model is what refers to it.
        name->gameObject().SetActive(model->activeSelf());
        model->AddComponent<ShownAlong>()->shown = &name->gameObject();
    }

    // The pair after the offset is the anchor corner: {0, 1} is the upper left, so the picture
    // sits 60 right of it and 52 down, and keeps that distance when the window's width changes.
    ui.profileImg = Anchor(Picture("profileImg", root, {1, 1, 1, 1}, {64, 64}, {60, -52}), {0, 1});
    ui.profileImg->sprite = screen->playerAvatars[0];
    ui.profileName = Anchor(Label("profileName", root, "", 24, {240, 40}, {225, -52}), {0, 1});
    ui.profileName->alignment = TextAlignment::MiddleLeft;
    ui.profileName->bold = true;
    Anchor(Icon("coinBack", root, "pill", {0.02f, 0.04f, 0.1f, 0.6f}, {230, 58}, {-145, -52}), {1, 1});
    Anchor(Icon("coinIcon", root, "coin", kGold, {44, 44}, {-228, -52}), {1, 1});
    ui.totalCoins = Anchor(Title("totalCoins", root, "000", 32, {150, 50}, {-128, -52}, glm::vec4(1)), {1, 1});
    CoinLabel::Follow(ui.totalCoins.get(), Vorn_PlayerSelection::CoinsText(0));

    // The stats card on the right.
    GameObject& card = Anchor(Panel("statsPanel", root, {380, 300}, {-220, 40}), {1, 0.5f});
    Transform* c = &card.transform();
    Title("statsTitle", c, "PERFORMANCE", 26, {340, 40}, {0, 115});
    // Builds one row around its middle height y, with icon, caption and value 14 above and the bar
    // 14 below: y = 50 puts them at 64 and 36. The text and bar come back through the references,
    // straight into the screen's stats fields. The bar fields' names differ from the captions:
    // healthFill is speed, damageFill acceleration and rangeFill brakes.
    auto stat = [&](const std::string& icon, const std::string& caption, const std::string& textName,
                    const std::string& barName, float y, Ref<Text>& text, Ref<Image>& bar) {
        Icon(barName + "Icon", c, icon, kDim, {30, 30}, {-155, y + 14});
        Label(barName + "Caption", c, caption, 20, {160, 30}, {-55, y + 14})->alignment = TextAlignment::MiddleLeft;
        Text* t = Label(textName, c, "", 20, {150, 30}, {85, y + 14});
        t->alignment = TextAlignment::MiddleRight;
        t->bold = true;
        text = t;
        bar = Bar(barName, c, {320, 16}, {0, y - 14}, kOrange);
    };
    stat("speed", "SPEED", "speedText", "healthFill", 50, stats.speedText, stats.healthFill);
    stat("bolt", "ACCELERATION", "accelText", "damageFill", -20, stats.accelText, stats.damageFill);
    stat("clock", "BRAKES", "brakeText", "rangeFill", -90, stats.brakeText, stats.rangeFill);

    GameObject& left =
        Styled(BoundButton("SelectVehicle_-1", root, "", [screen] { screen->SelectVehicle(-1); }, {84, 84}, {-540, 20}),
               kOrange, "")
            ->gameObject();
    Icon("SelectVehicle_-1Icon", &left.transform(), "arrow-left", glm::vec4(1), {48, 48});
    GameObject& right =
        Styled(BoundButton("SelectVehicle_1", root, "", [screen] { screen->SelectVehicle(1); }, {84, 84}, {200, 20}),
               kOrange, "")
            ->gameObject();
    Icon("SelectVehicle_1Icon", &right.transform(), "arrow-right", glm::vec4(1), {48, 48});
    ui.leftBtn = &left;
    ui.rightBtn = &right;

    Button* buy = Styled(BoundButton("BuyBtn", root, "BUY", [screen] { screen->BuyBtn(); }, {250, 76}, {-160, -220}),
                         kGreen, "lock");
    ui.buyBtn = buy;
    // The price and coin are children of this slot, so hiding the slot hides both, and their
    // positions count from it. The price sits 18 to the right to make room for the coin.
    Image* slot = Picture("buyingCoinSlot", root, {0.02f, 0.04f, 0.1f, 0.7f}, {210, 48}, {-160, -150});
    slot->sprite = Shape("pill");
    Title("buyingCoinSlotPrice", &slot->transform(), "0", 26, {210, 48}, {18, 0}, glm::vec4(1));
    Icon("buyingCoinSlotIcon", &slot->transform(), "coin", kGold, {32, 32}, {-70, 0});
    ui.buyingCoinSlot = slot;
    buy->focusFirst = true;
    ui.nextBtn =
        Anchor(Styled(BoundButton("PlayLevel", root, "NEXT", [screen] { screen->PlayLevel(); }, {250, 76}, {-160, 70}),
                      kGreen, "play"),
               {1, 0});
    ui.nextBtn->focusFirst = true;
    Anchor(Styled(BoundButton("BackBtn", root, "BACK", [screen] { screen->BackBtn(); }, {190, 64}, {125, 62}), kBlue,
                  "arrow-left"),
           {0, 0});

    // Made after the labels and buttons so that it is drawn over them, and hidden until needed.
    // The loading panel follows later still and so covers the pop-up as well.
    GameObject& popup = Dialog("buyingPopup", root, {580, 320});
    popup.SetActive(false);
    ui.buyingPopup = &popup;
    Icon("buyingPopupIcon", &popup.transform(), "coin", kGold, {70, 70}, {0, 100});
    ui.requiredCoins = Title("requiredCoins", &popup.transform(), "", 28, {500, 50}, {0, 35}, glm::vec4(1));
    Text* refuse = Title("notEnoughCoins", &popup.transform(), "Not enough coins", 30, {500, 50}, {0, -15}, kRed);
    // Only the text component is switched off; its object stays active, so enabling the component
    // is enough to show the message.
    refuse->SetEnabled(false);
    ui.notEnoughCoins = refuse;
    Styled(
        BoundButton("CancelPopup", &popup.transform(), "OK", [screen] { screen->CancelPopup(); }, {200, 62}, {0, -105}),
        kBlue);

    auto loading = LoadingPanel(root, "loadingFillBar");
    ui.loadingPanel = loading.panel;
    ui.loadingFillBar = loading.bar;

    // The back key closes the buying pop-up, else goes back to the main menu.
    auto* backKey = GameObject::Create("MenuBackKey").AddComponent<MenuBackKey>();
    // Must come after the loading panel is built, because the reference is copied here and would
    // be empty earlier.
    backKey->loadingPanel = ui.loadingPanel;
    Ref<Vorn_PlayerSelection> self(screen);
    // The shoulder buttons turn the showroom like its arrows.
    auto* pages = backKey->gameObject().AddComponent<PageKeys>();
    pages->previous = [self] {
        if (self) self->SelectVehicle(-1);
    };
    pages->next = [self] {
        if (self) self->SelectVehicle(1);
    };
    // Like the page keys, this handler holds a Ref and tests it first, so a key press does nothing
    // once the reference is empty.
    backKey->back = [self] {
        if (!self) return;
        const Ref<GameObject>& buying = self->uIElements.buyingPopup;
        if (buying && buying->activeSelf())
            self->CancelPopup();
        else
            self->BackBtn();
    };
}

}  // namespace vorn
