#pragma once
// A UI text label. The font is the game's one UI font; a renderer reads these each frame.
#include <glm/glm.hpp>
#include <string>

#include "engine/objects/Behaviour.h"

namespace vorn {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text final : public Behaviour {
public:
    std::string text;
    glm::vec4 color{1, 1, 1, 1};
    int fontSize = 14;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool bold = false;
    bool raycastTarget = false;
    // A halo round the glyphs in place of the drop shadow while its alpha is above 0: for text
    // whose colour must read on whatever the scene puts behind it.
    glm::vec4 halo{0, 0, 0, 0};
};

}  // namespace vorn
