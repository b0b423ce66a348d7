#pragma once
// Keeps one designer-set music object alive across scene changes: the first one of a run
// survives every load, and copies of it in later scenes remove themselves when created.
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class BgSoundController final : public Behaviour {
public:
    static inline Ref<BgSoundController> instance;
    static BgSoundController* Instance() { return instance.get(); }

    void Awake() override;
};

}  // namespace vorn
