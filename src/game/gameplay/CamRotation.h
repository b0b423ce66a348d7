#pragma once
// On the chase camera's touch-drag area: while the player is not dragging it, the chase camera
// orbits the car on its own at `speed` degrees per second (real time, so it also turns in slow
// motion).
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class ChaseCamera;
class TouchDragArea;

class CamRotation final : public Behaviour {
public:
    Ref<ChaseCamera> cC_Camera;  // designer-set
    float speed = 5;
    Ref<TouchDragArea> mobileUIDrag;  // the own drag area, taken on the first frame

    void Start() override;
    void Update() override;
};

}  // namespace vorn
