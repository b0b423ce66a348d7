#pragma once
// The offer wall: designer-set buttons that each play a rewarded video through the ad facade and,
// once the video was watched to the end, grant their reward by calling the scene's controller.
// Availability is sampled once, 2 s of real time after the first frame; the first press uses it
// up, so one video is played per visit of the scene; every other press plays "NoVideoAnim".
//
// Rewards: coinsBoost gives the main menu's 1000 coins (Vorn_MainMenu::UpdateStatus); in gameplay
// it is the level controller's DoubleYourReward, after which the offers hide; revivePlayer is the
// controller's RevivePlayer; skipLevel hides the offers. The reward goes to the offer whose press
// played the video, even if another offer was pressed while it ran. A level reward is doubled at
// most once: after the rewarded interstitial doubled it, the coins offers are withdrawn.
#include <vector>

#include "engine/objects/Behaviour.h"
#include "game/screens/Rewarded_Videos_Properties.h"

namespace vorn {

class Vorn_GameController;

class Vorn_OfferWall final : public Behaviour {
public:
    static constexpr double kSampleDelay = 2.0;

    std::vector<Rewarded_Videos_Properties> videosProperties;
    int rewardIndex = 0;
    bool isVideo = false;

    void Start() override;
    void Update() override;
    void SetupOfferWalls();
    void ShowRewardedVideo(int index);
    void RewardedVideoCompleted();
    void DisableOfferWalls();
    void EnableOfferWalls();

private:
    Routine CheckRewardedVideo();
    void SetOffers(bool on);
    void SetOffer(Rewarded_Videos_Properties& offer, bool on);

    Ref<Vorn_GameController> controller_;  // the level's controller, in gameplay scenes
    bool coinsWithdrawn_ = false;
};

}  // namespace vorn
