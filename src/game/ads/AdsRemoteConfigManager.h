#pragma once
// The twenty remote ad switches: operators turn ad placements on and off without an update.
//
// Switch values over one run:
//   until 1.6 s (real time) after the first frame   the designer values set by the scene
//   from 1.6 s                                       the values stored by the last run (storage
//                                                    defaults on the very first run: all on
//                                                    except HideAllAds)
//   from a completed remote fetch                    the fetched values of the sixteen remote
//                                                    keys (missing or not a boolean: off), written
//                                                    through to the per-user storage at once
// LoadingScreen2, OnFailed, onReward and Native are never fetched; only their stored value counts.
//
// Lifetime: the first manager created registers itself in Instance and survives every scene load
// for the rest of the process; a later one destroys its own object at once. Main thread only.
#include <array>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/objects/Behaviour.h"
#include "game/ads/PlaceholderName.h"

namespace vorn {

class RemoteConfigService;
struct ConfigResponse;

class AdsRemoteConfigManager final : public Behaviour {
public:
    // The live manager, or empty. Every reader tests it first.
    static inline Ref<AdsRemoteConfigManager> Instance;

    // The user and app attributes of the fetch; the game has none to send.
    struct userAttribute {};
    struct appAttribute {};

    // Real-time delays of the start-up routine: the fetch, then the reload from storage.
    static constexpr double kFetchDelay = 1.2;
    static constexpr double kReloadDelay = 0.4;

    // The switches, designer-set until the start-up routine loads them.
    bool BannerShow = true;
    bool HideAllAds = false;
    bool MainMenu = true;
    bool ModeSelection = true;
    bool LevelSelection = true;
    bool PlayerSelection = true;
    bool TrackSelection = true;
    bool LoadingScreen1 = true;
    bool LoadingScreen2 = true;
    bool Gameplay = true;
    bool OnPause = true;
    bool OnComplete = true;
    bool OnFailed = true;
    bool onReward = true;
    bool Native = true;
    bool MidScene1 = true;
    bool MidScene2 = true;
    bool Adaptive = true;
    bool ApOpen = true;
    bool IsSecondaryAdPeriority = true;

    // The placement's switch; true for a value outside PlaceholderName.
    bool CanShowInterstitialAd(PlaceholderName placementID) const;
    bool IsHideAd() const { return HideAllAds; }
    bool CanShowBannerAd() const { return BannerShow; }
    bool IsShowAdaptive() const { return Adaptive; }

    // Subscribes ApplyConfig to the service's fetch-completed event, then fetches.
    void InitilizeAndFetch();
    // Asks the installed remote configuration service for a fetch; nothing when there is none.
    static void FetchConfiguration();

    // The twenty switches by name, in field order (for the state dump and the ad layer's state).
    nlohmann::ordered_json ToJson() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // A switch's value in the per-user storage under its own name; 1 on, 0 off, any non-zero on.
    // UpdateAdsPrefValues writes all twenty at once, with one write of the store's file.
    struct StoredSwitch {
        std::string_view key;
        int defaultValue;
        int Get() const;
    };
    static constexpr StoredSwitch _BannerShow{"BannerShow", 1};
    static constexpr StoredSwitch _HideAllAds{"HideAllAds", 0};
    static constexpr StoredSwitch _MainMenu{"MainMenu", 1};
    static constexpr StoredSwitch _ModeSelection{"ModeSelection", 1};
    static constexpr StoredSwitch _LevelSelection{"LevelSelection", 1};
    static constexpr StoredSwitch _PlayerSelection{"PlayerSelection", 1};
    static constexpr StoredSwitch _TrackSelection{"TrackSelection", 1};
    static constexpr StoredSwitch _LoadingScreen1{"LoadingScreen1", 1};
    static constexpr StoredSwitch _LoadingScreen2{"LoadingScreen2", 1};
    static constexpr StoredSwitch _Gameplay{"Gameplay", 1};
    static constexpr StoredSwitch _OnPause{"OnPause", 1};
    static constexpr StoredSwitch _OnComplete{"OnComplete", 1};
    static constexpr StoredSwitch _OnFailed{"OnFailed", 1};
    static constexpr StoredSwitch _onReward{"onReward", 1};
    static constexpr StoredSwitch _Native{"Native", 1};
    static constexpr StoredSwitch _MidScene1{"MidScene1", 1};
    static constexpr StoredSwitch _MidScene2{"MidScene2", 1};
    static constexpr StoredSwitch _Adaptive{"Adaptive", 1};
    static constexpr StoredSwitch _ApOpen{"ApOpen", 1};
    static constexpr StoredSwitch _IsSecondaryAdPeriority{"IsSecondaryAdPeriority", 1};

    struct Switch {
        bool AdsRemoteConfigManager::*field;
        const StoredSwitch* stored;
    };
    static const std::array<Switch, 20> kSwitches;  // field order
    static const std::array<Switch, 16> kFetched;  // the order ApplyConfig reads them in

    Routine StartUp();
    void ApplyConfig(const ConfigResponse& response);
    void UpdateAdsPrefValues();
    void UpdateAdsValuesToLastSaves();
    static bool ConvertIntToBool(int value) { return value != 0; }
    static int ConvertBoolToInt(bool value) { return value ? 1 : 0; }

    RemoteConfigService* subscribedTo_ = nullptr;
    std::uint64_t subscription_ = 0;
};

}  // namespace vorn
