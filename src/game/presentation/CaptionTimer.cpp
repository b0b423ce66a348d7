#include "game/presentation/CaptionTimer.h"

#include "engine/anim/Animator.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Text.h"

namespace vorn {

void CaptionTimer::Awake() {
    animator_ = GetComponent<Animator>();
    text_ = GetComponent<Text>();
    // The caption's clock must not stand still under the zones' slow motion or a pause.
    if (animator_) animator_->useUnscaledTime = true;
}

void CaptionTimer::Update() {
    if (!animator_ || !text_) return;
    if (animator_->currentState() != showState || animator_->stateTime() < showSeconds) return;
    text_->text.clear();
    animator_->Play(idleState);
}

}  // namespace vorn
