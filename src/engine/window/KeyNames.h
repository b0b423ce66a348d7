#pragma once
// The names keys go by in Input: SDL's key names in lower case ("escape", "space", "up", "w",
// "f11", "left shift", "return", "backspace"), with the keypad's Enter as "enter".
#include <SDL_keycode.h>
#include <string>

namespace vorn {

std::string KeyName(SDL_Keycode key);

}  // namespace vorn
