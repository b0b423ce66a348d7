/*
 * Turns an SDL key code into the lower-case name Input uses.
 */
#include "engine/window/KeyNames.h"

#include <SDL_keyboard.h>

#include <cctype>

namespace vorn {

std::string KeyName(SDL_Keycode key) {
    if (key == SDLK_KP_ENTER) return "enter";
    std::string name = SDL_GetKeyName(key);
    // Without the cast a negative char would make tolower undefined.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

}  // namespace vorn
