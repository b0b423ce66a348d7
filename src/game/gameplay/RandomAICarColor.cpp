/*
 * Draws one entry of carColors and applies it to this object through Helper::SetColors; an empty
 * list leaves the colours as they are.
 */
#include "game/gameplay/RandomAICarColor.h"

#include "engine/objects/GameObject.h"
#include "engine/random/Random.h"
#include "game/core/Helper.h"

namespace vorn {

void RandomAICarColor::Start() {
    if (carColors.empty()) return;
    int index = Random::Range(0, static_cast<int>(carColors.size()));
    Helper::SetColors(&gameObject(), carColors[static_cast<std::size_t>(index)]);
}

}  // namespace vorn
