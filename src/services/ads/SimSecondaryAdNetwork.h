#pragma once
// The simulated secondary network, driven by the settings of an AdSimulator.
//
// Games are set up on the network's side (AddGame: the game id and its placements with their
// formats); the published test game with one test placement per format is always there.
// Initialising with an unknown game id fails; loading or showing before the network is
// initialised, or an unknown placement, fails with the matching error. A loaded placement is used
// up by its show and must be loaded again.
//
// Timeline of a show (D is the format's duration): the start at once; completed at D + 0.5 s;
// skipped (state skipped) or closed (the third state) at D / 2; failed: a show failure on the next
// frame. Lateness and duplication apply to every answer, but never across the next show asked
// for on the same placement.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "services/ads/AdSimulator.h"
#include "services/ads/SecondaryAdNetwork.h"

namespace vorn {

class SimSecondaryAdNetwork final : public SecondaryAdNetwork {
public:
    static constexpr std::string_view kTestGameId = "1000000";

    explicit SimSecondaryAdNetwork(std::shared_ptr<AdSimulator> simulator);
    ~SimSecondaryAdNetwork() override;

    void AddGame(const std::string& gameId, const std::map<std::string, AdFormat>& placements);

    void Initialize(const std::string& gameId, bool testMode, SecondaryInitializationListener* listener) override;
    bool isInitialized() const override;
    void Load(const std::string& placementId, SecondaryLoadListener* listener) override;
    void Show(const std::string& placementId, SecondaryShowListener* listener) override;
    void ForgetListener(const void* listener) override;
    std::string TestGameId() const override { return std::string(kTestGameId); }
    std::string TestPlacementId(AdFormat format) const override;
    nlohmann::ordered_json State() const override;

    AdSimulator& simulator() const { return *simulator_; }
    bool testMode() const;

    struct Shared;

private:
    std::shared_ptr<AdSimulator> simulator_;
    std::map<std::string, std::map<std::string, AdFormat>> games_;
    std::shared_ptr<Shared> shared_;
};

}  // namespace vorn
