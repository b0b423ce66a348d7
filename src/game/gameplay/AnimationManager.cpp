/*
 * Sets up one endless tween at Start that carries the target along the path's nodes; nothing here
 * runs per frame.
 */
#include "game/gameplay/AnimationManager.h"

#include "engine/objects/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPath.h"

namespace vorn {

void AnimationManager::Start() {
    if (!_Path) _Path = GetComponentInChildren<TweenPath>();
    double seconds = 0;
    switch (animType) {
        case AnimType::FlyPlane: seconds = kPlaneSeconds; break;
        case AnimType::FlyBirds: seconds = kBirdsSeconds; break;
        case AnimType::FlyBalloon: return;
    }
    if (!_Target || !_Path || _Path->nodes.size() < 2) return;
    // A pass runs from the first node; each loop starts there again.
    const auto& nodes = _Path->nodes;
    // The target is put on the first node, so the tween receives only the rest: four nodes leave
    // three to travel to.
    _Target->transform().SetPosition(nodes.front());
    Tween::MovePath(_Target, std::vector<glm::vec3>(nodes.begin() + 1, nodes.end()), seconds)
        .SetOrientToPath(true)
        .SetEase(EaseLinear)
        .SetLoop(LoopType::Loop, -1);
}

}  // namespace vorn
