#include "game/scenes/OpponentCars.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/CarBuilder.h"
#include "engine/vehicle/EngineSound.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/EnforcedAntiRoll.h"
#include "game/gameplay/RandomAICarColor.h"
#include "game/gameplay/RandomAITexture.h"
#include "game/gameplay/VehicleManager.h"
#include "game/scenes/LevelPieces.h"
#include "game/scenes/SceneSounds.h"

namespace vorn::OpponentCars {

namespace {
constexpr float kEngineNearDistance = 6;  // metres within which an opponent is heard at full level
constexpr float kEngineVolume = 0.6f;  // of the player's engine levels
}  // namespace

ObjectTemplate Template(int n) {
    CarDesign design;
    design.name = "Opponent" + std::to_string(n + 1);
    design.externalController = true;
    design.lights = false;
    design.engineSound = SceneSounds::Clip("engine_loop");
    return ObjectTemplate(design.name, [design, n] {
        GameObject& car = CarBuilder::Build(design);
        // The opponents are heard where they are: near and to one side, fading with distance, and
        // softer than the player's own engine.
        if (auto* engine = car.transform().Find("EngineSound")) {
            if (auto* source = engine->gameObject().GetComponent<AudioSource>()) {
                source->spatialBlend = 1;
                source->minDistance = kEngineNearDistance;
            }
            if (auto* note = engine->gameObject().GetComponent<EngineSound>()) {
                note->idleVolume *= kEngineVolume;
                note->topVolume *= kEngineVolume;
            }
        }
        // A painted shell over the body box, so that the random colour shows.
        GameObject& shell = GameObject::Create("BodyShell", &car.transform());
        shell.transform().SetLocalPosition({0, design.bodyClearance + design.bodySize.y / 2, 0});
        shell.AddComponent<MeshFilter>()->sharedMesh = MeshGenerator::Box(design.bodySize);
        auto paint = std::make_shared<Material>("Opponent_Body", "Standard");
        shell.AddComponent<MeshRenderer>()->materials = {paint};
        // Each opponent's own livery pattern, drawn at random under its random colour.
        auto* livery = car.AddComponent<RandomAITexture>();
        livery->mat = paint;
        for (const char* pattern : {"white", "checker", "stripes", "grid", "noise"})
            livery->texArr.push_back(
                std::make_shared<Texture>(Texture{pattern, std::string("builtin:") + pattern, 64, 64}));

        auto* ai = car.AddComponent<AICarController>();
        ai->obstacleLayers = Layers::Mask(LevelPieces::kObstacleLayer);
        ai->nextWaypointPassRadius = 8;  // the test circuits' waypoints sit a few units apart
        ai->limitSpeed = true;
        ai->maximumSpeed = 74.0f + 4.0f * static_cast<float>(n);
        // The field spreads over the road, each car in its own lane (its grid slot's, see the race
        // layouts), and leaves the player room: no shoving from behind or from the side.
        ai->laneOffset = kLanes[static_cast<std::size_t>(n) % std::size(kLanes)];
        ai->keepClearDistance = 12;
        car.AddComponent<RandomAICarColor>()->carColors = {{0.85f, 0.1f, 0.1f, 1},  {0.1f, 0.35f, 0.9f, 1},
                                                           {0.95f, 0.75f, 0.1f, 1}, {0.1f, 0.7f, 0.3f, 1},
                                                           {0.6f, 0.2f, 0.8f, 1},   {0.9f, 0.9f, 0.9f, 1}};
        car.AddComponent<EnforcedAntiRoll>();
        car.AddComponent<VehicleManager>()->vehicleType = VehicleType::AI;
        return &car;
    });
}

}  // namespace vorn::OpponentCars
