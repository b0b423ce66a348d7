#pragma once
// The scenes screens move between. A scene is loaded by its member's name, spelled exactly as the
// member, so the build list (game/scenes/GameScenes.cpp) registers a scene under each of these.
// The values are the members' own; the build indices of the scenes are another matter.
#include <array>
#include <optional>
#include <string_view>

namespace vorn {

enum class Scenes : int {
    MySplashScreen = 0,
    MyMainMenu = 1,
    MyLevelSelection = 2,
    MyPlayerSelection = 3,
    MyGamePlay = 4,  // a general gameplay scene; level selection never picks it
    MyGamePlayGT = 5,
    MyGamePlayMega = 6,
    MyGamePlayImpossible = 7,
    MyGamePlayMultiPlayer = 8,
};

inline constexpr std::array<Scenes, 9> kAllScenes = {
    Scenes::MySplashScreen,    Scenes::MyMainMenu,           Scenes::MyLevelSelection,
    Scenes::MyPlayerSelection, Scenes::MyGamePlay,           Scenes::MyGamePlayGT,
    Scenes::MyGamePlayMega,    Scenes::MyGamePlayImpossible, Scenes::MyGamePlayMultiPlayer,
};

// The member's name; empty for a value that is not a member.
constexpr std::string_view SceneName(Scenes scene) {
    switch (scene) {
        case Scenes::MySplashScreen: return "MySplashScreen";
        case Scenes::MyMainMenu: return "MyMainMenu";
        case Scenes::MyLevelSelection: return "MyLevelSelection";
        case Scenes::MyPlayerSelection: return "MyPlayerSelection";
        case Scenes::MyGamePlay: return "MyGamePlay";
        case Scenes::MyGamePlayGT: return "MyGamePlayGT";
        case Scenes::MyGamePlayMega: return "MyGamePlayMega";
        case Scenes::MyGamePlayImpossible: return "MyGamePlayImpossible";
        case Scenes::MyGamePlayMultiPlayer: return "MyGamePlayMultiPlayer";
    }
    return {};
}

constexpr std::optional<Scenes> SceneFromName(std::string_view name) {
    for (Scenes s : kAllScenes)
        if (SceneName(s) == name) return s;
    return std::nullopt;
}

}  // namespace vorn
