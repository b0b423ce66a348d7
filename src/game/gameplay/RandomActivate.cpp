/*
 * Switches the whole group off before turning one drawn entry on, so the previous choice does not
 * stay visible beside it.
 */
#include "game/gameplay/RandomActivate.h"

#include "engine/objects/GameObject.h"
#include "engine/random/Random.h"

namespace vorn {

void RandomActivate::OnEnable() {
    if (btnsList.empty()) return;
    for (auto& o : btnsList)
        if (o) o->SetActive(false);
    int index = Random::Range(0, static_cast<int>(btnsList.size()));
    if (auto& o = btnsList[static_cast<std::size_t>(index)]) o->SetActive(true);
}

}  // namespace vorn
