/*
 * Fills the engine's scene list at fixed build indices, pairing each scene's name with the
 * function that builds it where there is one. The four mode scenes come from one builder factory
 * and differ only in its argument, and the level scenes are added through the catalogue.
 */
#include "game/scenes/GameScenes.h"

#include "engine/Engine.h"
#include "game/core/Scenes.h"
#include "game/scenes/ConsentScene.h"
#include "game/scenes/GameplayScenes.h"
#include "game/scenes/LevelSelectionScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/PlayerSelectionScene.h"
#include "game/scenes/SplashScene.h"
#include "game/scenes/LevelCatalogue.h"
#include "game/scenes/SceneSounds.h"

namespace vorn {

void RegisterGameScenes(Engine& engine) {
    SceneLoader& list = engine.scenes;
    auto add = [&](int index, Scenes scene, SceneBuilder builder) {
        list.Register(index, std::string(SceneName(scene)), std::move(builder));
    };
    // Scenes without a builder yet hold only their name.
    add(0, Scenes::MySplashScreen, BuildSplashScene);
    add(1, Scenes::MyMainMenu, BuildMainMenuScene);
    add(2, Scenes::MyLevelSelection, BuildLevelSelectionScene);
    add(3, Scenes::MyPlayerSelection, BuildPlayerSelectionScene);
    // The argument is the mode, not the build index: index 4 + n gets mode n, so index 6 builds
    // mode 2.
    add(4, Scenes::MyGamePlayGT, GameplayScenes::Builder(0));
    add(5, Scenes::MyGamePlayMega, GameplayScenes::Builder(1));
    add(6, Scenes::MyGamePlayImpossible, GameplayScenes::Builder(2));
    add(7, Scenes::MyGamePlayMultiPlayer, GameplayScenes::Builder(3));
    // GT and mega-ramp level scenes take 8 + i and 28 + i, from content/levels/.
    LevelCatalogue::Register(list);
    add(kGeneralGameplaySceneIndex, Scenes::MyGamePlay, {});
    // Goes straight to Register because its name is a string constant, while add takes a Scenes
    // value.
    list.Register(kConsentSceneIndex, kConsentScene, BuildConsentScene);
    SceneSounds::ApplyMix(engine.audio);
}

const char* FirstGameScene() { return kConsentScene; }

}  // namespace vorn
