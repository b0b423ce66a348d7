#include "game/scenes/ConsentScene.h"

#include "game/core/Scenes.h"
#include "game/scenes/Content.h"
#include "game/scenes/SceneUi.h"
#include "game/scenes/StartupObjects.h"
#include "game/screens/Vorn_ConsentScript.h"

namespace vorn {

void BuildConsentScene() {
    constexpr const char* kFile = "consent.json";
    nlohmann::json c = Content::ReadJson(kFile).value_or(nlohmann::json::object());
    auto text = [&](const char* key) { return Content::Text(c, key, kFile); };

    GameObject& root = SceneUi::Rect("Vorn_ConsentScript", nullptr);
    auto* script = root.AddComponent<Vorn_ConsentScript>();
    script->PrivacyPolicyLink = text("PrivacyPolicyLink");
    script->TermConditionsLink = text("TermConditionsLink");
    script->SplashScreen = std::string(SceneName(Scenes::MySplashScreen));
    Ref<Vorn_ConsentScript> s(script);

    // The dialog must stay the first child: the script takes it from there.
    GameObject& dialog = SceneUi::Rect("dialog", &root.transform(), {900, 520});
    dialog.AddComponent<Image>()->color = {0.08f, 0.09f, 0.12f, 0.95f};
    Transform* d = &dialog.transform();
    SceneUi::Label("consentTitle", d, text("title"), 36, {820, 70}, {0, 180});
    SceneUi::Label("consentMessage", d, text("message"), 24, {820, 140}, {0, 70});
    SceneUi::BoundButton("openPrivacyPolicy", d, text("privacy"), [s] { if (s) s->openPrivacyPolicy(); },
                         {300, 56}, {-170, -40});
    SceneUi::BoundButton("openTermPolicy", d, text("terms"), [s] { if (s) s->openTermPolicy(); }, {300, 56},
                         {170, -40});
    SceneUi::BoundButton("No", d, text("no"), [s] { if (s) s->No(); }, {260, 72}, {-170, -170});
    SceneUi::BoundButton("Yes", d, text("yes"), [s] { if (s) s->Yes(); }, {260, 72}, {170, -170});
    dialog.SetActive(false);

    StartupObjects::Add();
}

}  // namespace vorn
