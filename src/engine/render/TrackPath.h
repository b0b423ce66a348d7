#pragma once
// The centre line of a stunt track, built piece by piece like a turtle walk: straights, curves,
// ramps, banks and twists, loops, spirals and gaps. MeshGenerator::TrackStrip turns the samples
// into road geometry, so every kind of piece comes from the same strip.
//
// The walker carries a frame: forward, up (the road's normal before banking) and right =
// cross(up, forward). Curves turn about up, ramps and loops pitch about right, banks roll the road's
// cross-section about forward without turning the path. A gap ends the current strip; the next
// piece starts a new one further on.
#include <glm/glm.hpp>
#include <vector>

namespace vorn {

struct TrackSample {
    glm::vec3 position{0};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 up{0, 1, 0};  // the road surface's normal, banking included
    float width = 12;
    float distance = 0;  // along the whole path, gaps included
};

class TrackPath {
public:
    static constexpr float kDefaultStep = 2;

    explicit TrackPath(const glm::vec3& start = glm::vec3(0), float headingDegrees = 0, float width = 12,
                       float step = kDefaultStep);

    TrackPath& Straight(float length);
    // Turns by angle (positive: to the right) on a circle of that radius.
    TrackPath& Curve(float angleDegrees, float radius);
    // Pitches the nose by angle (positive: up) over length; a kicker is Pitch(+25, 10) then Gap.
    TrackPath& Pitch(float angleDegrees, float length);
    // A climb of `rise` over length that starts and ends level.
    TrackPath& Ramp(float length, float rise);
    // Rolls the road's cross-section to `rollDegrees` (positive: right side down) over length.
    TrackPath& Bank(float rollDegrees, float length);
    // A full vertical loop of that radius, moved sideways by `sideShift` so the exit clears the way in.
    TrackPath& Loop(float radius, float sideShift);
    // A helix: turns by angle on a circle of that radius while climbing `rise`.
    TrackPath& Spiral(float angleDegrees, float radius, float rise);
    // Leaves a gap of that length: the road ends here and starts again beyond it.
    TrackPath& Gap(float length);
    TrackPath& SetWidth(float width);

    // The strips: runs of samples without a gap, each with at least two samples.
    std::vector<std::vector<TrackSample>> Strips() const;
    // Where the next piece would start.
    const TrackSample& end() const { return current_; }
    float length() const { return current_.distance; }

private:
    // Advances `length` while turning (yaw about up), pitching (about right) and rolling the
    // cross-section, spread evenly over the steps, plus straight offsets (sideways, world up).
    void Walk(float length, float yawDegrees, float pitchDegrees, float rollDegrees, float sideShift, float climb,
              bool easeRoll);
    void Emit();

    float step_;
    glm::vec3 position_;
    glm::vec3 forward_{0, 0, 1};
    glm::vec3 up_{0, 1, 0};  // unbanked
    float roll_ = 0;  // degrees
    float width_;
    TrackSample current_;
    std::vector<std::vector<TrackSample>> strips_;
};

}  // namespace vorn
