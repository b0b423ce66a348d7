/*
 * Builds the level selection screen in code and hands its parts to the Vorn_LevelSelection
 * component, which answers the buttons afterwards. The settings file gives the level counts,
 * special-level prices and skies; a count that is missing or out of range is logged and replaced
 * by a fallback, so the screen still comes up. The special levels are read before the grid,
 * because its number of cards depends on them. Siblings made later lie over earlier ones, so the
 * order of creation matters, and near the end some panels are moved to the front. The back and
 * shoulder keys are wired last, to the finished screen and replay list.
 */
#include "game/scenes/LevelSelectionScene.h"

#include "engine/Engine.h"
#include "engine/render/CuePalette.h"
#include "game/scenes/AdsObjects.h"
#include "game/scenes/Content.h"
#include "game/scenes/LevelCards.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/scenes/LevelDifficulty.h"
#include "game/scenes/MedalObjects.h"
#include "engine/render/SkyMood.h"
#include "game/scenes/SceneSounds.h"
#include "game/scenes/SceneUi.h"
#include "game/screens/CoinLabel.h"
#include "engine/ui/PageKeys.h"
#include "game/screens/MenuBackKey.h"
#include "game/screens/ReplayList.h"
#include "game/screens/Vorn_LevelSelection.h"

namespace vorn {

namespace {
constexpr const char* kLevelSelectionFile = "level_selection.json";

// Reads a whole number from 0 to max, else logs and returns the fallback. With max 100, a missing
// key, -1, 101 and 2.5 all give the fallback, and so does an object argument that isn't a JSON
// object. The range is checked as long long before narrowing, so a number too large for int is
// refused and not cut short.
int Count(const nlohmann::json& object, const char* key, int fallback, int max = 100) {
    if (object.is_object() && object.contains(key) && object[key].is_number_integer()) {
        auto n = object[key].get<long long>();
        if (n >= 0 && n <= max) return static_cast<int>(n);
    }
    Engine::Current().log.Error(std::string(kLevelSelectionFile) + ": \"" + key + "\" must be from 0 to " +
                                std::to_string(max) + "; " + std::to_string(fallback) + " is used");
    return fallback;
}

}  // namespace

void BuildLevelSelectionScene() {
    using namespace SceneUi;
    // Without a readable file the content is an empty object, and each count read below then logs
    // and takes its own fallback.
    nlohmann::json content = Content::ReadJson(kLevelSelectionFile).value_or(nlohmann::json::object());
    // The value() calls below throw on anything but an object, so a list or a number at the top of
    // the file has to be replaced first.
    if (!content.is_object()) {
        Engine::Current().log.Error(std::string(kLevelSelectionFile) + ": needs an object; the defaults are used");
        content = nlohmann::json::object();
    }
    nlohmann::json counts = content.value("playableLevels", nlohmann::json::object());

    GameObject& canvas = SceneUi::Rect("LevelSelectionCanvas", nullptr);
    canvas.AddComponent<Image>()->color = {0.1f, 0.16f, 0.3f, 1};
    Transform* root = &canvas.transform();
    // Parented to the whole canvas, since root is narrowed to the safe area only on the next step.
    Backdrop("levelBackdrop", root, {0.16f, 0.3f, 0.55f, 1});
    // Everything else keeps clear of the banner's strip.
    root = AdSafeLayout(root, "levelSafeArea", true);
    // The button callbacks below capture this plain pointer, so the screen object must live as
    // long as the buttons do.
    auto* screen = GameObject::Create("Vorn_LevelSelection").AddComponent<Vorn_LevelSelection>();
    LevelSelectionUI& ui = screen->levelSelectionUI;
    screen->gtPlayableLevels = Count(counts, "gt", 10);
    screen->megaPlayableLevels = Count(counts, "mega", 10);
    screen->imposiblePlayableLevels = Count(counts, "impossible", 10);
    screen->multiPlayableLevels = Count(counts, "multi", 10);
    screen->lockedSprite = SceneUi::Shape("card-locked");
    screen->clearedSprite = SceneUi::Shape("card-cleared");
    screen->availableSprite = SceneUi::Shape("card-open");
    screen->lockedPictureSprite = SceneUi::Shape("card-pictured");
    // Locked cards show a lock, open ones their number and "AVAILABLE"; the colours are the player's palette.
    screen->lockedColor = CuePalette::Of(Cue::Locked);
    screen->availableColor = CuePalette::Of(Cue::Unlocked);
    screen->medalSprites = MedalObjects::Sprites();
    screen->pipSprite = SceneUi::Shape("circle");
    screen->emptyPipSprite = SceneUi::Shape("ring");
    // Each mode's pictures (tools/make_level_cards) and ratings, read once: a card whose picture
    // is not there shows without one.
    for (int mode = 0; mode < LevelCatalogue::kModes && mode < static_cast<int>(screen->cardLooks.size()); ++mode) {
        auto rated = LevelDifficulty::ForMode(mode);
        for (int i = 0; i < static_cast<int>(rated.size()); ++i) {
            Vorn_LevelSelection::CardLook look;
            look.difficulty = rated[static_cast<std::size_t>(i)];
            std::string path = LevelCards::Picture(mode, i);
            if (!path.empty()) {
                look.picture = std::make_shared<Sprite>();
                look.picture->name = "levelPicture";
                look.picture->path = path;
            }
            // Pushed for a level without a picture too, so that look i keeps belonging to level i.
            screen->cardLooks[static_cast<std::size_t>(mode)].push_back(std::move(look));
        }
    }
    // A missing or non-list value gives no special levels, without an error line.
    if (content.contains("specialLevels") && content["specialLevels"].is_array()) {
        for (const auto& s : content["specialLevels"]) {
            SpecialLevelProperties p;
            // The price falls back to 1000 and may go up to 1000000000, far above the default
            // maximum of Count.
            p.unlockCoins = Count(s, "unlockCoins", 1000, 1000000000);
            screen->specialLevelProps.push_back(p);
        }
    }
    // One set of cards serves the grid whichever mode is picked, so it is sized for the mode with
    // the most levels, plus one card for each special level. Counts of 10, 10, 8 and 5 with three
    // special levels make 13 cards.
    int maxPlayable = std::max({screen->gtPlayableLevels, screen->megaPlayableLevels, screen->imposiblePlayableLevels,
                                screen->multiPlayableLevels}) +
        static_cast<int>(screen->specialLevelProps.size());

    Transform* sounds = &GameObject::Create("LevelSelection_Sounds").transform();
    LevelSelection_Sounds& sfx = screen->soundProps;
    sfx.defaultBtnSFX = SceneSounds::Ui("defaultBtnSFX", sounds, "click");
    sfx.nextBtnSFX = SceneSounds::Ui("nextBtnSFX", sounds, "next");
    sfx.backBtnSFX = SceneSounds::Ui("backBtnSFX", sounds, "back");
    sfx.selectionBtnSFX = SceneSounds::Ui("selectionBtnSFX", sounds, "select");
    sfx.buyingBtnSFX = SceneSounds::Ui("buyingBtnSFX", sounds, "buy");
    sfx.bgMusic = SceneSounds::Music("bgMusic", sounds, "music_menu");

    // The last pair names the corner a piece is anchored to and the position is measured from
    // there, so at the top right both offsets are negative to come inward.
    Anchor(Icon("coinBack", root, "pill", {0.02f, 0.04f, 0.1f, 0.6f}, {230, 58}, {-145, -52}), {1, 1});
    Anchor(Icon("coinIcon", root, "coin", kGold, {44, 44}, {-228, -52}), {1, 1});
    GameObject& coinBox = Anchor(SceneUi::Rect("coinBox", root, {150, 50}, {-128, -52}), {1, 1});
    ui.totalCoins = Title("totalCoins", &coinBox.transform(), "0", 32, {150, 50}, {0, 0}, glm::vec4(1));
    CoinLabel::Follow(ui.totalCoins.get());
    // Back one step, as the back key does: from the grid to the modes, from the modes to the showroom.
    Button* back =
        Anchor(Styled(BoundButton("BackBtn", root, "BACK", [screen] { screen->StepBack(); }, {190, 64}, {125, 62}),
                      kBlue, "arrow-left"),
               {0, 0});
    Anchor(Styled(BoundButton("PromoBtn", root, "RATE", [screen] { screen->PromoBtn(); }, {160, 56}, {100, -52}), kGrey,
                  "star"),
           {0, 1});

    // Normal-level panel: a grid of cards, at most three rows of them (five to a row, or six when
    // a mode has more than fifteen cards), clear of the buttons along the bottom.
    GameObject& normal = SceneUi::Rect("normalLevelPanel", root);
    ui.normalLevelPanel = &normal;
    // The title and, under it, the mode the grid is of (the player may have come back to it).
    Title("levelsTitle", &normal.transform(), "SELECT LEVEL", 40, {600, 50}, {0, 300});
    ui.modeName = Title("levelsMode", &normal.transform(), "", 22, {400, 26}, {0, 256}, kGold);
    GameObject& grid = SceneUi::Rect("levelsContent", &normal.transform(), {1100, 440}, {0, 20});
    screen->levelsContent = &grid;
    // Fifteen cards still go five to a row; the sixteenth switches to six. The step shrinks from
    // 220 to 180 so that a row stays within the 1100 wide grid: 5 x 220 = 1100 and 6 x 180 = 1080.
    const int columns = maxPlayable > 15 ? 6 : 5;
    const float step = columns == 6 ? 180.0f : 220.0f;
    // The 30 left out is the gap between neighbours, so cards are 190 wide in five columns and 150
    // in six.
    const float cardWidth = step - 30;
    // A card: the level's picture across its top with the number and the medal won on its
    // corners, and below it two rows: the status and stars, then the difficulty pips and label.
    const float half = cardWidth * 0.5f;
    // Both layouts reach the 136 cap, as 190 - 12 = 178 and 150 - 12 = 138, so pictures are 136 by
    // 68 either way. A narrower step would start to shrink them.
    const glm::vec2 pictureSize{std::min(cardWidth - 12, 136.0f), 68};
    const glm::vec4 ink{0.03f, 0.05f, 0.12f, 0.8f};
    for (int i = 0; i < maxPlayable; ++i) {
        const std::string n = std::to_string(i);
        // Columns are centred on zero and rows go down by 135. With five columns, card 7 is in
        // column 2 of row 1: x = -440 + 440 = 0 and y = 150 - 135 = 15. Cards are 118 high, which
        // leaves 17 between rows.
        glm::vec2 pos{-step * 0.5f * static_cast<float>(columns - 1) + step * static_cast<float>(i % columns),
                      150.0f - 135.0f * static_cast<float>(i / columns)};
        // The click does nothing as built here; the button is kept in levelBtn, where the card's
        // owner can reach it.
        Button* b = SceneUi::BoundButton(
            "LevelCard_" + n, &grid.transform(), "", [] {}, {cardWidth, 118}, pos);
        // Only the first card asks for the focus when the grid opens.
        b->focusFirst = i == 0;
        b->GetComponent<Image>()->color = {0.22f, 0.36f, 0.66f, 1};
        b->GetComponent<Image>()->sprite = SceneUi::Shape("card-locked");
        auto* card = b->gameObject().AddComponent<LevelCard>();
        card->levelBtn = b;
        card->backgroundImage = b->GetComponent<Image>();
        // Centred at 19 and 68 high, the picture runs from -15 to 53 on a card that reaches from
        // -59 to 59. That leaves the lower part for the status row at -28 and the difficulty row
        // at -46.
        Image* picture = Picture("levelPicture_" + n, &b->transform(), glm::vec4(1), pictureSize, {0, 19});
        picture->preserveAspect = true;
        // The picture and the badges over it don't take the pointer, so a click on them still
        // reaches the card's button.
        picture->raycastTarget = false;
        picture->gameObject().SetActive(false);
        card->rendererImage = picture;
        Image* lock = Icon("lockBadge_" + n, &b->transform(), "circle", ink, {40, 40}, {0, 19});
        lock->raycastTarget = false;
        Icon("lockBadge_" + n + "_icon", &lock->transform(), "lock", {0.8f, 0.83f, 0.9f, 1}, {26, 26});
        // Hidden along with the picture until the card's state is known.
        lock->gameObject().SetActive(false);
        card->lockBadge = &lock->gameObject();
        // The number on a dark pill in the picture's corner, in the state's colour.
        card->levelNo = Title("levelNo_" + n, &b->transform(), "", 18, {42, 24}, {-half + 29, 38}, glm::vec4(1));
        Image* numberBack = card->levelNo->gameObject().AddComponent<Image>();
        numberBack->sprite = SceneUi::Shape("pill");
        numberBack->color = ink;
        numberBack->raycastTarget = false;
        card->bestStunt = Title("bestStunt_" + n, &b->transform(), "", 11, {92, 17}, {0, -6}, kGold);
        Image* stuntBack = card->bestStunt->gameObject().AddComponent<Image>();
        stuntBack->sprite = SceneUi::Shape("pill");
        stuntBack->color = ink;
        stuntBack->raycastTarget = false;
        // The centre is worked out from the left edge, 6 inside the card. The right edge then
        // comes to 20 at either card width: -95 + 6 + 109 on a wide card and -75 + 6 + 89 on a
        // narrow one.
        card->levelStatus = Title("levelStatus_" + n, &b->transform(), "", 12, {half + 14, 18},
                                  {-half + 6 + (half + 14) * 0.5f, -28}, glm::vec4(1));
        card->levelStatus->alignment = TextAlignment::MiddleLeft;
        GameObject& stars = SceneUi::Rect("filledStars_" + n, &b->transform(), {50, 18}, {half - 31, -28});
        // The stars sit at -17, 0 and 17, with the middle one raised by 2.
        for (int k = 0; k < 3; ++k)
            Icon("filledStars_" + n + "_" + std::to_string(k), &stars.transform(), "star", kGold, {15, 15},
                 {-17.0f + 17.0f * static_cast<float>(k), k == 1 ? 2.0f : 0.0f});
        card->filledStars = &stars;
        // The difficulty: five pips, the tier's count of them filled, and its word and number.
        GameObject& pips = SceneUi::Rect("difficultyPips_" + n, &b->transform(), {44, 10}, {-half + 28, -46});
        // All five are made as empty rings; the screen holds the filled and the empty sprite to
        // swap in. At 9 apart and 8 wide they span -22 to 22, just the 44 of their box.
        for (int k = 0; k < 5; ++k)
            Icon("difficultyPips_" + n + "_" + std::to_string(k), &pips.transform(), "ring", kGold, {8, 8},
                 {-18.0f + 9.0f * static_cast<float>(k), 0});
        pips.SetActive(false);
        card->difficultyPips = &pips;
        // What remains after a margin of 6 on both sides and 48 for the pips: 130 on a wide card,
        // 90 on a narrow one. The label starts 54 from the card's left edge and ends 6 short of
        // the right one.
        const float labelWidth = cardWidth - 12 - 48;
        card->levelDifficulty = Label("levelDifficulty_" + n, &b->transform(), "", 11, {labelWidth, 16},
                                      {-half + 54 + labelWidth * 0.5f, -46});
        card->levelDifficulty->alignment = TextAlignment::MiddleLeft;
        // The best medal won, in the picture's other corner: its shape and letter as well as its
        // colour, on a dark disc that sets every medal's colour off the picture's.
        Image* badge =
            Icon("medalBadge_" + n, &b->transform(), "circle", {0.04f, 0.06f, 0.14f, 0.85f}, {38, 38}, {half - 25, 34});
        card->medalBadge = &badge->gameObject();
        card->medalIcon = Icon("medalIcon_" + n, &badge->transform(), "circle", glm::vec4(1), {20, 20}, {0, 6});
        card->medalLetter = Title("medalLetter_" + n, &badge->transform(), "", 11, {24, 13}, {0, -10}, glm::vec4(1));
        badge->gameObject().SetActive(false);
        // Only the first cards, as many as the gt count, go in this list. With 10 gt levels and 13
        // cards it holds cards 0 to 9, while the others exist only in the grid.
        if (i < screen->gtPlayableLevels) screen->normalLevelProps.push_back({b});
    }
    ui.eventsBtn = &Anchor(Styled(BoundButton("SpecialEvents", root, "SPECIAL", [screen] { screen->SpecialEvents(); },
                                              {220, 64}, {-140, 62}),
                                  kOrange, "trophy"),
                           {1, 0})
                        ->gameObject();
    ui.levelsBtn = &Anchor(Styled(BoundButton("NormalLevels", root, "LEVELS", [screen] { screen->NormalLevels(); },
                                              {220, 64}, {-140, 62}),
                                  kOrange, "flag"),
                           {1, 0})
                        ->gameObject();
    // This button and the SPECIAL one share the same place, so only one may be active. The grid of
    // normal levels is what shows first, so the way back to it starts hidden.
    ui.levelsBtn->SetActive(false);

    // Special-level panel.
    GameObject& special = SceneUi::Rect("specialLevelPanel", root);
    special.SetActive(false);
    ui.specialLevelPanel = &special;
    Title("specialTitle", &special.transform(), "SPECIAL LEVELS", 44, {600, 60}, {0, 290});
    for (int i = 0; i < static_cast<int>(screen->specialLevelProps.size()); ++i) {
        // The first three buttons land at -320, 0 and 320, centred on the panel.
        float x = -320.0f + 320.0f * static_cast<float>(i);
        Button* b =
            SceneUi::BoundButton("UnlockBtn_" + std::to_string(i), &special.transform(),
                                 "SPECIAL " + std::to_string(i + 1) + "\n" +
                                     std::to_string(screen->specialLevelProps[static_cast<std::size_t>(i)].unlockCoins),
                                 [screen, i] { screen->UnlockBtn(i); }, {270, 230}, {x, 40});
        Styled(b, {0.5f, 0.28f, 0.7f, 1});
        // The label is looked up by the button's name plus "Label", so renaming one without the
        // other leaves the text in the middle, under the trophy. Moving it down makes room for the
        // icon above.
        if (Transform* l = b->transform().Find("UnlockBtn_" + std::to_string(i) + "Label"))
            if (auto* lr = l->gameObject().GetComponent<RectTransform>()) lr->anchoredPosition.y = -45;
        Icon("UnlockBtn_" + std::to_string(i) + "Icon", &b->transform(), "trophy", kGold, {90, 90}, {0, 50});
        screen->specialLevelProps[static_cast<std::size_t>(i)].gamelLevel = b;
    }
    GameObject& unlock = Dialog("unlockPanel", root, {580, 340});
    unlock.SetActive(false);
    ui.unlockPanel = &unlock;
    Title("unlockTitle", &unlock.transform(), "UNLOCK LEVEL", 36, {500, 56}, {0, 125});
    Button* coinOption = SceneUi::BoundButton("PurchaseWithCoins", &unlock.transform(), "0",
                                              [screen] { screen->PurchaseWithCoins(); }, {280, 76}, {0, 35});
    Styled(coinOption, kGreen, "coin");
    // The label is taken as the first child, so nothing may be put ahead of it under this button.
    // The "0" it is made with stands until the price of a chosen level is written there.
    ui.unlockCoinsLabel = coinOption->transform().GetChild(0)->gameObject().GetComponent<Text>();
    Text* refuse = Title("notEnoughCoins", &unlock.transform(), "Not enough coins", 28, {480, 40}, {0, -40}, kRed);
    // Disables only the text component; its object stays active, so enabling the component is
    // enough to show the message.
    refuse->SetEnabled(false);
    ui.notEnoughCoins = refuse;
    Styled(
        BoundButton("CancleBtn", &unlock.transform(), "CLOSE", [screen] { screen->CancleBtn(); }, {200, 60}, {0, -115}),
        kOrange, "close");

    // Sky panel, opened by a card.
    GameObject& skyPanel = Dialog("skyPanel", root, {1060, 400});
    skyPanel.SetActive(false);
    ui.skyPanel = &skyPanel;
    Title("skyTitle", &skyPanel.transform(), "CHOOSE A SKY", 36, {500, 56}, {0, 150});
    {
        // A player who picked the wrong card closes the skies and picks another.
        Ref<GameObject> panel = &skyPanel;
        // The callback holds a Ref and tests it, so it does nothing once the panel is gone.
        Button* close = Styled(BoundButton("CloseSkyPanel", &skyPanel.transform(), "",
                                           [panel] {
                                               if (panel) panel->SetActive(false);
                                           },
                                           {60, 60}, {475, 145}),
                               kGrey);
        Icon("CloseSkyPanelIcon", &close->transform(), "close", glm::vec4(1), {28, 28});
    }
    GameObject& skies = SceneUi::Rect("skiesContent", &skyPanel.transform(), {1000, 260}, {0, -25});
    ui.skiesContent = &skies;
    nlohmann::json skyList = content.value("skies", nlohmann::json::array());
    // A missing key gives an empty list quietly; a value of another type is reported and then
    // treated the same way.
    if (!skyList.is_array()) {
        Engine::Current().log.Error(std::string(kLevelSelectionFile) + ": \"skies\" must be a list; none are shown");
        skyList = nlohmann::json::array();
    }
    static const char* kSkyNames[] = {"DAY", "SUNSET", "NIGHT", "MIST"};
    for (int i = 0; i < static_cast<int>(skyList.size()); ++i) {
        // Entry i of the list takes preset i and name i, so the order of the entries in the file
        // decides which sky each unlock rule belongs to. From the fifth on the name is made from
        // the number, as in "SKY 5".
        const SkyMood& mood = SkyMood::Preset(i);
        Button* b = SceneUi::BoundButton(
            "SelectSky_" + std::to_string(i), &skies.transform(), i < 4 ? kSkyNames[i] : "SKY " + std::to_string(i + 1),
            [screen, i] { screen->SelectSky(i); }, {230, 220}, {-375.0f + 250.0f * static_cast<float>(i), 0});
        Styled(b, {0.2f, 0.26f, 0.4f, 1});
        b->focusFirst = i == 0;
        // A window onto the sky: its colours over the horizon, the sun or moon in it.
        Image* view = Picture("SelectSky_" + std::to_string(i) + "View", &b->transform(), glm::vec4(mood.horizon, 1),
                              {200, 120}, {0, 30});
        view->sprite = SceneUi::Shape("gradient");
        // The gradient is tinted halfway between the sky and horizon colours.
        view->color = glm::vec4(glm::mix(mood.sky, mood.horizon, 0.5f), 1);
        view->raycastTarget = false;
        // The sun is drawn a tenth brighter than the mood's colour, and each channel is capped at
        // 1: 0.8 becomes 0.88, while 0.95 would be 1.045 and stays at 1.
        Icon("SelectSky_" + std::to_string(i) + "Sun", &b->transform(), "circle",
             glm::vec4(glm::min(mood.sunColor * 1.1f, glm::vec3(1)), 1), {36, 36}, {50, 55});
        if (Transform* l = b->transform().Find("SelectSky_" + std::to_string(i) + "Label"))
            if (auto* lr = l->gameObject().GetComponent<RectTransform>()) {
                lr->anchoredPosition.y = -60;
                lr->sizeDelta.y = 40;
            }
        auto* sky = b->gameObject().AddComponent<SkyInfo>();
        sky->skyBtn = b;
        const nlohmann::json& entry = skyList[static_cast<std::size_t>(i)];
        sky->levelToUnlock = Count(entry, "levelToUnlock", 1);
        // A mode whose levels are fewer than the count has its own, under its playableLevels key.
        const char* modeKeys[] = {"gt", "mega", "impossible", "multi"};
        // The key is looked for before Count is called, because Count would log an error for every
        // mode that simply has no number of its own. Such a mode keeps the value SkyInfo starts
        // with.
        for (int m = 0; m < 4; ++m)
            if (entry.is_object() && entry.contains(modeKeys[m]))
                sky->modeLevelToUnlock[m] = Count(entry, modeKeys[m], 0);
        sky->unlockInfo = Label("unlockInfo_" + std::to_string(i), &b->transform(), "", 15, {220, 28}, {0, -90});
        sky->unlockInfo->color = kGold;
    }

    // Back to the modes from the grid (the mode panel covers this button while it shows).
    Button* modesBtn =
        Anchor(Styled(BoundButton("ShowModePanel", root, "MODES", [] {}, {190, 64}, {335, 62}), kBlue, "flag"), {0, 0});
    // Mode panel over the grid until a mode is picked.
    GameObject& modes = SceneUi::Rect("modePanel", root);
    {
        Ref<GameObject> panel = &modes, skiesPanel = &skyPanel;
        // The listener is added here because the button is made before the panel, which has to be
        // the later sibling to cover it. The skies are closed first, as they lie above the mode
        // panel and would otherwise stay over it.
        modesBtn->onClick.AddListener([panel, skiesPanel] {
            if (skiesPanel) skiesPanel->SetActive(false);
            if (panel) panel->SetActive(true);
        });
    }
    // Fully opaque, so the grid behind doesn't show through.
    modes.AddComponent<Image>()->color = {0.1f, 0.16f, 0.3f, 1};
    ui.modePanel = &modes;
    Backdrop("modeBackdrop", &modes.transform(), {0.16f, 0.3f, 0.55f, 1});
    Title("modeTitle", &modes.transform(), "SELECT MODE", 44, {600, 60}, {0, 290});
    const char* const* names = kModeNames;
    // Icons, lines and colours are parallel to the mode names and share the index passed to
    // SelectMode, so a change in the order of modes has to be made in all of them.
    const char* icons[] = {"flag", "arrow-up", "bolt", "trophy"};
    const char* lines[] = {"Stunt tracks in the sky", "Huge ramps and long jumps", "Tracks no one should drive",
                           "Beat the other cars"};
    const glm::vec4 colors[] = {kOrange, kBlue, kRed, kGreen};
    std::vector<GameObject*> modeIcons;
    // The buttons stand at -435, -145, 145 and 435, which leaves 30 between them at 260 wide.
    for (int m = 0; m < 4; ++m) {
        Button* b = SceneUi::BoundButton("SelectMode_" + std::to_string(m), &modes.transform(), names[m],
                                         [screen, m] { screen->SelectMode(m); }, {260, 300},
                                         {-435.0f + 290.0f * static_cast<float>(m), 10});
        Styled(b, colors[m]);
        if (Transform* l = b->transform().Find("SelectMode_" + std::to_string(m) + "Label"))
            if (auto* lr = l->gameObject().GetComponent<RectTransform>()) {
                lr->anchoredPosition.y = -45;
                lr->sizeDelta.y = 50;
                l->gameObject().GetComponent<Text>()->fontSize = 30;
            }
        Icon("SelectMode_" + std::to_string(m) + "Back", &b->transform(), "circle", {1, 1, 1, 0.2f}, {130, 130},
             {0, 62});
        modeIcons.push_back(&Icon("SelectMode_" + std::to_string(m) + "Icon", &b->transform(), icons[m], glm::vec4(1),
                                  {84, 84}, {0, 62})
                                 ->gameObject());
        Label("SelectMode_" + std::to_string(m) + "Line", &b->transform(), lines[m], 17, {230, 50}, {0, -98});
    }
    PopIns(modes, modeIcons);

    // The runs kept in replays/, each to watch again.
    auto* replays = GameObject::Create("ReplayList").AddComponent<ReplayList>();
    Anchor(
        Styled(BoundButton("ShowReplays", root, "REPLAYS", [replays] { replays->ShowReplays(); }, {210, 64}, {555, 62}),
               kGreen, "play"),
        {0, 0});
    GameObject& replaysPanel = Dialog("replaysPanel", root, {1000, 600});
    replaysPanel.SetActive(false);
    replays->replaysPanel = &replaysPanel;
    Title("replaysTitle", &replaysPanel.transform(), "REPLAYS", 40, {500, 56}, {0, 250});
    // Rows go down by 52 from 185 and are 46 high, which leaves 6 between them. Each button passes
    // its row on the page, not the number of a replay.
    for (int r = 0; r < ReplayList::kRows; ++r) {
        Button* row = Styled(BoundButton("WatchReplay_" + std::to_string(r), &replaysPanel.transform(), "",
                                         [replays, r] { replays->WatchReplay(r); }, {900, 46},
                                         {0, 185.0f - 52.0f * static_cast<float>(r)}),
                             {0.2f, 0.28f, 0.46f, 1}, "play");
        row->focusFirst = r == 0;
        replays->rows.push_back(row);
        Transform* label = row->transform().Find("WatchReplay_" + std::to_string(r) + "Label");
        // A missing label is stored as null and not left out, so that rowTexts[r] goes on matching
        // rows[r].
        replays->rowTexts.push_back(label ? label->gameObject().GetComponent<Text>() : nullptr);
    }
    replays->pageText = Label("replaysPage", &replaysPanel.transform(), "", 20, {600, 30}, {-150, -250});
    replays->moreBtn = Styled(BoundButton("NextReplays", &replaysPanel.transform(), "MORE",
                                          [replays] { replays->NextReplays(); }, {160, 50}, {230, -250}),
                              kBlue);
    Styled(BoundButton("CloseReplays", &replaysPanel.transform(), "CLOSE", [replays] { replays->CloseReplays(); },
                       {160, 50}, {410, -250}),
           kOrange, "close");
    back->transform().SetAsLastSibling();  // over the mode panel, so the way back is always there
    // The pop-ups over everything, BACK and MODES included: while one is up it takes the input.
    unlock.transform().SetAsLastSibling();
    skyPanel.transform().SetAsLastSibling();
    replaysPanel.transform().SetAsLastSibling();

    // Made after the panels above were moved to the front, so that loading can cover them as well.
    auto loading = LoadingPanel(root, "barFill");
    ui.loadingPanel = loading.panel;
    ui.barFill = loading.bar;

    // The back key steps back one panel at a time: the unlock pop-up, the skies, the level grid
    // (to the modes), and from the modes to vehicle selection.
    auto* backKey = GameObject::Create("MenuBackKey").AddComponent<MenuBackKey>();
    backKey->loadingPanel = ui.loadingPanel;
    // The key handlers hold Refs and test them before each use, so a key press after the screen or
    // the list is gone has no effect.
    Ref<Vorn_LevelSelection> self(screen);
    Ref<ReplayList> list(replays);
    // The replay list is a separate component that StepBack is not asked to close, so it is
    // checked first. One press then closes the replays and leaves the panel beneath as it was.
    backKey->back = [self, list] {
        if (list && list->shown())
            list->CloseReplays();
        else if (self)
            self->StepBack();
    };
    // The shoulder buttons switch between the two level lists while one of them shows.
    auto* pages = backKey->gameObject().AddComponent<PageKeys>();
    // With just two lists, previous and next both mean the other one, so they share a handler. The
    // button on show tells which list is up: LEVELS is visible while the special levels show, so
    // pressing a shoulder button then does what that button does. When neither button is active in
    // the hierarchy, nothing happens.
    pages->previous = pages->next = [self] {
        if (!self) return;
        const auto& lists = self->levelSelectionUI;
        if (lists.levelsBtn && lists.levelsBtn->activeInHierarchy())
            self->NormalLevels();
        else if (lists.eventsBtn && lists.eventsBtn->activeInHierarchy())
            self->SpecialEvents();
    };
}

}  // namespace vorn
