#pragma once
// Small levels laid with the track builder for tests that need a level of known shape (the game's
// own levels come from content/levels/, see LevelCatalogue): every mode has kCount of them, each
// carrying every tag the vehicle manager reacts to ("CheckPoint", "Nitro", "SpiralEnter",
// "SpiralExit", "Finish", "DeadZone", "Hurdle"). The cars start at the origin
// facing +z; the finish is kFinishZ ahead. GT and mega-ramp levels are scenes of their own at
// build index 8 + i and 28 + i; the impossible and race modes instance a template.
#include <glm/glm.hpp>

#include "engine/objects/ObjectTemplate.h"

namespace vorn {

class GameObject;
class SceneLoader;
struct Gameplay_Level_Props;

namespace TestLevels {

inline constexpr int kCount = 2;
inline constexpr float kFinishZ = 150;
inline constexpr glm::vec3 kSpawn{0, 0.5f, 0};
inline constexpr glm::vec3 kDeadZone{0, -15, 75};  // under the jump's gap

// Lays the track of level `index` of `mode` in the scene being built.
GameObject& Lay(int mode, int index);
ObjectTemplate Template(int mode, int index);
// The designer values of the level (rewards, chances, timer); the spawn point is the scene's.
Gameplay_Level_Props Props(int mode, int index);
// The GT and mega-ramp level scenes.
void Register(SceneLoader& list);

}  // namespace TestLevels
}  // namespace vorn
