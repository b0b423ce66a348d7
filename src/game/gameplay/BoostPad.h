#pragma once
// A pad on the road that pushes every car driving over it forward, along the pad's own +z, up
// to `speed`: each physics step a car touches the pad it gains up to `push` m/s² of speed that
// way, never more than brings it to `speed`. A car entering the pad hears the pad's whoosh once.
// Unlike a nitro pickup it gives nothing to keep: the push is over when the car leaves the pad.
#include <memory>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

struct AudioClip;
class AudioSource;
class Rigidbody;

class BoostPad final : public Behaviour {
public:
    float speed = 150;  // km/h a car is pushed up to
    float push = 50;  // m/s² at most
    std::shared_ptr<AudioClip> sound;  // optional
    Ref<AudioSource> source;  // plays `sound`; optional

    // Cars on the pad now, for tests.
    int carsOnPad() const { return static_cast<int>(onPad_.size()); }

    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    struct OnPad {
        Ref<Rigidbody> body;
        int contacts = 0;  // colliders of that car inside the pad
    };
    std::vector<OnPad> onPad_;
};

}  // namespace vorn
