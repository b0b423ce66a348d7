/*
 * Builds the consent screen as a tree of UI objects around one script. The root carries the script
 * and the backdrop, below it lies the view the script shows and hides, then a scrolling layout,
 * then the card with the texts and buttons. Button presses go back to the script through a shared
 * reference. The start-up objects are added last, with the key under which consent is stored.
 */
#include "game/scenes/ConsentScene.h"

#include "game/ads/AdSafeAreaFit.h"
#include "game/core/Scenes.h"
#include "game/scenes/Content.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/StartupObjects.h"
#include "game/screens/Vorn_ConsentScript.h"

namespace vorn {

void BuildConsentScene() {
    constexpr const char* kFile = "consent.json";
    // A missing or broken file becomes an empty object, so the scene is still built; each text
    // then falls back to an empty string with an error line.
    nlohmann::json c = Content::ReadJson(kFile).value_or(nlohmann::json::object());
    auto text = [&](const char* key) { return Content::Text(c, key, kFile); };

    GameObject& root = SceneUi::Rect("Vorn_ConsentScript", nullptr);
    auto* script = root.AddComponent<Vorn_ConsentScript>();
    script->PrivacyPolicyLink = text("PrivacyPolicyLink");
    script->TermConditionsLink = text("TermConditionsLink");
    script->SplashScreen = std::string(SceneName(Scenes::MySplashScreen));
    // The button callbacks copy this reference and test it, so a press after the script is gone
    // does nothing. A raw pointer would be left dangling.
    Ref<Vorn_ConsentScript> s(script);
    // On the root and not in the view, so the background stays while the dialog is hidden.
    auto* backdrop = root.AddComponent<Image>();
    backdrop->color = {0.16f, 0.3f, 0.55f, 1};
    backdrop->sprite = SceneUi::Shape("gradient");

    // The dialog's view must stay the first child: the script shows and hides it. A large UI scale
    // scrolls the dialog in it.
    GameObject& view = SceneUi::Rect("dialog", &root.transform());
    // A level of its own between view and card: the view is switched on and off, and this one is
    // scrolled.
    GameObject& layout = SceneUi::Rect("dialogLayout", &view.transform());
    auto* fit = layout.AddComponent<AdSafeAreaFit>();
    fit->scroll = true;
    GameObject& dialog = SceneUi::Dialog("dialogCard", &layout.transform(), {900, 540});
    Transform* d = &dialog.transform();
    SceneUi::Title("consentTitle", d, text("title"), 38, {820, 70}, {0, 190});
    SceneUi::Label("consentMessage", d, text("message"), 24, {820, 150}, {0, 75});
    SceneUi::Styled(SceneUi::BoundButton("openPrivacyPolicy", d, text("privacy"),
                                         [s] {
                                             if (s) s->openPrivacyPolicy();
                                         },
                                         {320, 58}, {-175, -45}),
                    SceneUi::kGrey);
    SceneUi::Styled(SceneUi::BoundButton("openTermPolicy", d, text("terms"),
                                         [s] {
                                             if (s) s->openTermPolicy();
                                         },
                                         {320, 58}, {175, -45}),
                    SceneUi::kGrey);
    SceneUi::Styled(SceneUi::BoundButton("No", d, text("no"),
                                         [s] {
                                             if (s) s->No();
                                         },
                                         {280, 76}, {-175, -175}),
                    SceneUi::kRed);
    // Of the four buttons only this one asks for the first focus.
    SceneUi::Styled(SceneUi::BoundButton("Yes", d, text("yes"),
                                         [s] {
                                             if (s) s->Yes();
                                         },
                                         {280, 76}, {175, -175}),
                    SceneUi::kGreen)
        ->focusFirst = true;
    // Hidden once its content is complete; from here on the script decides when it appears.
    view.SetActive(false);

    // A build that asks for consent shows no ad until the player has given it.
    StartupObjects::Add(Vorn_ConsentScript::kConsentKey);
}

}  // namespace vorn
