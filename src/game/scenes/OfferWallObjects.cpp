/*
 * Builds the offer wall and its buttons, and records each offer's reward type, panel and button in
 * the wall's list.
 */
#include "game/scenes/OfferWallObjects.h"

#include "engine/anim/Animator.h"
#include "game/scenes/SceneUi.h"

namespace vorn::OfferWallObjects {

Vorn_OfferWall& CreateWall() { return *GameObject::Create("Vorn_OfferWall").AddComponent<Vorn_OfferWall>(); }

Button& AddOffer(Vorn_OfferWall& wall, RewardType type, Transform* parent, const std::string& label, glm::vec2 size,
                 glm::vec2 position, Ref<GameObject> rewardPanel) {
    // Named before the push below, so the number equals the offer's index in videosProperties: the
    // first is Offer_0.
    std::string name = "Offer_" + std::to_string(wall.videosProperties.size());
    // The wall binds the click itself on its first frame.
    Button* button = SceneUi::BoundButton(
        name, parent, label, [] {}, size, position);
    button->gameObject().AddComponent<Animator>()->states = {"Idle", "NoVideoAnim"};
    wall.videosProperties.push_back({type, rewardPanel, button});
    return *button;
}

}  // namespace vorn::OfferWallObjects
