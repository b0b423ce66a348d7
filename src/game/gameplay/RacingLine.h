#pragma once
// The line a driver follows through a level, laid down by the level loader from the track pieces:
// points a few units apart in driving order, each with what the road does there and how fast a
// car may take it. The autopilot drives by it; hurdles move it to their free side. Shortcuts are
// branches beside it: the road is the line, a branch is the way a bold driver may take instead.
#include <vector>

#include <glm/glm.hpp>

#include "engine/objects/Behaviour.h"

namespace vorn {

enum class RacingLineKind { Road, Ramp, Curve, Twist, Loop, Air };

struct RacingLinePoint {
    glm::vec3 position{0};
    RacingLineKind kind = RacingLineKind::Road;
    float speedLimit = 0;  // km/h; 0: as fast as the car goes
    float width = 10;  // of the road here
    bool spiral = false;  // between "SpiralEnter" and "SpiralExit"
    bool checkPoint = false;
};

// A shortcut: a way of its own that leaves the line after point `from` and meets it again at
// point `to`, shorter than the road between them.
struct RacingLineBranch {
    int from = 0;
    int to = 0;
    std::vector<RacingLinePoint> points;  // from the fork to the rejoin, both included
};

class RacingLine final : public Behaviour {
public:
    std::vector<RacingLinePoint> points;
    std::vector<RacingLineBranch> branches;
    bool closed = false;  // a circuit: the last point leads back to the first

    // The index of the point nearest to `position`, looking only from `from` up to `window` points
    // on (all of them when `window` is 0).
    int Nearest(const glm::vec3& position, int from = 0, int window = 0) const;
    // The index `distance` units along the line from point `index`.
    int Ahead(int index, float distance) const;
    int Next(int index) const;
};

}  // namespace vorn
