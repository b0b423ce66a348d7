/*
 * Builds a promotion panel for other games and wires it to a Vorn_CrossPromotion component. Both
 * layouts, banner and frame, are built whatever the chosen type, and their icons and name label
 * are handed to the component to fill. One click area opens the promoted game, and a separate
 * button opens the developer's page.
 */
#include "game/scenes/PromotionObjects.h"

#include "game/scenes/SceneUi.h"
#include "game/screens/GameLink.h"
#include "game/screens/StoreLinks.h"

namespace vorn::PromotionObjects {

Vorn_CrossPromotion& Create(Transform* parent, glm::vec2 position, Developers developer, Promo layout) {
    auto* promo = GameObject::Create("Vorn_CrossPromotion").AddComponent<Vorn_CrossPromotion>();
    promo->Developr = developer;
    promo->PromoType = layout;
    promo->RepeatRate = Vorn_CrossPromotion::kDefaultRepeatRate;

    GameObject& panel = SceneUi::Rect("PromotionPanel", parent, {240, 240}, position);
    panel.AddComponent<Image>()->color = {0.08f, 0.09f, 0.12f, 0.94f};
    promo->PromotionPanel = &panel;
    SceneUi::Label("promotionTitle", &panel.transform(), "TRY THESE", 20, {220, 30}, {0, 100});

    // The whole panel is the tap area: a click on the icon or the name reaches this button.
    GameObject& tap = SceneUi::Rect("OpenPromoGame", &panel.transform(), {230, 200}, {0, -10});
    tap.AddComponent<Image>()->color = {1, 1, 1, 0.04f};
    Ref<Vorn_CrossPromotion> self(promo);
    tap.AddComponent<Button>()->onClick.AddListener([self] {
        if (self) self->OpenPromoGame();
    });

    // The banner and frame are children of the tap area, which lets a click on either reach its
    // button. Neither is hidden here; the component holds both panels and the layout type.
    GameObject& banner = SceneUi::Rect("BannerPanel", &tap.transform());
    promo->BannerPanel = &banner;
    // Until the first game's icon is there the tiles show a placeholder in the panel's colours,
    // not a white square.
    const glm::vec4 placeholder{0.22f, 0.3f, 0.48f, 1};
    Image* bannerIcon = SceneUi::Picture("Icon_banner", &banner.transform(), placeholder, {120, 120}, {0, 25});
    bannerIcon->sprite = SceneUi::Shape("gift");
    bannerIcon->preserveAspect = true;
    promo->Icon_banner = bannerIcon;
    promo->Name_banner = SceneUi::Label("Name_banner", &banner.transform(), "", 20, {226, 40}, {0, -70});

    GameObject& frame = SceneUi::Rect("FramePanel", &tap.transform());
    promo->FramePanel = &frame;
    Image* frameIcon = SceneUi::Picture("Icon_frame", &frame.transform(), placeholder, {170, 170}, {0, 0});
    frameIcon->sprite = SceneUi::Shape("gift");
    frameIcon->preserveAspect = true;
    promo->Icon_frame = frameIcon;

    // Starts with an empty action, since the link component lives on the button's own object and
    // can only be added once that exists; the real listener follows. At y −150 it hangs below the
    // panel, whose half height is 120, yet as a child it shows and hides with it.
    Button* more = SceneUi::BoundButton("OpenLink", &panel.transform(), "SEE ALL", [] {}, {160, 40}, {0, -150});
    auto* link = more->gameObject().AddComponent<GameLink>();
    link->gameLink = StoreLinks::DeveloperPage(DevelopersName(developer));
    Ref<GameLink> linkRef(link);
    more->onClick.AddListener([linkRef] {
        if (linkRef) linkRef->OpenLink();
    });
    return *promo;
}

}  // namespace vorn::PromotionObjects
