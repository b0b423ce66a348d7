#pragma once
// Shows another object exactly while this one is active: a label that lives in a UI tree of its own
// choosing (a screen's scrolled layout) for an object the screen shows and hides (a showroom car).
#include "engine/objects/Behaviour.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"

namespace vorn {

class ShownAlong final : public Behaviour {
public:
    Ref<GameObject> shown;

    void OnEnable() override {
        if (shown) shown->SetActive(true);
    }
    void OnDisable() override {
        if (shown) shown->SetActive(false);
    }
};

}  // namespace vorn
