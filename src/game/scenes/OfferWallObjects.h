#pragma once
// The offer wall's objects for scene builders: the wall itself, next to the scene's controller,
// and its offers, each a button named "Offer_<index>" with an animator that knows "NoVideoAnim".
#include <string>

#include <glm/glm.hpp>

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "game/screens/RewardType.h"
#include "game/screens/Vorn_OfferWall.h"

namespace vorn::OfferWallObjects {

Vorn_OfferWall& CreateWall();
// Adds an offer to the wall, its button under `parent`; rewardPanel (optional) shows and hides with it.
Button& AddOffer(Vorn_OfferWall& wall, RewardType type, Transform* parent, const std::string& label, glm::vec2 size,
                 glm::vec2 position, Ref<GameObject> rewardPanel = {});

}  // namespace vorn::OfferWallObjects
