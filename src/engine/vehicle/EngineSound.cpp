/*
 * Sets an audio source's pitch and volume from a vehicle's speed and throttle. Each Update finds
 * the source and vehicle, computes both targets, eases the stored values towards them in real
 * time, and starts the clip if it is not playing.
 */
#include "engine/vehicle/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/VehicleSettings.h"

namespace vorn {

namespace {
float Fraction(float speed, float top) {
    // A missing or broken top speed counts as standing still, which gives the idle sound.
    if (!std::isfinite(speed) || !std::isfinite(top) || top <= 0) return 0;
    return std::clamp(std::abs(speed) / top, 0.0f, 1.0f);
}
}  // namespace

float EngineSound::TargetPitch(float speedKmh, float throttle, float maxSpeedKmh) const {
    float n = Fraction(speedKmh, maxSpeedKmh);
    // Revs climb fast at first and level off towards top speed.
    float revs = 1 - (1 - n) * (1 - n);
    // Half of top speed already gives 1 - 0.25 = 0.75 of the rev range.
    return idlePitch + (topPitch - idlePitch) * revs + throttleLift * std::clamp(std::abs(throttle), 0.0f, 1.0f);
}

float EngineSound::TargetVolume(float speedKmh, float throttle, float maxSpeedKmh) const {
    // Full throttle counts as at least 40% of top speed, so revving on the spot is heard.
    float n = std::max(Fraction(speedKmh, maxSpeedKmh), std::clamp(std::abs(throttle), 0.0f, 1.0f) * 0.4f);
    return idleVolume + (topVolume - idleVolume) * n;
}

void EngineSound::Update() {
    AudioSource* s = source ? source.get() : GetComponent<AudioSource>();
    VehicleController* v = vehicle ? vehicle.get() : GetComponentInParent<VehicleController>();
    if (!s || !v) return;
    Engine& e = Engine::Current();
    bool halted = e.vehicleSettings().Halted();
    float speed = halted ? 0 : v->speed(), throttle = halted ? 0 : v->throttleInput;
    float pitch = TargetPitch(speed, throttle, v->maxspeed), volume = TargetVolume(speed, throttle, v->maxspeed);
    // A negative pitch_ means nothing is stored yet, so the first values apply without easing.
    if (pitch_ < 0) {
        pitch_ = pitch;
        volume_ = volume;
    } else {
        float dt = static_cast<float>(e.time.UnscaledDeltaTime());
        float k = response > 0 ? std::clamp(dt / response, 0.0f, 1.0f) : 1.0f;
        pitch_ += (pitch - pitch_) * k;
        volume_ += (volume - volume_) * k;
    }
    s->pitch = pitch_;
    s->volume = volume_;
    if (s->isActiveAndEnabled() && s->clip && !s->isPlaying()) s->Play();
}

}  // namespace vorn
