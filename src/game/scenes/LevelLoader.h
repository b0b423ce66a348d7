#pragma once
// Lays a level from its track layout (LevelLayout.h) with the track builder, in the scene being
// built. The tree it makes:
//
//   <root>                   RacingLine (the line a driver follows)
//     Straight_0, Ramp_1 ... road pieces; tagged zones "CheckPoint_1", "NitroPickup_1",
//                            "SpiralEnter_1", "SpiralExit_1", "Finish" (with its finish
//                            sequence), "DeadZone", hurdles "Hurdle_1" (moving ones ride a
//                            kinematic body and an MRS_Manager)
//     BoostPad_1 ...         boost pads (BoostPad); Platform_n pieces and Swing_1 ... arms move
//                            with LevelMover on kinematic bodies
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

    // A jump element's flight: the take-off speed at which a car leaving its ramp touches down
    // `aim` units past the lip just as its path meets the landing ramp at the ramp's own slope.
    struct JumpFlight {
        float speed = 0;  // m/s at the lip
        float landingSlope = 0;  // degrees the landing ramp falls
        float aim = 0;  // units from the lip to the touchdown
        bool lands = false;  // false: no flight comes down onto the landing that way
    };
    static JumpFlight PlanJump(const LayoutStep& jump);
    // Half the sweep of a swinging obstacle's head across the road, about its pivot, units.
    static float SwingReach(const LayoutStep& swing);
};

}  // namespace vorn
