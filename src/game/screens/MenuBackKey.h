#pragma once
// The back key of a menu screen: the "back" action (Escape, P, a controller's B or Start unless
// the player bound others) runs `back`, which the scene builder sets to what going back means on that screen:
// close the open pop-up first, else leave for the previous screen. Nothing happens while the
// loading panel shows, so a back key pressed during a scene change does not start a second one.
#include <functional>

#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace vorn {

class MenuBackKey final : public Behaviour {
public:
    std::function<void()> back;
    Ref<GameObject> loadingPanel;

    void Update() override;
};

}  // namespace vorn
