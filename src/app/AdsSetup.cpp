/*
 * Builds the simulated ad networks from the run's options, then registers the game's id and
 * placement formats with the secondary one. When the id data does not load or has no secondary id,
 * the networks are still returned, with no game added.
 */
#include "app/AdsSetup.h"

#include "game/ads/AdIdsContent.h"

namespace vorn {

std::unique_ptr<SimulatedAdNetworks> MakeAdNetworks(Engine& engine, const AppOptions& options) {
    AdSimSettings settings;
    if (options.adsSim) {
        if (std::string error = settings.Apply(*options.adsSim); !error.empty())
            engine.log.Error("--ads-sim: " + error + "; the ad networks run on their defaults");
    }
    auto ads = std::make_unique<SimulatedAdNetworks>(engine, settings, options.seed.value_or(0));
    // The network's side of the game's setup: its id and the formats of its placements.
    Log quiet;
    quiet.SetEcho(false);
    if (auto ids = AdIdsContent::Load(AdIdsContent::DefaultPath(), quiet); ids && ids->secondaryId()) {
        std::map<std::string, AdFormat> placements;
        // Each placement id is optional on its own; the same id given for both formats would end
        // up as Rewarded, the later write.
        if (auto id = ids->secondaryInterstitalId()) placements[*id] = AdFormat::Interstitial;
        if (auto id = ids->secondaryRewardedId()) placements[*id] = AdFormat::Rewarded;
        ads->secondary().AddGame(*ids->secondaryId(), placements);
    }
    return ads;
}

}  // namespace vorn
