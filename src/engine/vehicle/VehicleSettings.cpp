#include "engine/vehicle/VehicleSettings.h"

#include <exception>

#include "engine/Engine.h"

namespace vorn {

// The engine's settings, made here so that the core, below the vehicles, never needs their type.
VehicleSettings& Engine::vehicleSettings() {
    if (!vehicleSettings_)
        vehicleSettings_ = UpperPart<VehicleSettings>(new VehicleSettings, [](VehicleSettings* s) { delete s; });
    return *vehicleSettings_;
}

VehicleSettings& VehicleSettings::Instance() { return Engine::Current().vehicleSettings(); }

bool VehicleSettings::Halted() {
    if (!haltHook) return false;
    try {
        return haltHook();
    } catch (const std::exception& e) {
        if (!warned_) Engine::Current().log.Error(std::string("vehicle halt hook failed: ") + e.what());
    } catch (...) {
        if (!warned_) Engine::Current().log.Error("vehicle halt hook failed");
    }
    // Reached only after a throw, so a hook that keeps failing logs once.
    warned_ = true;
    return false;
}

}  // namespace vorn
