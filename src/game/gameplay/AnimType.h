#pragma once

namespace vorn {

// What an ambient prop does: a plane or a flock flies its path; a balloon stays put.
enum class AnimType { FlyPlane = 0, FlyBirds = 1, FlyBalloon = 2 };

}  // namespace vorn
