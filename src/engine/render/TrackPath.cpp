/*
 * Builds a track's centre line as a moving frame (position, forward, up) that leaves a sample
 * after each small step. The shaping methods turn their arguments into a length and total turns
 * for Walk, which advances the frame and calls Emit. Each piece starts where the last ended, so
 * the order of calls shapes the track. Gap starts a new strip, and Strips hands out those long
 * enough to use.
 */
#include "engine/render/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vorn {

namespace {

glm::vec3 Rotate(const glm::vec3& v, float degrees, const glm::vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * v;
}

// Eases from 0 to 1 with no slope at either end; Smooth(0.5) is 0.5.
float Smooth(float t) { return t * t * (3 - 2 * t); }

bool Finite(float v) { return std::isfinite(v); }
}  // namespace

TrackPath::TrackPath(const glm::vec3& start, float headingDegrees, float width, float step)
    : step_(step > 0.05f && Finite(step) ? step : kDefaultStep),
      position_(start),
      width_(width > 0 && Finite(width) ? width : 12) {
    forward_ = Rotate(glm::vec3(0, 0, 1), Finite(headingDegrees) ? headingDegrees : 0, glm::vec3(0, 1, 0));
    // Emit appends to the last strip, so one must exist first.
    strips_.emplace_back();
    Emit();
}

void TrackPath::Emit() {
    current_.position = position_;
    current_.forward = forward_;
    // Roll tilts only the sample's up, towards the right when positive. The frame's own up_ stays
    // unrolled, so a bank does not skew later turns.
    current_.up = Rotate(up_, -roll_, forward_);
    current_.width = width_;
    strips_.back().push_back(current_);
}

void TrackPath::Walk(float length, float yaw, float pitch, float roll, float side, float climb, bool easeRoll) {
    // Written as a negation so that NaN is refused too; a refused piece adds no samples.
    if (!(length > 0) || !Finite(length) || !Finite(yaw) || !Finite(pitch) || !Finite(roll) || !Finite(side) ||
        !Finite(climb))
        return;
    // Rounding up keeps steps within step_: length 10 at step 3 gives 4 steps of 2.5.
    int n = std::max(1, static_cast<int>(std::ceil(length / step_)));
    float ds = length / static_cast<float>(n);
    float roll0 = roll_;
    for (int i = 1; i <= n; ++i) {
        float t0 = static_cast<float>(i - 1) / static_cast<float>(n),
              t1 = static_cast<float>(i) / static_cast<float>(n);
        // Half the turn before the move and half after keeps arcs on their circle.
        auto turn = [&](float share) {
            glm::vec3 right = glm::cross(up_, forward_);
            forward_ = Rotate(forward_, yaw * share, up_);
            // Nose up is a negative turn about right.
            forward_ = Rotate(forward_, -pitch * share, right);
            up_ = Rotate(up_, -pitch * share, right);
            forward_ = glm::normalize(forward_);
            // Takes out the part of up along forward, so rounding cannot slowly skew the frame.
            up_ = glm::normalize(up_ - forward_ * glm::dot(up_, forward_));
        };
        float share = 0.5f / static_cast<float>(n);
        turn(share);
        glm::vec3 right = glm::cross(up_, forward_);
        // The eased shares of side add up to 1, so the whole shift is reached whatever the step
        // count. Climb goes along world Y, not the track's up.
        position_ +=
            forward_ * ds + right * (side * (Smooth(t1) - Smooth(t0))) + glm::vec3(0, climb / static_cast<float>(n), 0);
        turn(share);
        roll_ = easeRoll ? roll0 + roll * Smooth(t1) : roll0 + roll * t1;
        // Distance counts the forward travel only, not side or climb.
        current_.distance += ds;
        Emit();
    }
}

TrackPath& TrackPath::Straight(float length) {
    Walk(length, 0, 0, 0, 0, 0, false);
    return *this;
}

TrackPath& TrackPath::Curve(float angleDegrees, float radius) {
    // Arc length is radius times angle: 90 degrees at radius 20 gives about 31.4. The angle's sign
    // picks the side, positive turning right.
    float len = std::abs(radius) * std::abs(glm::radians(angleDegrees));
    Walk(len, angleDegrees, 0, 0, 0, 0, false);
    return *this;
}

TrackPath& TrackPath::Pitch(float angleDegrees, float length) {
    Walk(length, 0, angleDegrees, 0, 0, 0, false);
    return *this;
}

TrackPath& TrackPath::Ramp(float length, float rise) {
    if (!(length > 0) || !Finite(rise) || rise == 0) return Straight(length);
    // Two arcs of equal length, up then back to level: rise = 2a(1 - cos θ)/θ with a = length/2.
    float a = length / 2, target = std::min(std::abs(rise), a * 4 / glm::pi<float>() * 0.999f);
    // The rise grows with the angle up to a quarter turn, so halving the range finds it: length 20
    // and rise 5 give about 29 degrees. Steeper requests are capped just under 4a/π, about 12.7
    // for that length.
    float lo = 1e-4f, hi = glm::pi<float>() / 2;
    for (int i = 0; i < 60; ++i) {
        float mid = (lo + hi) / 2;
        (2 * a * (1 - std::cos(mid)) / mid < target ? lo : hi) = mid;
    }
    float deg = glm::degrees((lo + hi) / 2) * (rise > 0 ? 1.0f : -1.0f);
    Walk(a, 0, deg, 0, 0, 0, false);
    Walk(a, 0, -deg, 0, 0, 0, false);
    return *this;
}

TrackPath& TrackPath::Bank(float rollDegrees, float length) {
    if (!Finite(rollDegrees)) return *this;
    // The argument is the roll to end at, not an amount to add: from 10 to 30 walks 20.
    Walk(length, 0, 0, rollDegrees - roll_, 0, 0, true);
    return *this;
}

TrackPath& TrackPath::Loop(float radius, float sideShift) {
    // The side shift sets the exit beside the entry; with none, the loop ends where it began.
    Walk(2 * glm::pi<float>() * std::abs(radius), 0, 360, 0, sideShift, 0, false);
    return *this;
}

TrackPath& TrackPath::Spiral(float angleDegrees, float radius, float rise) {
    float len = std::abs(radius) * std::abs(glm::radians(angleDegrees));
    Walk(len, angleDegrees, 0, 0, 0, rise, false);
    return *this;
}

TrackPath& TrackPath::Gap(float length) {
    if (!(length > 0) || !Finite(length)) return *this;
    position_ += forward_ * length;
    current_.distance += length;
    // A lone sample is no strip, so it is dropped and its strip reused, as when two gaps follow
    // each other.
    if (strips_.back().size() < 2)
        strips_.back().clear();
    else
        strips_.emplace_back();
    Emit();
    return *this;
}

TrackPath& TrackPath::SetWidth(float width) {
    // Samples already emitted keep their width; the new one shows from the next sample.
    if (width > 0 && Finite(width)) width_ = width;
    return *this;
}

std::vector<std::vector<TrackSample>> TrackPath::Strips() const {
    std::vector<std::vector<TrackSample>> out;
    // Leaves out a single landing sample, such as one after a final Gap.
    for (auto& s : strips_)
        if (s.size() >= 2) out.push_back(s);
    return out;
}

}  // namespace vorn
