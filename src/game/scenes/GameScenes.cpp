#include "game/scenes/GameScenes.h"

#include "engine/Engine.h"

namespace vorn {

void RegisterGameScenes(Engine&) {
    // The catalogue grows here as the screens and gameplay scenes are built.
}

}  // namespace vorn
