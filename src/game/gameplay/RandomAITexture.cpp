/*
 * Puts one randomly drawn texture in both the main and the emission slot of the material, so the
 * two match.
 */
#include "game/gameplay/RandomAITexture.h"

#include "engine/random/Random.h"

namespace vorn {

void RandomAITexture::Start() {
    if (!mat || texArr.empty()) return;
    int index = Random::Range(0, static_cast<int>(texArr.size()));
    const auto& tex = texArr[static_cast<std::size_t>(index)];
    mat->SetTexture("_MainTex", tex);
    mat->SetTexture("_EmissionMap", tex);
}

}  // namespace vorn
