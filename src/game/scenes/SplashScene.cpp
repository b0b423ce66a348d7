#include "game/scenes/SplashScene.h"

#include "game/scenes/SceneUi.h"
#include "game/scenes/StartupObjects.h"
#include "game/screens/Vorn_SplashScreen.h"

namespace vorn {

void BuildSplashScene() {
    GameObject& canvas = SceneUi::Rect("SplashCanvas", nullptr);
    canvas.AddComponent<Image>()->color = {0.05f, 0.05f, 0.07f, 1};
    SceneUi::Label("gameTitle", &canvas.transform(), "VORN STUNTS", 72, {900, 120}, {0, 60});
    SceneUi::Picture("fillBarBack", &canvas.transform(), {0.2f, 0.2f, 0.24f, 1}, {640, 24}, {0, -200});
    Image* bar = SceneUi::Picture("fillBar", &canvas.transform(), {0.95f, 0.62f, 0.1f, 1}, {640, 24}, {0, -200});
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0);

    auto* splash = GameObject::Create("Vorn_SplashScreen").AddComponent<Vorn_SplashScreen>();
    splash->splashProps.fillBar = bar;
    splash->splashProps.waitTime = 3.0f;
    splash->splashProps.nextScene = Scenes::MyMainMenu;

    StartupObjects::Add();
}

}  // namespace vorn
