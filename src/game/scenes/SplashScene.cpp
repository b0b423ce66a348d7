/*
 * Builds the splash screen: a canvas with its picture, title and progress bar, then a separate
 * object whose Vorn_SplashScreen is given that bar, a wait time and the main menu as next scene.
 * The canvas children are made from back to front, so the backdrop must stay first.
 */
#include "game/scenes/SplashScene.h"

#include "game/scenes/SceneUi.h"
#include "game/scenes/StartupObjects.h"
#include "game/screens/FPSDisplay.h"
#include "game/screens/Vorn_SplashScreen.h"

namespace vorn {

void BuildSplashScene() {
    using namespace SceneUi;
    GameObject& canvas = SceneUi::Rect("SplashCanvas", nullptr);
    canvas.AddComponent<Image>()->color = {0.05f, 0.07f, 0.14f, 1};
    Transform* c = &canvas.transform();
    Backdrop("splashBackdrop", c, {0.16f, 0.3f, 0.55f, 1});
    Icon("splashIcon", c, "car", glm::vec4(1), {260, 130}, {0, 170});
    Title("gameTitle", c, "VORN STUNTS", 96, {1000, 130}, {0, 40});
    Label("splashSubtitle", c, "OFF-ROAD STUNT DRIVING", 26, {700, 40}, {0, -40})->color = kDim;
    Image* bar = Bar("fillBar", c, {640, 28}, {0, -200}, kOrange, "fillBarBack");
    Label("splashLoading", c, "LOADING", 20, {300, 30}, {0, -240})->color = kDim;

    auto* splash = GameObject::Create("Vorn_SplashScreen").AddComponent<Vorn_SplashScreen>();
    splash->splashProps.fillBar = bar;
    splash->splashProps.waitTime = 3.0f;
    splash->splashProps.nextScene = Scenes::MyMainMenu;

    // The splash's own frame-rate label, bottom right: the measure keeps running for the whole
    // game (the object survives), its label goes with the splash.
    Text* rate = Anchor(Label("fpsLabel", c, "", 18, {200, 30}, {-110, 30}), {1, 0});
    rate->color = kDim;
    GameObject::Create("FPSDisplay").AddComponent<FPSDisplay>()->_text = rate;

    StartupObjects::Add();
}

}  // namespace vorn
