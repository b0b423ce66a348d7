#include "game/screens/Vorn_OfferWall.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "game/ads/MyAdsManager.h"
#include "game/ads/Vorn_AdsManager.h"
#include "game/screens/Vorn_MainMenu.h"

namespace vorn {

void Vorn_OfferWall::Start() {
    SetupOfferWalls();
    StartRoutine(CheckRewardedVideo(), "CheckRewardedVideo");
}

void Vorn_OfferWall::SetupOfferWalls() {
    Ref<Vorn_OfferWall> self = this;  // a button may outlive the wall
    for (int i = 0; i < static_cast<int>(videosProperties.size()); ++i) {
        const auto& offer = videosProperties[static_cast<std::size_t>(i)];
        if (offer.AdVideoBtn) offer.AdVideoBtn->onClick.AddListener([self, i] {
            if (self) self->ShowRewardedVideo(i);
        });
    }
}

Routine Vorn_OfferWall::CheckRewardedVideo() {
    co_await WaitRealSeconds(kSampleDelay);
    MyAdsManager* ads = MyAdsManager::Instance();
    isVideo = ads && ads->IsRewardedVideoesAvailable();
}

void Vorn_OfferWall::ShowRewardedVideo(int index) {
    if (index < 0 || index >= static_cast<int>(videosProperties.size())) return;
    rewardIndex = index;
    if (isVideo) {
        isVideo = false;
        Ref<Vorn_OfferWall> self = this;
        Vorn_AdsManager::ShowRewardedVideo([self] {
            if (self) self->RewardedVideoCompleted();
        });
        return;
    }
    const auto& offer = videosProperties[static_cast<std::size_t>(index)];
    if (!offer.AdVideoBtn) return;
    auto* animator = offer.AdVideoBtn->gameObject().GetComponent<Animator>();
    if (!animator) animator = offer.AdVideoBtn->gameObject().GetComponentInChildren<Animator>();
    if (animator) animator->Play("NoVideoAnim");
}

void Vorn_OfferWall::RewardedVideoCompleted() {
    if (rewardIndex < 0 || rewardIndex >= static_cast<int>(videosProperties.size())) return;
    switch (videosProperties[static_cast<std::size_t>(rewardIndex)].rewardType) {
        case RewardType::coinsBoost:
            // The gameplay side (doubling the level's reward, then hiding the offers) belongs to
            // the level controller, which this wall will find by type once it exists.
            if (auto* menu = FindObjectOfType<Vorn_MainMenu>()) menu->UpdateStatus();
            break;
        case RewardType::revivePlayer:
            // Only the level controller revives; on a menu nothing is granted.
            break;
        case RewardType::skipLevel:
            DisableOfferWalls();
            break;
    }
}

void Vorn_OfferWall::SetOffers(bool on) {
    for (auto& offer : videosProperties) {
        if (offer.rewardPanel) offer.rewardPanel->SetActive(on);
        if (offer.AdVideoBtn) offer.AdVideoBtn->gameObject().SetActive(on);
    }
}

void Vorn_OfferWall::DisableOfferWalls() { SetOffers(false); }
void Vorn_OfferWall::EnableOfferWalls() { SetOffers(true); }

}  // namespace vorn
