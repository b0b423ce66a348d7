/*
 * Plays a staggered entrance: AnimEffect puts the items into their hidden start state and launches
 * AnimEffectAction, which activates them in turn, starts a scale tween on each and may launch a
 * separate fade. Tweens and fades are not awaited, so neighbouring items overlap when
 * nextScaleDelay is shorter than scaleTime. Update turns reFresh into another AnimEffect call, and
 * the handles in sequence_ and fades_ let that call stop the routines of the run before.
 */
#include "game/presentation/UIAnimationsManager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace vorn {

std::string_view EaseName(ScaleType type) {
    // The names must stay in the order of ScaleType, whose value is the index. A value outside the
    // table, negative ones included, falls back to "linear".
    static constexpr std::array<std::string_view, 7> kNames = {
        "linear", "easeOutBack", "easeInBack", "easeInBounce", "easeOutBounce", "easeOutElastic", "easeInElastic"};
    auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : "linear";
}

void UIAnimationsManager::OnEnable() {
    // Supplies the red, green and blue that TransparencyManager gives every fading item; without
    // an Image here the former colour stays.
    if (auto* image = GetComponent<Image>()) tempColor = image->color;
    // Four items with scaleTime 0.5, nextScaleDelay 0.3 and initialDelay 0.2 give 2 + 0.3 + 0.2 +
    // 1 = 3.5 seconds. initialDelay counts even when isInitialDelay is off.
    loopDelay = static_cast<float>(scaleAbleItems.size()) * scaleTime + nextScaleDelay + initialDelay + 1;
    // The replay period counts from this restart.
    resetTime = 0;
    AnimEffect();
}

void UIAnimationsManager::AnimEffect() {
    // The old routines stop before the items are reset; otherwise they could show or recolour
    // items that have just been hidden.
    StopRoutine(sequence_);
    for (const RoutineHandle& fade : fades_) StopRoutine(fade);
    fades_.clear();

    for (const Ref<GameObject>& ref : scaleAbleItems) {
        GameObject* item = ref.get();
        if (!item) continue;
        // Only the kinds this manager starts: a tween someone else runs on the item is theirs.
        Tween::Cancel(item, TweenKind::Scale);
        Tween::Cancel(item, TweenKind::Rotate);
        Image* image = item->GetComponent<Image>();
        if (fromTo) {
            item->transform().SetLocalScale(scaleFrom);
            if (image) image->color = glm::vec4(0);
        } else {
            item->transform().SetLocalScale(glm::vec3(0));
            if (alphaChange && image) image->color = glm::vec4(0);
        }
        item->SetActive(false);
    }
    if (!scaleAbleItems.empty()) sequence_ = StartRoutine(AnimEffectAction(), "AnimEffectAction");
    for (const Ref<GameObject>& ref : nonScaleAbleItems)
        if (GameObject* item = ref.get()) item->SetActive(false);
}

Routine UIAnimationsManager::AnimEffectAction() {
    if (isInitialDelay) {
        if (ignoreTime)
            co_await WaitRealSeconds(initialDelay);
        else
            co_await WaitSeconds(initialDelay);
    }

    for (std::size_t i = 0; i < scaleAbleItems.size(); ++i) {
        Ref<GameObject> ref = scaleAbleItems[i];
        if (GameObject* item = ref.get()) {
            item->SetActive(true);
            glm::vec3 target(1);
            if (fromTo) {
                if (auto* image = item->GetComponent<Image>()) image->color = glm::vec4(1);
                target = scaleTo;
            }
            Tween::Scale(ref, target, scaleTime).SetEase(EaseName(scaleType)).SetIgnoreTimeScale(ignoreTime);

            glm::vec3 spin(0);
            bool spins = true;
            switch (animationType) {
                case AnimationType::secondAnimType: spin.x = noOfRotations; break;
                case AnimationType::thirdAnimType: spin.y = noOfRotations; break;
                case AnimationType::forthAnimType: spin.z = noOfRotations; break;
                default: spins = false; break;
            }
            // The spin runs in scaled time even when the pop ignores the time scale.
            if (spins) Tween::Rotate(ref, spin, scaleTime).SetEase("linear");

            if (alphaChange) fades_.push_back(StartRoutine(TransparencyManager(ref), "TransparencyManager"));
            // The index is the place in the list, so an empty reference among the first seven uses
            // up one of the clicks.
            if (static_cast<int>(i) < kItemsWithSound && animSFX) animSFX->Play();
        }
        // Outside the item check, so an empty reference still takes its delay and the rhythm of
        // the others holds.
        if (ignoreTime)
            co_await WaitRealSeconds(nextScaleDelay);
        else
            co_await WaitSeconds(nextScaleDelay);
    }

    for (const Ref<GameObject>& ref : nonScaleAbleItems)
        if (GameObject* item = ref.get()) item->SetActive(true);
}

Routine UIAnimationsManager::TransparencyManager(Ref<GameObject> refItem) {
    // appearTime × 60 steps of appearTime / 60 s each: the fade lasts appearTime² seconds.
    double n = static_cast<double>(appearTime) * 60.0;
    // An infinite appearTime would otherwise keep the loop below running without end.
    if (!std::isfinite(n)) co_return;
    // With appearTime 0.5, n is 30: thirty steps of 1/30 alpha, 1/120 s apart, nominally 0.25 s in
    // all.
    float step = static_cast<float>(1.0 / n);
    for (int taken = 0; taken < n; ++taken) {
        if (ignoreTime)
            co_await WaitRealSeconds(appearTime / 60.0);
        else
            co_await WaitSeconds(appearTime / 60.0);
        // Looked up again after each wait, because the item may have been destroyed meanwhile.
        GameObject* item = refItem.get();
        if (!item) co_return;
        if (auto* image = item->GetComponent<Image>())
            image->color = glm::vec4(tempColor.r, tempColor.g, tempColor.b, std::min(1.0f, image->color.a + step));
    }
}

void UIAnimationsManager::Update() {
    // Cleared before the restart so that one request gives one replay. A request from the loop
    // below is set after this test and therefore acts on the next frame.
    if (reFresh) {
        reFresh = false;
        AnimEffect();
    }
    if (inLoop) {
        if (resetTime >= loopDelay) {
            resetTime = 0;
            reFresh = true;
        }
        // The replay period runs on the sequence's own clock.
        resetTime += static_cast<float>(ignoreTime ? Time::unscaledDeltaTime() : Time::deltaTime());
    }
}

}  // namespace vorn
