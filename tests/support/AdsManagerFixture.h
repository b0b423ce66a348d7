#pragma once
// An ads fixture with the game's ad manager: builds a first scene holding MyAdsManager (with live
// designer ids of the network's form, both secondary placements) and, unless told otherwise, the
// remote switches. Start-up runs on the manual clock; the primary network answers its
// initialisation on the next frame, so the start-up offsets of the manager can be read exactly.
#include <functional>
#include <optional>
#include <string>

#include "game/ads/AdsRemoteConfigManager.h"
#include "game/ads/MyAdsManager.h"
#include "support/AdsFixture.h"

namespace vorn::test {

class AdsManagerFixture : public AdsFixture {
protected:
    static constexpr const char* kGame = "5731942";
    static constexpr const char* kInterstitialPlacement = "Interstitial_Vorn";
    static constexpr const char* kRewardedPlacement = "Rewarded_Vorn";

    AdsManagerFixture();

    // A live unit id of the primary network's form, told apart by n.
    static std::string LiveId(int n);
    // The designer values of the test game.
    static void Designer(MyAdsManager& m);

    // Builds the first scene: the ad manager with the designer values (then `tweak`), and the
    // remote switches unless `remoteSwitches` is false. Memory is set first.
    MyAdsManager& Create(int memoryMb, const std::function<void(MyAdsManager&)>& tweak = {},
                         bool remoteSwitches = true);

    // Runs until the primary network's initialisation callback ran; its frame's time.
    double RunToInitialised();
    // Runs the whole start-up sequence (it ends 5.6 s after the initialisation at the latest).
    void RunStartUp();
    // Seconds from the initialisation callback to the first call of `what`; empty when none.
    std::optional<double> OffsetOf(AdNetworkId network, const std::string& what) const;

    // Rewarded callbacks that count their calls.
    struct Counter {
        int calls = 0;
        std::function<void()> fn() {
            return [this] { ++calls; };
        }
    };

    MyAdsManager* manager = nullptr;
    AdsRemoteConfigManager* remote = nullptr;
    std::optional<double> initialisedAt;
};

}  // namespace vorn::test
