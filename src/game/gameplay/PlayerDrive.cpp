/*
 * Chooses what drives the player's car and reports the car's state as JSON. Hand switches between
 * driver components on the active car, adding one the first time it is wanted and only disabling
 * it afterwards. State reads the car afresh on each call and keeps nothing between calls.
 */
#include "game/gameplay/PlayerDrive.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "game/gameplay/Autopilot.h"
#include "game/gameplay/Gameplay_Level_Props.h"
#include "game/gameplay/RacingLine.h"
#include "game/gameplay/RoadEyesDriver.h"
#include "game/gameplay/VehicleManager.h"
#include "game/gameplay/Vorn_GameController.h"

namespace vorn::PlayerDrive {

namespace {
// Also hands back the controller, which is not null whenever a car is returned; State relies on
// that.
GameObject* PlayerCar(Vorn_GameController*& gc) {
    gc = FindObjectOfType<Vorn_GameController>();
    return gc ? gc->activeCar.get() : nullptr;
}
}  // namespace

std::optional<Driver> Parse(const std::string& word) {
    if (word == "off") return Driver::Inputs;
    if (word == "autopilot") return Driver::Autopilot;
    if (word == "eyes") return Driver::Eyes;
    return std::nullopt;
}

bool Hand(Driver driver) {
    Vorn_GameController* gc = nullptr;
    GameObject* car = PlayerCar(gc);
    if (!car) return false;
    // The one handing over lets go of its controls first (disabling does), then the next takes them.
    auto* pilot = car->GetComponent<Autopilot>();
    auto* eyes = car->GetComponent<RoadEyesDriver>();
    // For Inputs both components are switched off and none takes over.
    if (pilot && driver != Driver::Autopilot) pilot->SetEnabled(false);
    if (eyes && driver != Driver::Eyes) eyes->SetEnabled(false);
    if (driver == Driver::Autopilot) {
        if (!pilot) pilot = car->AddComponent<Autopilot>();
        pilot->SetEnabled(true);
    } else if (driver == Driver::Eyes) {
        if (!eyes) eyes = car->AddComponent<RoadEyesDriver>();
        eyes->SetEnabled(true);
    }
    return true;
}

nlohmann::ordered_json State() {
    using json = nlohmann::ordered_json;
    Vorn_GameController* gc = nullptr;
    GameObject* car = PlayerCar(gc);
    // Becomes a JSON null, so a reader can tell that there is no car.
    if (!car) return nullptr;
    json p;
    glm::vec3 pos = car->transform().position();
    p["position"] = {pos.x, pos.y, pos.z};
    glm::vec3 f = car->transform().forward();
    // Degrees from the +Z axis towards +X: facing +Z gives 0, facing +X gives 90.
    p["heading"] = glm::degrees(std::atan2(f.x, f.z));
    auto* vc = car->GetComponent<VehicleController>();
    p["speedKmh"] = vc ? vc->speed() : 0.0f;
    p["grounded"] = vc && vc->isGrounded();
    auto* vm = car->GetComponent<VehicleManager>();
    p["lastCheckpoint"] = vm && !vm->lastCheckPoint.empty() ? json(vm->lastCheckPoint) : json(nullptr);
    const Gameplay_Level_Props* level = gc->Level();
    // Deaths can outnumber the chances, so the difference is held at 0.
    p["chancesLeft"] = level ? std::max(0, level->survivalChances - gc->deadCount) : 0;
    // Along the racing line: the metres up to its point nearest the car, over its whole length.
    float behind = 0, total = 0;
    if (auto* line = FindObjectOfType<RacingLine>(); line && line->points.size() > 1) {
        int nearest = line->Nearest(pos);
        for (std::size_t i = 1; i < line->points.size(); ++i) {
            float d = glm::distance(line->points[i - 1].position, line->points[i].position);
            // Segment i ends at point i, so with four segments of 10 and the nearest point 2,
            // behind is 20 of 40 and the progress 0.5.
            if (static_cast<int>(i) <= nearest) behind += d;
            total += d;
        }
        if (line->closed) total += glm::distance(line->points.back().position, line->points.front().position);
    }
    p["progress"] = total > 0 ? behind / total : 0.0f;
    p["distance"] = behind;
    auto* pilot = car->GetComponent<Autopilot>();
    auto* eyes = car->GetComponent<RoadEyesDriver>();
    // Autopilot is named first should both components be enabled.
    p["driver"] = pilot && pilot->enabled() ? "autopilot" : eyes && eyes->enabled() ? "eyes" : "inputs";
    return p;
}

}  // namespace vorn::PlayerDrive
