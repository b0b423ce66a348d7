#pragma once
// What the shoulder buttons (and Page Up / Page Down) do on a screen with tabs or pages: the
// scene builder sets previous and next (another vehicle, the other level list). The focus
// system (UiFocus) runs the first active one it finds; an empty function is skipped.
#include <functional>

#include "engine/objects/Behaviour.h"

namespace vorn {

class PageKeys final : public Behaviour {
public:
    std::function<void()> previous;
    std::function<void()> next;
};

}  // namespace vorn
