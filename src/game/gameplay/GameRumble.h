#pragma once
// The controller's rumble for what happens to the player's car, as the save's vibration setting
// allows: off, nothing shakes. Each cue has its own feel: a crash shakes hard and long, a hard
// landing thumps, nitro buzzes as it lights.
namespace vorn {

enum class RumbleCue { Crash, HardLanding, Nitro };

namespace GameRumble {
void Play(RumbleCue cue);
}

}  // namespace vorn
