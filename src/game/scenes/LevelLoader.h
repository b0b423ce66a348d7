#pragma once
// Lays a level from its track layout (LevelLayout.h) with the track builder, in the scene being
// built. The tree it makes:
//
//   <root>                   RacingLine (the line a driver follows)
//     Straight_0, Ramp_1 ... road pieces; tagged zones "CheckPoint_1", "NitroPickup_1",
//                            "SpiralEnter_1", "SpiralExit_1", "Finish" (with its finish
//                            sequence), "DeadZone", hurdles "Hurdle_1" (moving ones ride a
//                            kinematic body and an MRS_Manager)
//     AIBrakeZone_1 ...      brake zones; CameraAngleZone_1 ... camera-angle zones
//     AIWaypointsContainer   the opponents' route, one child per waypoint
//     OpponentSpawnPoints    "AISpawnPoint0" .. up to five start poses of opponents
// The gameplay pieces follow the convention of TestLevels.h and are made by LevelPieces.
//     Props                  planes and birds (AnimationManager), trigger animations, random
//                            props (RandomActivate), lights
//
// The spawn point is not part of the tree: the gameplay scene holds it (SpawnPosition, SpawnHeading).
#include <string>

#include <glm/glm.hpp>

#include "game/scenes/LevelLayout.h"

namespace vorn {

class GameObject;

class LevelLoader {
public:
    static GameObject& Build(const LevelLayout& layout, const std::string& rootName);
    static glm::vec3 SpawnPosition(const LevelLayout& layout);
    static float SpawnHeading(const LevelLayout& layout) { return layout.heading; }
    // How fast a car may take a curve of that radius and bank, km/h.
    static float CurveSpeed(float radius, float bankDegrees);
    // The farthest a car at `speed` (m/s) leaving at `angleDegrees` flies before it has fallen
    // `drop` (negative: risen) units; 0 when it never gets there.
    static float JumpReach(float speed, float angleDegrees, float drop);
    // The speed (m/s) at which a car leaving at that angle lands `distance` units on, `drop` lower.
    static float TakeoffSpeed(float distance, float angleDegrees, float drop);
};

}  // namespace vorn
