#pragma once
// How a level (a level scene or a level template) exposes itself to the gameplay scene. The
// gameplay scene owns the controller, the player's vehicles, the chase camera, the intro
// sequence (StartAnimation with its cameras) and the opponent templates; the level brings the
// rest, found by name or by type once it is in place (the intro waits for the level and the
// player's car):
//   "AISpawnPoint0" .. "AISpawnPoint<n-1>"  transforms where the race opponents start, facing
//                          their start direction; opponent template i goes to spawn point i
//                          (counting stops at the first missing number). Race mode only.
//   AIWaypointsContainer   one component in the level ("AIWaypointsContainer"), its waypoints in
//                          driving order round a closed circuit; `target` for chasing cars.
//   AIBrakeZone            components on trigger volumes before sharp turns.
//   CameraAngleChanger     components on trigger volumes over jumps, with their pivot poses as
//                          children; LevelPieces::CameraAngleZone builds one.
//   "Finish"               the tagged finish trigger; its children are inactive until the
//                          player's finish activates them; one of them carries FinishAnimation
//                          with its display pose and cameras (LevelPieces::FinishSequence).
//   "IntroCamera0" .. "IntroCamera3"  optional poses of the intro's cuts; without them the
//                          intro places its cameras round the player's car.
// The player's spawn point stays a Gameplay_Level_Props value. LevelPieces (LevelPieces.h)
// builds each of these pieces the same way for test levels and content levels.
//
// Small levels laid with the track builder for tests that need a level of known shape (the game's
// own levels come from content/levels/, see LevelCatalogue): every mode has kCount of them, each carrying every tag the vehicle manager reacts to ("CheckPoint", "Nitro",
// "SpiralEnter", "SpiralExit", "Finish", "DeadZone", "Hurdle"). The cars start at the origin
// facing +z; the finish is kFinishZ ahead, except in the race mode, where a closed circuit with
// opponents, waypoints and brake zones brings them back over a finish line behind the start.
// GT and mega-ramp levels are scenes of their own at build index 8 + i and 28 + i; the impossible
// and race modes instance a template.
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

// The race circuit: a closed loop of two long and two short straights joined by right-hand
// turns, starting at kCircuitStartZ on the start straight through the origin. Opponents start
// on a grid ahead of the player, the finish line lies behind the start, and a lap of the route
// ends just before the line.
inline constexpr int kRaceMode = 3;
inline constexpr float kCircuitStartZ = -40;
inline constexpr float kFinishLineZ = -25;
inline constexpr float kStraight = 100;
inline constexpr float kShortStraight = 60;
inline constexpr float kFirstWaypointZ = 40;
inline constexpr float kLastWaypointZ = -35;
inline constexpr float kBrakeZoneSpeed = 45;  // km/h, before each turn
inline constexpr int kOpponentSpawns = 3;
inline constexpr glm::vec3 kOpponentGrid[kOpponentSpawns] = {{-3, 0.3f, 8}, {3, 0.3f, 14}, {-3, 0.3f, 20}};

// Lays the track of level `index` of `mode` in the scene being built.
GameObject& Lay(int mode, int index);
// The race circuit of race level `index`, with its route, brake zones and opponent spawn points.
GameObject& RaceCircuit(int index);
ObjectTemplate Template(int mode, int index);
// The designer values of the level (rewards, chances, timer); the spawn point is the scene's.
Gameplay_Level_Props Props(int mode, int index);
// The GT and mega-ramp level scenes.
void Register(SceneLoader& list);

}  // namespace TestLevels
}  // namespace vorn
