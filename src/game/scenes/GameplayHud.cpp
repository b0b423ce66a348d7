// Sections: helpers · the HUD · panels · driving controls.
#include "game/scenes/GameplayHud.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SteeringWheelControl.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/vehicle/MobileControls.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/SceneUi.h"

namespace vorn::GameplayHud {

namespace {

using namespace SceneUi;

// ---- helpers ------------------------------------------------------------------------------------

RectTransform* RectOf(GameObject* o) { return o ? o->GetComponent<RectTransform>() : nullptr; }

// Both anchors go to one point, so sizeDelta is the element's real size and pos is measured from
// that point. With anchor {0, 1}, the parent's top left corner, a y of -40 lies 40 units below the
// top edge. An object without a RectTransform is left alone.
void Place(GameObject* o, glm::vec2 pos, glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f}) {
    RectTransform* r = RectOf(o);
    if (!r) return;
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
}

// A child made now but drawn before `before` (under it).
template <class T>
T* Under(T* made, GameObject* before) {
    // Taking the sibling index of before pushes before one place later, so it is drawn on top.
    // Under a different parent the index would mean nothing, so made then stays where it is. It is
    // returned in every case, which lets calls be nested.
    if (made && before && made->transform().parent() == before->transform().parent())
        made->transform().SetSiblingIndex(before->transform().GetSiblingIndex());
    return made;
}

void StyleText(Text* t, int size, glm::vec4 color, bool bold = true) {
    if (!t) return;
    t->fontSize = size;
    t->color = color;
    t->bold = bold;
}

Text* TextOf(GameObject* o) { return o ? o->GetComponent<Text>() : nullptr; }

GameObject* Child(Transform* parent, const std::string& name) {
    Transform* t = parent ? parent->Find(name) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// A button of the panel by name, moved, resized, coloured and given an icon; its label follows.
void StyleButton(Transform* panel, const std::string& name, glm::vec2 pos, glm::vec2 size, glm::vec4 color,
                 const std::string& icon = "") {
    // A name the panel does not have is skipped, so callers may list buttons that only some panels
    // hold.
    GameObject* o = Child(panel, name);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b) return;
    Place(o, pos, size);
    if (Transform* label = o->transform().Find(name + "Label")) {
        Place(&label->gameObject(), {0, 0}, size);
        // The label takes 40% of the height, held between 16 and 30: a button 64 high gets 25 and
        // one 76 high gets 30.
        if (Text* t = TextOf(&label->gameObject())) t->fontSize = static_cast<int>(std::clamp(size.y * 0.4f, 16.0f, 30.0f));
    }
    if (auto* face = o->GetComponent<Image>()) face->sprite = Shape("button");
    // An icon child that is already there makes the icon name empty, so Styled is not asked for a
    // second one.
    Styled(b, color, o->transform().Find(name + "Icon") ? "" : icon);
}

// ---- the HUD ------------------------------------------------------------------------------------

void StyleHud(Gameplay_UI& ui, Transform* canvas) {
    GameObject* level = ui.gameLevel ? &ui.gameLevel->gameObject() : nullptr;
    // The width of 0 is added to the span between the anchors set below, so the strip is as wide
    // as the canvas and 80 high.
    GameObject& bar = Rect("hudBar", canvas, {0, 80}, {0, -40});
    if (auto* r = bar.GetComponent<RectTransform>()) {
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
    }
    auto* strip = bar.AddComponent<Image>();
    strip->color = {0.02f, 0.04f, 0.1f, 0.45f};
    strip->raycastTarget = false;
    bar.transform().SetAsFirstSibling();
    if (level) {
        Under(Anchor(Icon("levelBack", canvas, "pill", {0.98f, 0.55f, 0.12f, 0.95f}, {190, 54}, {120, -40}), {0, 1}), level);
        Text* caption = Under(Anchor(Label("levelCaption", canvas, "LEVEL", 22, {100, 40}, {80, -40}), {0, 1}), level);
        caption->bold = true;
        Place(level, {165, -40}, {80, 50}, {0, 1});
        StyleText(ui.gameLevel.get(), 34, glm::vec4(1));
    }
    if (ui.levelTime) {
        GameObject* time = &ui.levelTime->gameObject();
        Under(Anchor(Icon("timeIcon", canvas, "clock", glm::vec4(1), {36, 36}, {-85, -40}), {0.5f, 1}), time);
        Place(time, {20, -40}, {200, 50}, {0.5f, 1});
        StyleText(ui.levelTime.get(), 34, glm::vec4(1));
    }
    if (ui.totalCoins) {
        GameObject* coins = &ui.totalCoins->gameObject();
        // Order matters: each Under call inserts right before the coin text. If the text is at
        // index 5, the pill takes 5 and moves it to 6, then the icon takes 6, so they are drawn
        // pill, icon, text.
        Under(Anchor(Icon("coinBack", canvas, "pill", {0.02f, 0.04f, 0.1f, 0.55f}, {200, 54}, {-225, -40}), {1, 1}), coins);
        Under(Anchor(Icon("coinIcon", canvas, "coin", kGold, {38, 38}, {-295, -40}), {1, 1}), coins);
        Place(coins, {-210, -40}, {140, 50}, {1, 1});
        StyleText(ui.totalCoins.get(), 32, glm::vec4(1));
    }
    if (ui.pauseBtn) {
        GameObject* pause = ui.pauseBtn.get();
        // With centred pivots the button covers 28 to 92 units from the right edge. The coin pill,
        // 200 wide and centred at 225, covers 125 to 325, so the two do not touch.
        Place(pause, {-60, -40}, {64, 64}, {1, 1});
        if (auto* face = pause->GetComponent<Image>()) {
            face->sprite = Shape("button");
            face->color = kOrange;
        }
        // The icon replaces the word; the label is hidden and stays in the tree.
        if (Transform* label = pause->transform().Find("pauseBtnLabel")) label->gameObject().SetActive(false);
        Icon("pauseBtnIcon", &pause->transform(), "pause", glm::vec4(1), {34, 34});
    }
    if (ui.voiceOverText) {
        Place(&ui.voiceOverText->gameObject(), {0, 170}, {900, 110});
        StyleText(ui.voiceOverText.get(), 72, kGold);
        // The caption's own voice: whoever shows a caption hands its clip to this source.
        if (!ui.voiceOverText->GetComponentInParent<AudioSource>())
            ui.voiceOverText->gameObject().AddComponent<AudioSource>()->playOnAwake = false;
    }
}

// ---- panels -------------------------------------------------------------------------------------

// The card the panel's content sits on, drawn first; the panel itself keeps its dimming.
Transform* Card(const Ref<GameObject>& panel, glm::vec2 size) {
    // An absent panel gives null, which the callers use to skip its styling.
    if (!panel) return nullptr;
    GameObject& card = Panel(panel->name + "Card", &panel->transform(), size);
    card.transform().SetAsFirstSibling();
    // Returns the panel, not the card, because captions and buttons are looked up as children of
    // the panel.
    return &panel->transform();
}

void Caption(Transform* p, const std::string& name, glm::vec2 pos, glm::vec2 size, int font, glm::vec4 color) {
    GameObject* o = Child(p, name);
    if (!o) return;
    Place(o, pos, size);
    StyleText(TextOf(o), font, color);
}

// Serves the two win panels and the fail panel. Title and icon names are built from the panel's
// own name, while the names of the coins and total texts are passed in by the caller.
void StyleResult(const Ref<GameObject>& panel, const std::string& coinsName, const std::string& totalName, bool won) {
    Transform* t = Card(panel, {700, 600});
    if (!t) return;
    const std::string& name = panel->name;
    Icon(name + "Icon", t, won ? "trophy" : "close", won ? kGold : kRed, {86, 86}, {0, 225});
    Caption(t, name + "Title", {0, 150}, {660, 76}, 54, won ? kGold : kRed);
    Label(name + "CoinsCaption", t, "COINS EARNED", 20, {400, 30}, {0, 95})->color = kDim;
    Icon(name + "CoinIcon", t, "coin", kGold, {46, 46}, {-70, 52});
    Caption(t, coinsName, {30, 52}, {200, 60}, 44, glm::vec4(1));
    Caption(t, totalName, {0, 5}, {400, 40}, 26, kDim);
    bool next = Child(t, "NextLevel") != nullptr;
    // An offer on the panel (double the coins) sits between the coins and the way on.
    for (Transform* c : t->children())
        if (c->gameObject().name.rfind("Offer_", 0) == 0) StyleButton(t, c->gameObject().name, {0, -55}, {320, 64}, kGreen, "video");
    StyleButton(t, "NextLevel", {0, -135}, {320, 72}, kGreen, "play");
    // The next button, centred at -135 and 72 high, ends at -171; the row at -225, 64 high, starts
    // at -193 and clears it by 22. Without a next button the row moves up to -150.
    float y = next ? -225.0f : -150.0f;
    StyleButton(t, "RetryLevel", {-130, y}, {240, 64}, kOrange, "retry");
    StyleButton(t, "MainMenu", {130, y}, {240, 64}, kBlue, "home");
}

void StylePanels(Vorn_GameController& gc) {
    Gameplay_UI& ui = gc.gameplay_UI;
    if (Transform* p = Card(ui.pausePanel, {480, 480})) {
        Icon("pauseIcon", p, "pause", kGold, {56, 56}, {0, 170});
        Caption(p, "pauseTitle", {0, 110}, {400, 70}, 52, kGold);
        StyleButton(p, "ResumeGame", {0, 15}, {300, 70}, kGreen, "play");
        StyleButton(p, "RetryLevel", {0, -70}, {300, 70}, kOrange, "retry");
        StyleButton(p, "MainMenu", {0, -155}, {300, 70}, kBlue, "home");
    }
    if (Transform* p = Card(ui.instructionPanel, {760, 320})) {
        Icon("instructionIcon", p, "flag", glm::vec4(1), {64, 64}, {0, 100});
        Caption(p, "startInstruction", {0, 25}, {700, 70}, 40, glm::vec4(1));
        StyleButton(p, "StartPlaying", {0, -85}, {280, 76}, kGreen, "play");
    }
    // The names must match the children as they were built: Caption passes over a name it cannot
    // find, so a wrong one shows only as unstyled text.
    StyleResult(ui.levelCompletePanel, "levelCompleteCoins", "levelCompleteTotal", true);
    StyleResult(ui.gameCompletePanel, "gameCompleteCoins", "gameCompleteTotal", true);
    StyleResult(ui.levelFailPanel, "levelFailedCoins", "levelFailTotal", false);
    if (Transform* p = Card(ui.EnvironmentUnlockPanel, {860, 340})) {
        Icon("environmentIcon", p, "star", kGold, {80, 80}, {0, 100});
        Caption(p, "environmentText", {0, 20}, {820, 70}, 44, kGold);
        StyleButton(p, "EnvironmentUnlockOK", {0, -95}, {240, 70}, kGreen, "check");
    }
    if (Transform* p = Card(ui.revivePanel, {860, 360})) {
        Icon("reviveIcon", p, "video", kGreen, {96, 80}, {0, 105});
        Caption(p, "reviveText", {0, 25}, {820, 70}, 40, glm::vec4(1));
        for (Transform* c : p->children()) {
            const std::string& n = c->gameObject().name;
            // rfind with position 0 is a starts-with test. The loop styles whichever of these
            // names the panel holds and puts it left of ShowFinalPanels.
            if (n == "RevivePlayer" || n.rfind("Offer_", 0) == 0) StyleButton(p, n, {-160, -95}, {280, 72}, kGreen, "video");
        }
        StyleButton(p, "ShowFinalPanels", {160, -95}, {280, 72}, kGrey);
    }
    if (ui.chancePanel) {
        Transform* p = &ui.chancePanel->transform();
        Icon("chanceIcon", p, "retry", kGold, {90, 90}, {0, 90});
        Caption(p, "chanceText", {0, 0}, {800, 90}, 64, kGold);
    }
    if (Transform* p = Card(gc.CountdownForRewardedInterAd, {760, 440})) {
        Caption(p, "doubleRewardText", {0, 150}, {720, 64}, 40, kGold);
        // The ring has the same centre and width as the countdown number, so the number sits
        // inside it. Without a CountdownText, Under gets null and leaves the ring at the place
        // where it was made.
        Under(Icon("CountdownRing", p, "ring", kOrange, {150, 150}, {0, 30}), gc.CountdownText ? &gc.CountdownText->gameObject() : nullptr);
        Caption(p, "CountdownText", {0, 30}, {150, 90}, 64, glm::vec4(1));
        StyleButton(p, "SkipDoubleReward", {0, -140}, {280, 70}, kGrey);
    }
    if (Transform* p = Card(gc.rewardedInterSuccessPopUp, {720, 360})) {
        Icon("successIcon", p, "coin", kGold, {100, 100}, {0, 100});
        Caption(p, "successText", {0, 10}, {680, 80}, 54, kGold);
        StyleButton(p, "CloseSuccessPanel", {0, -105}, {240, 70}, kGreen, "check");
    }
    if (ui.loadingPanel) {
        Transform* p = &ui.loadingPanel->transform();
        // Alpha 1 makes the panel opaque, so the scene does not show through behind the loading
        // screen.
        if (auto* dim = ui.loadingPanel->GetComponent<Image>()) dim->color = {0.04f, 0.06f, 0.12f, 1};
        Backdrop("loadingBackdrop", p, {0.1f, 0.16f, 0.3f, 1})->transform().SetAsFirstSibling();
        Icon("loadingCar", p, "car", {1, 1, 1, 0.9f}, {220, 110}, {0, 90});
        Title("loadingText", p, "LOADING...", 44, {500, 80}, {0, -20});
        for (const char* n : {"loadingBarBack", "loadingBarFill"})
            if (GameObject* o = Child(p, n)) {
                Place(o, {0, -200}, {640, 28});
                if (auto* img = o->GetComponent<Image>()) img->sprite = Shape("pill");
            }
        if (GameObject* o = Child(p, "loadingBarBack"))
            if (auto* img = o->GetComponent<Image>()) img->color = {0.03f, 0.05f, 0.1f, 0.85f};
        if (ui.loadingBarFill) ui.loadingBarFill->color = kOrange;
    }
}

// ---- driving controls ---------------------------------------------------------------------------

void Pad(const Ref<TouchButton>& button, Transform* parent, glm::vec2 anchor, glm::vec2 at, float size, glm::vec4 color,
         const std::string& icon) {
    if (!button) return;
    GameObject& g = button->gameObject();
    // The parent is changed first and the place set after it, because position and anchor are
    // relative to the parent. A null parent leaves the button in its layout.
    if (parent && g.transform().parent() != parent) g.transform().SetParent(parent, false);
    Place(&g, at, {size, size}, anchor);
    if (auto* face = g.GetComponent<Image>()) {
        face->color = color;
        face->sprite = Shape("circle");
    }
    Icon(g.name + "Icon", &g.transform(), icon, {1, 1, 1, 0.92f}, {size * 0.5f, size * 0.5f});
}

void StyleControls(MobileControls& mc) {
    Transform* root = &mc.transform();
    const glm::vec4 dark{0.02f, 0.04f, 0.1f, 0.45f};
    // Steering by layout on the left; pedals and nitro on the right, shared by both layouts.
    Pad(mc.leftButton, nullptr, {0, 0}, {95, 95}, 130, dark, "arrow-left");
    // Passing no parent keeps the steering buttons inside their layout, so they hide with it;
    // pedals and nitro go to the root and stay visible when the layout is switched off.
    Pad(mc.rightButton, nullptr, {0, 0}, {250, 95}, 130, dark, "arrow-right");
    Pad(mc.brakeButton, root, {1, 0}, {-250, 95}, 130, dark, "arrow-down");
    Pad(mc.throttleButton, root, {1, 0}, {-95, 95}, 130, {0.12f, 0.5f, 0.2f, 0.6f}, "arrow-up");
    Pad(mc.handbrakeButton, root, {1, 0}, {-250, 245}, 110, dark, "pause");
    // When there is a touch layout, only that is searched. Once nitro has moved to the root, a
    // second pass no longer finds it there and leaves it as it is.
    if (Transform* t = mc.touchButtonsLayout ? mc.touchButtonsLayout->transform().Find("NitroDown") : root->Find("NitroDown"))
        if (auto* nitro = t->gameObject().GetComponent<TouchButton>())
            Pad(Ref<TouchButton>(nitro), root, {1, 0}, {-95, 245}, 120, {0.12f, 0.45f, 1, 0.8f}, "bolt");
    if (mc.steeringWheelLayout) return;  // the builder made its own wheel
    GameObject& layout = Rect("steeringWheelLayout", root);
    mc.steeringWheelLayout = &layout;
    GameObject& wheel = Anchor(Rect("steeringWheel", &layout.transform(), {230, 230}, {160, 150}), {0, 0});
    auto* back = wheel.AddComponent<Image>();
    back->color = {0.05f, 0.06f, 0.1f, 0.6f};
    back->sprite = Shape("circle");
    // The parts are children of the wheel, so they turn with it, and later ones are drawn over
    // earlier ones. The mark sits above the centre and shows how far the wheel is turned.
    Icon("steeringWheelRim", &wheel.transform(), "ring", {1, 1, 1, 0.9f}, {210, 210});
    Icon("steeringWheelSpoke", &wheel.transform(), "rect", {1, 1, 1, 0.85f}, {190, 18});
    Icon("steeringWheelHub", &wheel.transform(), "circle", kOrange, {60, 60});
    Icon("steeringWheelMark", &wheel.transform(), "rect", kOrange, {14, 30}, {0, 92});
    mc.steeringWheel = wheel.AddComponent<SteeringWheelControl>();
    // Starts hidden, so the wheel does not overlap the steering buttons in the same corner.
    layout.SetActive(false);
}

}  // namespace

void Style(Vorn_GameController& gc) {
    Gameplay_UI& ui = gc.gameplay_UI;
    // The level label is the way to the canvas, taken as its topmost ancestor. Without it nothing
    // is styled, panels and controls included.
    GameObject* any = ui.gameLevel ? &ui.gameLevel->gameObject() : nullptr;
    if (!any) return;
    StyleHud(ui, any->transform().root());
    StylePanels(gc);
    for (const Gameplay_PlayerProps& p : gc.playerProps)
        if (p.playerControls)
            if (auto* mc = p.playerControls->GetComponent<MobileControls>()) StyleControls(*mc);
}

}  // namespace vorn::GameplayHud
