#pragma once
// Marks the root of a UI tree and orders whole trees: a higher sortingOrder draws later (on top)
// and is hit first. Trees without a Canvas count as order 0; equal orders keep creation order.
#include "engine/objects/Behaviour.h"

namespace vorn {

class Canvas final : public Behaviour {
public:
    int sortingOrder = 0;
};

}  // namespace vorn
