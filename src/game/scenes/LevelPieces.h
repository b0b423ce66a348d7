#pragma once
// The gameplay pieces a level brings besides its road (see the convention at the top of
// TestLevels.h): the opponents' route, brake zones and spawn points, camera-angle zones over jumps
// and the finish sequence. Test levels and content levels build them through these functions so
// that the gameplay scene finds them the same way. Positions are world positions; headings are
// degrees about the vertical (0 faces +z, positive turns right), as TrackBuilder lays them.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioClip.h"

namespace vorn {

class AIWaypointsContainer;
class CameraAngleChanger;
class FinishAnimation;
class GameObject;
class Transform;

namespace LevelPieces {

// What the opponents' obstacle rays see: hurdles, walls and props, not the road or the cars.
inline constexpr int kObstacleLayer = 8;
inline constexpr const char* kSpawnPointPrefix = "AISpawnPoint";
inline constexpr const char* kIntroCameraPrefix = "IntroCamera";
// The finish sequence's cuts, in seconds after the player's finish (scaled time).
inline constexpr double kFinishCutTimes[] = {0.0, 1.6, 3.2};

// "AIWaypointsContainer" with one child per point, "Waypoint_<i>", in driving order.
AIWaypointsContainer& Waypoints(Transform* parent, const std::vector<glm::vec3>& points);
// A trigger volume where opponents slow to `targetSpeed` km/h.
GameObject& BrakeZone(Transform* parent, const glm::vec3& center, const glm::vec3& size, float heading,
                      float targetSpeed);
// "AISpawnPoint<index>": where opponent `index` starts, facing `heading`.
GameObject& SpawnPoint(Transform* parent, int index, const glm::vec3& at, float heading);
// The voice-overs of the camera-angle zones, in caption order ("AMAZING!", "IMPRESSIVE!", "ROCK ON!").
std::vector<std::shared_ptr<AudioClip>> VoiceOvers();
// A camera-angle zone across the road at `center`, facing `heading`: two swung pivot poses, and a
// side camera beside the road (used when stopFollowing). `voiceOvers` may be empty.
CameraAngleChanger& CameraAngleZone(Transform* parent, const glm::vec3& center, const glm::vec3& size, float heading,
                                    bool stopFollowing = false,
                                    std::vector<std::shared_ptr<AudioClip>> voiceOvers = {});
// The victory and defeat sequence under the finish object (inactive until the player's finish
// activates the finish's children): the car is shown on the road at `display`, facing
// `heading`; three victory cameras and two defeat cameras take turns at kFinishCutTimes.
FinishAnimation& FinishSequence(GameObject& finish, const glm::vec3& display, float heading);

}  // namespace LevelPieces
}  // namespace vorn
