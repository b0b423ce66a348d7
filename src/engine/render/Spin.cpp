/*
 * Turns the object by each frame's share of its rate and, when bobbing is on, places it on a sine
 * wave around the position Start stored.
 */
#include "engine/render/Spin.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"

namespace vorn {

void Spin::Start() { home_ = transform().localPosition(); }

void Spin::Update() {
    double dt = Engine::Current().time.DeltaTime();
    t_ += dt;
    transform().Rotate({0, degreesPerSecond * static_cast<float>(dt), 0});
    if (bobHeight != 0 && bobSeconds > 0) {
        // With bobSeconds at 1.6 the sine reaches 1 after 0.4 seconds.
        float s = static_cast<float>(std::sin(t_ * 6.2831853 / bobSeconds));
        transform().SetLocalPosition(home_ + glm::vec3(0, bobHeight * s, 0));
    }
}

}  // namespace vorn
