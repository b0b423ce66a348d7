#pragma once
// Something the window draws over the game's UI each frame (e.g. a simulated ad), which can take
// the pointer and the back key away from the game while it covers it. The window only calls it; the
// owner keeps it alive while it is set on the WindowSystem.
#include <glm/glm.hpp>

namespace vorn {

class UiRenderer;

class WindowOverlay {
public:
    virtual ~WindowOverlay() = default;
    // True while it covers the game: mouse buttons and Escape go to it, not to the game's UI.
    virtual bool Modal() const = 0;
    // Draws into the current Dear ImGui frame, after the game's UI, in window points; `ui` hands out
    // the UI's fonts.
    virtual void Draw(glm::vec2 windowSize, const UiRenderer& ui) = 0;
    // Whether a press at this point (window points, top-left origin) is its own and not the
    // game's: everywhere while Modal, and where it shows something of its own (e.g. a banner).
    virtual bool Covers(glm::vec2 /*point*/) const { return Modal(); }
    // A left click (button released) at a point in window points, top-left origin, of a press it
    // covered.
    virtual void Click(glm::vec2 point) = 0;
    // Escape pressed while Modal.
    virtual void Back() = 0;
};

}  // namespace vorn
