#pragma once
// The offer wall: designer-set buttons that each play a rewarded video through the ad facade and,
// once the video was watched to the end, grant their reward by calling the scene's controller.
// Availability is sampled once, 2 s of real time after the first frame; the first press uses it
// up, so one video is played per visit of the scene; every other press plays "NoVideoAnim".
//
// Rewards: coinsBoost gives the main menu's 1000 coins (Vorn_MainMenu::UpdateStatus); in gameplay
// it is the level controller's DoubleYourReward, revivePlayer its RevivePlayer (see
// RewardedVideoCompleted); skipLevel hides the offers.
#include <vector>

#include "engine/objects/Behaviour.h"
#include "game/screens/Rewarded_Videos_Properties.h"

namespace vorn {

class Vorn_OfferWall final : public Behaviour {
public:
    static constexpr double kSampleDelay = 2.0;

    std::vector<Rewarded_Videos_Properties> videosProperties;
    int rewardIndex = 0;
    bool isVideo = false;

    void Start() override;
    void SetupOfferWalls();
    void ShowRewardedVideo(int index);
    void RewardedVideoCompleted();
    void DisableOfferWalls();
    void EnableOfferWalls();

private:
    Routine CheckRewardedVideo();
    void SetOffers(bool on);
};

}  // namespace vorn
