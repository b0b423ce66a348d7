/*
 * Tells whether the vehicles are halted by asking the game's hook, counting a missing or throwing
 * hook as no.
 */
#include "engine/vehicle/VehicleSettings.h"

#include <exception>

#include "engine/Engine.h"

namespace vorn {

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
