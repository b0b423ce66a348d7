#pragma once

namespace vorn {

// When a correction runs: every frame, every physics step, or after every frame.
enum class UpdateMode { perFrame = 0, perPhysicsStep = 1, afterFrame = 2 };

}  // namespace vorn
