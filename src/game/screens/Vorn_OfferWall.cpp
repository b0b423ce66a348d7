/*
 * Links designer-set buttons to rewarded videos and passes each reward to the controller found in
 * the scene. Start binds the buttons and begins the availability check; a press then spends
 * isVideo, and the video's callback sets rewardIndex just before RewardedVideoCompleted reads it.
 * Update watches for a doubling made elsewhere and sets coinsWithdrawn_, which SetOffers respects
 * afterwards.
 */
#include "game/screens/Vorn_OfferWall.h"

#include "engine/Engine.h"
#include "engine/anim/Animator.h"
#include "game/ads/MyAdsManager.h"
#include "game/ads/Vorn_AdsManager.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/screens/Vorn_MainMenu.h"

namespace vorn {

void Vorn_OfferWall::Start() {
    // Stays empty in a scene without a level controller, and Update then returns at its first
    // test.
    controller_ = FindObjectOfType<Vorn_GameController>();
    SetupOfferWalls();
    StartRoutine(CheckRewardedVideo(), "CheckRewardedVideo");
}

void Vorn_OfferWall::Update() {
    // A doubling by the rewarded interstitial is the level's one doubling; another would be a
    // third grant of the same coins.
    if (coinsWithdrawn_ || !controller_ || !controller_->rewardedInterShown) return;
    // Set once and not cleared here, so the hiding and the log line happen a single time instead
    // of every frame.
    coinsWithdrawn_ = true;
    Log::info("Vorn_OfferWall: the level reward was already doubled; the coins offers are withdrawn");
    for (auto& offer : videosProperties)
        if (offer.rewardType == RewardType::coinsBoost) SetOffer(offer, false);
}

void Vorn_OfferWall::SetupOfferWalls() {
    Ref<Vorn_OfferWall> self = this;  // a button may outlive the wall
    // Each listener captures its position in the list, so videosProperties must keep its order
    // after Start.
    for (int i = 0; i < static_cast<int>(videosProperties.size()); ++i) {
        const auto& offer = videosProperties[static_cast<std::size_t>(i)];
        if (offer.AdVideoBtn)
            offer.AdVideoBtn->onClick.AddListener([self, i] {
                if (self) self->ShowRewardedVideo(i);
            });
    }
}

Routine Vorn_OfferWall::CheckRewardedVideo() {
    co_await WaitRealSeconds(kSampleDelay);
    MyAdsManager* ads = MyAdsManager::Instance();
    // Without an ads manager this stays false, and presses play the animation instead.
    isVideo = ads && ads->IsRewardedVideoesAvailable();
}

void Vorn_OfferWall::ShowRewardedVideo(int index) {
    if (index < 0 || index >= static_cast<int>(videosProperties.size())) return;
    rewardIndex = index;
    if (isVideo) {
        // Cleared before the video starts, so a second press while it runs can't start another.
        isVideo = false;
        Ref<Vorn_OfferWall> self = this;
        // The reward belongs to this press: a press on another offer while the video runs moves
        // rewardIndex, not the reward.
        Vorn_AdsManager::ShowRewardedVideo([self, index] {
            if (!self) return;
            self->rewardIndex = index;
            self->RewardedVideoCompleted();
        });
        return;
    }
    const auto& offer = videosProperties[static_cast<std::size_t>(index)];
    if (!offer.AdVideoBtn) return;
    auto* animator = offer.AdVideoBtn->gameObject().GetComponent<Animator>();
    // The animator may sit on the button itself or on a child; without one the press shows
    // nothing.
    if (!animator) animator = offer.AdVideoBtn->gameObject().GetComponentInChildren<Animator>();
    if (animator) animator->Play("NoVideoAnim");
}

void Vorn_OfferWall::RewardedVideoCompleted() {
    // rewardIndex is a public field, so it is checked again before use.
    if (rewardIndex < 0 || rewardIndex >= static_cast<int>(videosProperties.size())) return;
    switch (videosProperties[static_cast<std::size_t>(rewardIndex)].rewardType) {
        case RewardType::coinsBoost:
            if (auto* gc = FindObjectOfType<Vorn_GameController>()) {
                if (gc->rewardedInterShown)
                    Log::info("Vorn_OfferWall: the level reward was already doubled; nothing more is granted");
                else
                    gc->DoubleYourReward();
                // The offers hide even when the doubling was refused, since the reward has been
                // used up either way.
                DisableOfferWalls();
            }
            if (auto* menu = FindObjectOfType<Vorn_MainMenu>()) menu->UpdateStatus();
            break;
        case RewardType::revivePlayer:
            // Only the level controller revives; on a menu nothing is granted.
            if (auto* gc = FindObjectOfType<Vorn_GameController>()) gc->RevivePlayer();
            break;
        case RewardType::skipLevel: DisableOfferWalls(); break;
    }
}

void Vorn_OfferWall::SetOffer(Rewarded_Videos_Properties& offer, bool on) {
    if (offer.rewardPanel) offer.rewardPanel->SetActive(on);
    if (offer.AdVideoBtn) offer.AdVideoBtn->gameObject().SetActive(on);
}

void Vorn_OfferWall::SetOffers(bool on) {
    // With the coins withdrawn, enabling shows the other offers and skips coinsBoost; disabling
    // still hides them all.
    for (auto& offer : videosProperties)
        if (!(on && coinsWithdrawn_ && offer.rewardType == RewardType::coinsBoost)) SetOffer(offer, on);
}

void Vorn_OfferWall::DisableOfferWalls() { SetOffers(false); }
void Vorn_OfferWall::EnableOfferWalls() { SetOffers(true); }

}  // namespace vorn
