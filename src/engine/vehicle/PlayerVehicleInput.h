#pragma once
// The player's driving input, read from every source and combined:
//   bindings   the actions "throttle", "brake" (reverse when stopped), "left", "right" and
//              "handbrake" through the player's bindings (Input): keys, controller buttons and
//              axes, and the virtual controls of the script runner
//   on screen  the active MobileControls layout (touch buttons or steering wheel)
// The strongest demand wins; opposite steering demands cancel. Bound axes steer analogue.
#include "engine/objects/Ref.h"
#include "engine/vehicle/VehicleInputs.h"

namespace vorn {

class Input;
class MobileControls;

class PlayerVehicleInput {
public:
    static VehicleInputs Read(const Input& input, const MobileControls* onScreen);
    // The running engine's input and the first active on-screen controls.
    static VehicleInputs Read();
    // The same, keeping the on-screen controls found in `onScreen` for the next read: they are
    // looked for again only once gone or inactive (the look walks every object).
    static VehicleInputs Read(Ref<MobileControls>& onScreen);
};

}  // namespace vorn
