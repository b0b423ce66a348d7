#pragma once
// On a trigger volume before a sharp turn: computer-driven cars inside it slow to targetSpeed.
#include "engine/objects/Behaviour.h"

namespace vorn {

class AIBrakeZone final : public Behaviour {
public:
    float targetSpeed = 50;  // km/h
};

}  // namespace vorn
