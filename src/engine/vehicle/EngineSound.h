#pragma once
// The engine note of a vehicle: a looping source whose pitch and volume follow the car's speed
// (km/h against its top speed), with a lift from the throttle, eased so gear-less revs sound
// smooth. It starts the loop whenever its source may sound and is silent, so a source switched
// off by the game (muted vehicles, the end of a run) stays quiet and resumes when switched on.
#include "engine/objects/Behaviour.h"
#include "engine/objects/Ref.h"

namespace vorn {

class AudioSource;
class VehicleController;

class EngineSound final : public Behaviour {
public:
    Ref<AudioSource> source;  // the one on this object when empty
    Ref<VehicleController> vehicle;  // the one above it when empty
    float idlePitch = 0.7f;
    float topPitch = 2.1f;  // at top speed
    float idleVolume = 0.3f;
    float topVolume = 0.85f;
    float throttleLift = 0.15f;  // extra pitch at full throttle
    float response = 0.15f;  // seconds to follow a change

    // What the note aims for at a speed (km/h) and throttle (0..1), for this vehicle's top speed.
    float TargetPitch(float speedKmh, float throttle, float maxSpeedKmh) const;
    float TargetVolume(float speedKmh, float throttle, float maxSpeedKmh) const;

    void Update() override;

private:
    float pitch_ = -1;
    float volume_ = -1;
};

}  // namespace vorn
