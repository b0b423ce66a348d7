#pragma once
// The build list of the game.
//
//   0–7     the front-end and mode scenes, in Scenes order without MyGamePlay
//   8 + i   GT level i            (20 slots)
//   28 + i  mega-ramp level i     (20 slots)
//   48      MyGamePlay
//   49      the consent scene, the first scene of a run
// Scenes are loaded by name; the level scenes are loaded additively by build index.
namespace vorn {

class Engine;

inline constexpr int kGTLevelSceneBase = 8;
inline constexpr int kMegaLevelSceneBase = 28;
inline constexpr int kLevelSceneSlots = 20;
inline constexpr int kGeneralGameplaySceneIndex = kMegaLevelSceneBase + kLevelSceneSlots;
inline constexpr int kConsentSceneIndex = kGeneralGameplaySceneIndex + 1;
inline constexpr const char* kConsentScene = "MyConsentScreen";

// Adds every scene of the game's catalogue to the engine's build list.
void RegisterGameScenes(Engine& engine);
// The scene a run starts in.
const char* FirstGameScene();

}  // namespace vorn
