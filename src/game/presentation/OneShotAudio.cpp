/*
 * Polls the source once per frame; an empty source counts as finished too.
 */
#include "game/presentation/OneShotAudio.h"

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"

namespace vorn {

void OneShotAudio::Update() {
    if (source && (source->isPlaying() || source->isPaused())) return;
    Destroy(&gameObject());
}

}  // namespace vorn
