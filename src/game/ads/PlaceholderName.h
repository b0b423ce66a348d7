#pragma once
// Where an ad request comes from. Screens keep one in their SequenceID field and pass it to the ad
// facade; AdsRemoteConfigManager answers whether the placement may show an interstitial.
// The values are part of the contract with the operators' switches: note MidScene2 before MidScene1.
namespace vorn {

enum class PlaceholderName : int {
    MainMenu = 0,
    ModeSelection = 1,
    LevelSelection = 2,
    TrackSelection = 3,
    PlayerSelection = 4,
    LoadingScreen1 = 5,
    LoadingScreen2 = 6,
    Gameplay = 7,
    OnPause = 8,
    OnComplete = 9,
    OnFailed = 10,
    onReward = 11,
    Native = 12,
    MidScene2 = 13,
    MidScene1 = 14,
    Adaptive = 15,
    ApOpen = 16,
};

}  // namespace vorn
