#pragma once
// The cross-promotion panel for a menu scene: the panel ("PromotionPanel") is one button
// ("OpenPromoGame") holding the two layouts ("BannerPanel" with "Icon_banner" and "Name_banner",
// "FramePanel" with "Icon_frame"), and a link to the promoted developer's store page ("OpenLink").
#include <glm/glm.hpp>

#include "engine/objects/Transform.h"
#include "game/screens/Developers.h"
#include "game/screens/Promo.h"
#include "game/screens/Vorn_CrossPromotion.h"

namespace vorn::PromotionObjects {

Vorn_CrossPromotion& Create(Transform* parent, glm::vec2 position, Developers developer, Promo layout);

}  // namespace vorn::PromotionObjects
