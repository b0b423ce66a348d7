#pragma once
// The player's driving input, read from every source and combined:
//   keyboard   up / w throttle, down / s brake (reverse when stopped), left / a, right / d,
//              space hand brake
//   controls   the named virtual controls "throttle", "brake", "left", "right" (script runner)
//   gamepad    right trigger throttle, left trigger brake, left stick steering, button x hand
//              brake (the axes and keys GameControllers publishes; a is the game's nitro)
//   on screen  the active MobileControls layout (touch buttons or steering wheel)
// The strongest demand wins; opposite steering demands cancel.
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
