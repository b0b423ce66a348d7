#include "game/gameplay/StuntDetector.h"

#include <algorithm>
#include <cmath>

namespace vorn {
namespace {

constexpr float kTurn = 6.28318530718f;
// Float sums of step lengths land a hair either side of a window's end.
constexpr float kTimeSlack = 1e-4f;

float TiltDegrees(const glm::quat& rotation, const glm::vec3& normal) {
    glm::vec3 up = rotation * glm::vec3(0, 1, 0);
    float ln = glm::length(normal);
    glm::vec3 n = ln > 1e-6f ? normal / ln : glm::vec3(0, 1, 0);
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(up), n), -1.0f, 1.0f)));
}

}  // namespace

int StuntDetector::WholeTurns(float radians) { return static_cast<int>(std::floor(std::abs(radians) / kTurn)); }

void StuntDetector::Reset() {
    phase_ = Phase::Ground;
    flight_ = {};
    turned_ = glm::vec3(0);
    sinceTouch_ = 0;
}

std::optional<StuntFlight> StuntDetector::Judge(StuntLanding landing) {
    StuntFlight f = flight_;
    f.landing = landing;
    f.landedAt = clock_;
    f.turned = turned_;
    // The turns are the flight's; what the car does on its wheels after touchdown is not a stunt.
    f.frontFlips = turned_.x > 0 ? WholeTurns(turned_.x) : 0;
    f.backFlips = turned_.x < 0 ? WholeTurns(turned_.x) : 0;
    f.spins = WholeTurns(turned_.y);
    f.rolls = WholeTurns(turned_.z);
    Reset();
    return f;
}

std::optional<StuntFlight> StuntDetector::Step(const StuntSample& s) {
    clock_ += s.dt;
    const bool airborne = s.wheelsGrounded == 0 && !s.bodyTouched;
    // Spin about the body's own axes: x its side (a positive turn takes the nose down), y up, z long.
    auto integrate = [&] { turned_ += (glm::inverse(s.rotation) * s.angularVelocity) * s.dt; };

    switch (phase_) {
        case Phase::Ground:
            if (airborne && !s.hazard) {
                phase_ = Phase::Air;
                flight_ = {};
                flight_.takeOffAt = clock_;
                flight_.airTime = s.dt;
                turned_ = glm::vec3(0);
                integrate();
            }
            return std::nullopt;

        case Phase::Air: {
            const bool stunt = flight_.airTime + kTimeSlack >= rules_.minAirTime;
            if (s.hazard) {
                if (stunt) return Judge(StuntLanding::Crashed);
                Reset();
                return std::nullopt;
            }
            if (airborne) {
                flight_.airTime += s.dt;
                integrate();
                return std::nullopt;
            }
            // Touchdown. A short hop over a bump is no stunt.
            if (!stunt) {
                Reset();
                return std::nullopt;
            }
            touchTilt_ = TiltDegrees(s.rotation, s.groundNormal);
            if (touchTilt_ > rules_.crashTiltDegrees) return Judge(StuntLanding::Crashed);
            phase_ = Phase::Landing;
            sinceTouch_ = 0;
            break;  // the touchdown step is the landing's first
        }

        case Phase::Landing: sinceTouch_ += s.dt; break;
    }

    // Landing: judged once all wheels are down, or when the window closes.
    if (s.hazard) return Judge(StuntLanding::Crashed);
    if (TiltDegrees(s.rotation, s.groundNormal) > rules_.crashTiltDegrees) return Judge(StuntLanding::Crashed);
    // A body that bottoms out on a hard landing is no fault; a roof or side first was caught above.
    if (s.wheelsGrounded >= s.wheels && s.wheels > 0)
        return Judge(touchTilt_ <= rules_.cleanUprightDegrees ? StuntLanding::Clean : StuntLanding::Rough);
    if (sinceTouch_ + kTimeSlack >= rules_.cleanWheelsWindow) return Judge(StuntLanding::Rough);
    return std::nullopt;
}

}  // namespace vorn
