#pragma once
// SDL's names of a game controller's buttons and axes, by SDL index: the controller system
// publishes them as inputs ("gamepad_" before the name), and bindings and scripts name them so.
#include <array>
#include <string_view>

namespace vorn {

inline constexpr std::array<std::string_view, 15> kPadButtonNames = {"a",
                                                                     "b",
                                                                     "x",
                                                                     "y",
                                                                     "back",
                                                                     "guide",
                                                                     "start",
                                                                     "leftstick",
                                                                     "rightstick",
                                                                     "leftshoulder",
                                                                     "rightshoulder",
                                                                     "dpup",
                                                                     "dpdown",
                                                                     "dpleft",
                                                                     "dpright"};
// The two sticks' axes first, then the two triggers.
inline constexpr std::array<std::string_view, 6> kPadAxisNames = {"leftx",  "lefty",       "rightx",
                                                                  "righty", "lefttrigger", "righttrigger"};
inline constexpr std::size_t kPadStickAxes = 4;

}  // namespace vorn
