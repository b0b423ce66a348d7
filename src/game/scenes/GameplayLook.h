#pragma once
// How a gameplay scene looks and sounds beyond its UI: the four sky moods, the vehicles' paint
// (from vehicles.json), a chase camera when the scene has none yet, the mood follower, the race
// music and the gameplay effects' clips. GameplayScenes calls Dress once its objects exist.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace vorn {

class GameObject;
class Material;
class Vorn_GameController;

namespace GameplayLook {

std::vector<std::shared_ptr<Material>> Skies();
// The paint of vehicle n as the showroom lists it; a red when it lists none.
glm::vec4 VehicleColor(int n);
// `camera` is the scene's main camera; it is put on a chase rig unless it already rides one.
// Makes an exhaust object a nitro flame: blue-hot glowing particles riding with the car, blown
// backwards. The vehicle manager shows it while nitro burns.
void NitroFlame(GameObject& exhaust);
void Dress(Vorn_GameController& controller, GameObject& camera);

}  // namespace GameplayLook
}  // namespace vorn
