#pragma once
// An area of the screen the player drags across (to orbit the chase camera). It reports whether
// it is pressed and the drag since it was last read, in UI pixels. Hiding it releases it.
#include <glm/glm.hpp>

#include "engine/ui/Selectable.h"

namespace vorn {

class TouchDragArea final : public Selectable {
public:
    bool pressed() const { return pressed_; }
    bool Press();
    bool Drag(const glm::vec2& delta);
    bool Release();
    // The drag gathered since the last call.
    glm::vec2 TakeDelta();

    void OnDisable() override;

private:
    bool pressed_ = false;
    glm::vec2 delta_{0};
};

}  // namespace vorn
