/*
 * Shows one short message at a time and hides it after kShowSeconds. Get finds the toast in the
 * world or builds it, Show passes text to it, and Update both times the hiding and polls for page
 * launches that failed late. That poll needs an existing toast, so a caller may use Get just to
 * create one.
 */
#include "game/screens/Toast.h"

#include "engine/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/scenes/SceneUi.h"

namespace vorn {

Toast& Toast::Get() {
    if (auto* t = Engine::Current().world.FindObjectOfType<Toast>()) return *t;
    using namespace SceneUi;
    GameObject& root = SceneUi::Rect("toast", nullptr);
    root.AddComponent<Canvas>()->sortingOrder = 1000;  // over every screen and pop-up
    auto* toast = root.AddComponent<Toast>();
    GameObject& card = Anchor(SceneUi::Rect("toastPanel", &root.transform(), {760, 60}, {0, 130}), {0.5f, 0});
    auto* back = card.AddComponent<Image>();
    back->color = {0.03f, 0.05f, 0.1f, 0.92f};
    back->sprite = Shape("pill");
    back->raycastTarget = false;  // a message, not a control: clicks go on to what is under it
    Text* text = Label("toastText", &card.transform(), "", 22, {720, 50});
    text->color = glm::vec4(1);
    text->raycastTarget = false;
    // Only the card is switched off; the root carrying the Toast stays active.
    card.SetActive(false);
    toast->panel = &card;
    toast->message = text;
    return *toast;
}

void Toast::Show(const std::string& text) { Get().Display(text); }

void Toast::Display(const std::string& text) {
    if (message) message->text = text;
    if (panel) panel->SetActive(true);
    // A second message replaces the first and restarts the full time.
    hideAt_ = Time::realtimeSinceStartup() + kShowSeconds;
}

void Toast::Update() {
    if (Engine::Current().device.TakeFailedLaunches() > 0) {
        Engine::Current().log.Warning("open URL failed: the browser could not open the page");
        Display(kNoBrowser);
    }
    // A negative time means no hiding is pending.
    if (hideAt_ >= 0 && Time::realtimeSinceStartup() >= hideAt_) {
        hideAt_ = -1;
        if (panel) panel->SetActive(false);
    }
}

}  // namespace vorn
