/*
 * The first object to wake claims the shared instance; a later one destroys its whole object
 * before claiming anything.
 */
#include "game/presentation/BgSoundController.h"

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"

namespace vorn {

void BgSoundController::Awake() {
    if (instance && instance.get() != this) {
        Destroy(&gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

}  // namespace vorn
