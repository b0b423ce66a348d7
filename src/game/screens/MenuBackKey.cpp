/*
 * Polls the back action once per update; an unset panel never blocks, an unset handler ignores it.
 */
#include "game/screens/MenuBackKey.h"

#include "engine/Engine.h"

namespace vorn {

void MenuBackKey::Update() {
    const Input& input = Engine::Current().input;
    if (!input.ActionDown("back")) return;
    if (loadingPanel && loadingPanel->activeInHierarchy()) return;
    if (back) back();
}

}  // namespace vorn
