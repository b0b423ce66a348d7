#include "game/scenes/OpponentCars.h"

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/CarBuilder.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/EnforcedAntiRoll.h"
#include "game/gameplay/RandomAICarColor.h"
#include "game/gameplay/VehicleManager.h"
#include "game/scenes/LevelPieces.h"

namespace vorn::OpponentCars {

ObjectTemplate Template(int n) {
    CarDesign design;
    design.name = "Opponent" + std::to_string(n + 1);
    design.externalController = true;
    design.lights = false;
    return ObjectTemplate(design.name, [design, n] {
        GameObject& car = CarBuilder::Build(design);
        // A painted shell over the body box, so that the random colour shows.
        GameObject& shell = GameObject::Create("BodyShell", &car.transform());
        shell.transform().SetLocalPosition({0, design.bodyClearance + design.bodySize.y / 2, 0});
        shell.AddComponent<MeshFilter>()->sharedMesh = MeshGenerator::Box(design.bodySize);
        shell.AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>("Opponent_Body", "Standard")};

        auto* ai = car.AddComponent<AICarController>();
        ai->obstacleLayers = Layers::Mask(LevelPieces::kObstacleLayer);
        ai->nextWaypointPassRadius = 8;  // the test circuits' waypoints sit a few units apart
        ai->limitSpeed = true;
        ai->maximumSpeed = 80.0f + 5.0f * static_cast<float>(n);
        // The field spreads over the road, each car in its own lane (its grid slot's, see the race
        // layouts), and leaves the player room: no shoving from behind or from the side.
        ai->laneOffset = kLanes[static_cast<std::size_t>(n) % std::size(kLanes)];
        ai->keepClearDistance = 12;
        car.AddComponent<RandomAICarColor>()->carColors = {
            {0.85f, 0.1f, 0.1f, 1}, {0.1f, 0.35f, 0.9f, 1}, {0.95f, 0.75f, 0.1f, 1},
            {0.1f, 0.7f, 0.3f, 1},  {0.6f, 0.2f, 0.8f, 1},  {0.9f, 0.9f, 0.9f, 1}};
        car.AddComponent<EnforcedAntiRoll>();
        car.AddComponent<VehicleManager>()->vehicleType = VehicleType::AI;
        return &car;
    });
}

}  // namespace vorn::OpponentCars
