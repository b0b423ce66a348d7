#pragma once
// Turns its object about its own up axis at a steady rate on the scaled clock (pickups that
// catch the eye; they stand still in a pause).
#include "engine/objects/Behaviour.h"

namespace vorn {

class Spin final : public Behaviour {
public:
    float degreesPerSecond = 90;
    float bobHeight = 0;  // up and down by this much about where it started
    float bobSeconds = 1.6f;

    void Start() override;
    void Update() override;

private:
    glm::vec3 home_{0};
    double t_ = 0;
};

}  // namespace vorn
