/*
 * Simulates the secondary ad network on top of an AdSimulator, which supplies the settings,
 * delivers the events and tracks what is on screen. A game has to be added before Initialize can
 * name it; a successful Initialize copies its placements into the shared state, and a placement
 * then has to be loaded before each show. Failures are decided when a call is made and reported to
 * the listener later. The delayed callbacks hold the shared state weakly and compare serials and
 * listener epochs, so outdated answers and those for forgotten listeners are dropped.
 */
#include "services/ads/SimSecondaryAdNetwork.h"

#include <optional>

namespace vorn {

namespace {
constexpr AdNetworkId kSecondary = AdNetworkId::Secondary;

// A placement goes from None to Loading on a load, then to Loaded or Failed when the answer
// arrives. A show that starts, or whose video fails to play, takes it back to None.
enum class PlacementState { None, Loading, Loaded, Failed };

std::string_view PlacementStateName(PlacementState s) {
    switch (s) {
        case PlacementState::None: return "none";
        case PlacementState::Loading: return "loading";
        case PlacementState::Loaded: return "loaded";
        case PlacementState::Failed: return "failed";
    }
    // Reached when the value matches no enumerator, which a cast could produce.
    return "none";
}

// Turns the simulator's configured failure into this network's error code. Network has no
// counterpart here and becomes Unknown; a device that is offline never gets this far, because Load
// answers that case itself with Timeout.
SecondaryLoadError LoadErrorOf(AdLoadFailure f) {
    switch (f) {
        case AdLoadFailure::NoFill: return SecondaryLoadError::NoFill;
        case AdLoadFailure::Network: return SecondaryLoadError::Unknown;
        case AdLoadFailure::Internal: return SecondaryLoadError::InternalError;
        case AdLoadFailure::Invalid: return SecondaryLoadError::InvalidArgument;
        case AdLoadFailure::Timeout: return SecondaryLoadError::Timeout;
    }
    return SecondaryLoadError::NoFill;
}

std::string LoadMessageOf(AdLoadFailure f) {
    switch (f) {
        case AdLoadFailure::NoFill: return "no ad is available for this placement";
        case AdLoadFailure::Network: return "network error";
        case AdLoadFailure::Internal: return "internal error";
        case AdLoadFailure::Invalid: return "invalid request";
        case AdLoadFailure::Timeout: return "the request timed out";
    }
    return "no ad is available for this placement";
}
}  // namespace

// State that delayed callbacks need. The network owns it through a shared_ptr and callbacks keep a
// weak_ptr, so a callback that runs after the network is destroyed finds nothing and returns.
struct SimSecondaryAdNetwork::Shared {
    struct Placement {
        AdFormat format = AdFormat::Interstitial;
        PlacementState state = PlacementState::None;
        // Number of the latest load. An answer carrying an older number neither changes the state
        // nor reaches its listener: after two quick loads, answer 1 is dropped and answer 2
        // counts.
        std::uint64_t loadSerial = 0;
        // Number of the latest show, raised even by a show that fails.
        std::uint64_t showSerial = 0;
    };
    bool initialized = false;
    bool testMode = false;
    std::string gameId;
    // Empty until an initialization succeeds, so before that every lookup by id fails.
    std::map<std::string, Placement> placements;
    std::map<const void*, std::uint64_t> epochs;  // raised when a listening object is forgotten

    // Listeners are told apart by their whole object, whichever listener base they come as. The
    // key is taken while the listener is alive; a forgotten one is never touched again.
    template <class L>
    static const void* KeyOf(const L* listener) {
        // The cast to void yields the address of the most derived object, so one object gets the
        // same key through its load, show or initialization base. A null listener gets a null key,
        // whose epoch stays 0.
        return listener ? dynamic_cast<const void*>(listener) : nullptr;
    }
    std::uint64_t EpochOf(const void* key) const {
        auto it = epochs.find(key);
        return it == epochs.end() ? 0 : it->second;
    }
    Placement* Find(const std::string& id) {
        auto it = placements.find(id);
        return it == placements.end() ? nullptr : &it->second;
    }
};

SimSecondaryAdNetwork::SimSecondaryAdNetwork(std::shared_ptr<AdSimulator> simulator)
    : simulator_(std::move(simulator)), shared_(std::make_shared<Shared>()) {
    // The test game is registered up front, so it can be initialized without a call to AddGame.
    AddGame(std::string(kTestGameId),
            {{TestPlacementId(AdFormat::Interstitial), AdFormat::Interstitial},
             {TestPlacementId(AdFormat::Rewarded), AdFormat::Rewarded}});
}

SimSecondaryAdNetwork::~SimSecondaryAdNetwork() = default;

void SimSecondaryAdNetwork::AddGame(const std::string& gameId, const std::map<std::string, AdFormat>& placements) {
    // The entry is made even if no placement is accepted below, so Initialize will recognise the
    // id. Adding the same game again merges: new placements join the old ones and a repeated id
    // takes the new format.
    auto& game = games_[gameId];
    // Formats this network does not offer are skipped silently.
    for (auto& [id, format] : placements)
        if (AdSimSettings::SecondaryHas(format)) game[id] = format;
}

std::string SimSecondaryAdNetwork::TestPlacementId(AdFormat format) const {
    // Any format other than Rewarded gets the interstitial id.
    return format == AdFormat::Rewarded ? "Rewarded_Test" : "Interstitial_Test";
}

bool SimSecondaryAdNetwork::isInitialized() const { return shared_->initialized; }
bool SimSecondaryAdNetwork::testMode() const { return shared_->testMode; }

void SimSecondaryAdNetwork::Initialize(const std::string& gameId, bool testMode,
                                       SecondaryInitializationListener* listener) {
    AdSimulator& sim = *simulator_;
    sim.Record(kSecondary, "initialize", gameId, testMode ? "test mode" : "live");
    std::optional<std::pair<SecondaryInitError, std::string>> failure;
    auto game = games_.find(gameId);
    // The first matching cause wins, so an unknown game is reported as such even while offline.
    if (game == games_.end())
        failure = {{SecondaryInitError::InvalidArgument, "unknown game id '" + gameId + "'"}};
    else if (!sim.online())
        failure = {{SecondaryInitError::NoConnection, "no network connection"}};
    else if (sim.settings.secondary.initFails)
        failure = {{SecondaryInitError::InternalError, "initialisation failed"}};

    // Copied now and captured by the callback, so an AddGame made while the answer is pending does
    // not affect this initialization.
    std::map<std::string, AdFormat> placements;
    if (game != games_.end()) placements = game->second;
    std::weak_ptr<Shared> weak = shared_;
    const void* key = Shared::KeyOf(listener);
    // The epoch is noted at the time of the request. If ForgetListener raises it before the answer
    // arrives, the numbers differ and the listener is not touched.
    std::uint64_t epoch = shared_->EpochOf(key);
    sim.Deliver(sim.settings.secondary.initLatency, failure ? "initializationFailed" : "initialized", kSecondary,
                gameId, [weak, listener, key, epoch, failure, gameId, testMode, placements] {
                    auto s = weak.lock();
                    if (!s) return;
                    // The first success fixes the game and the test mode. A later success changes
                    // nothing here, yet its listener is still told that initialization is
                    // complete.
                    if (!failure && !s->initialized) {
                        s->initialized = true;
                        s->gameId = gameId;
                        s->testMode = testMode;
                        for (auto& [id, format] : placements) s->placements[id].format = format;
                    }
                    // Checked after the state is updated: initialization takes effect even with no
                    // listener to tell.
                    if (!listener || s->EpochOf(key) != epoch) return;
                    if (failure)
                        listener->OnInitializationFailed(failure->first, failure->second);
                    else
                        listener->OnInitializationComplete();
                });
}

void SimSecondaryAdNetwork::Load(const std::string& placementId, SecondaryLoadListener* listener) {
    AdSimulator& sim = *simulator_;
    sim.Record(kSecondary, "load", placementId);
    Shared::Placement* placement = shared_->Find(placementId);
    // An unknown placement has no format, so its failure is delivered with the interstitial
    // settings.
    const AdFormatSim& fs = sim.settings.secondary[placement ? placement->format : AdFormat::Interstitial];

    std::optional<std::pair<SecondaryLoadError, std::string>> failure;
    if (!shared_->initialized)
        failure = {{SecondaryLoadError::InitializeFailed, "the network is not initialised"}};
    else if (!placement)
        failure = {{SecondaryLoadError::InvalidArgument, "unknown placement '" + placementId + "'"}};
    else if (!sim.online())
        failure = {{SecondaryLoadError::Timeout, "no network connection"}};
    else if (!sim.Chance(fs.fill))
        failure = {{LoadErrorOf(fs.error), LoadMessageOf(fs.error)}};

    std::uint64_t serial = 0;
    // Serial 0 marks a request that touches no placement, because the network was not initialized
    // or the id is unknown. Real serials start at 1.
    if (placement && shared_->initialized) {
        placement->state = PlacementState::Loading;
        serial = ++placement->loadSerial;
    }
    std::weak_ptr<Shared> weak = shared_;
    const void* key = Shared::KeyOf(listener);
    std::uint64_t epoch = shared_->EpochOf(key);
    sim.DeliverEvent(fs, fs.latency, failure ? "failedToLoad" : "loaded", kSecondary, placementId,
                     [weak, listener, key, epoch, failure, placementId, serial] {
                         auto s = weak.lock();
                         if (!s) return;
                         // With serial 0 the placement is left as it is, even if an initialization
                         // has created it in the meantime, and the failure still goes to the
                         // listener.
                         if (Shared::Placement* p = s->Find(placementId); p && serial != 0) {
                             if (p->loadSerial != serial) return;  // a newer load answers instead
                             p->state = failure ? PlacementState::Failed : PlacementState::Loaded;
                         }
                         if (!listener || s->EpochOf(key) != epoch) return;
                         if (failure)
                             listener->OnSecondaryAdsFailedToLoad(placementId, failure->first, failure->second);
                         else
                             listener->OnSecondaryAdsAdLoaded(placementId);
                     });
}

void SimSecondaryAdNetwork::Show(const std::string& placementId, SecondaryShowListener* listener) {
    AdSimulator& sim = *simulator_;
    Shared::Placement* placement = shared_->Find(placementId);
    const AdFormatSim& fs = sim.settings.secondary[placement ? placement->format : AdFormat::Interstitial];

    std::optional<std::pair<SecondaryShowError, std::string>> failure;
    if (!shared_->initialized)
        failure = {{SecondaryShowError::NotInitialized, "the network is not initialised"}};
    else if (!placement)
        failure = {{SecondaryShowError::InvalidArgument, "unknown placement '" + placementId + "'"}};
    else if (placement->state != PlacementState::Loaded)
        failure = {{SecondaryShowError::NotReady, "placement '" + placementId + "' is not ready"}};
    else if (sim.screenBusy())
        failure = {{SecondaryShowError::AlreadyShowing, "another ad is showing"}};
    else if (fs.show == AdShowOutcome::Failed)
        failure = {{SecondaryShowError::VideoPlayerError, "the video could not be played"}};
    sim.Record(kSecondary, "show", placementId, failure ? failure->second : std::string());

    std::weak_ptr<Shared> weak = shared_;
    const void* key = Shared::KeyOf(listener);
    std::uint64_t epoch = shared_->EpochOf(key);
    // Every show asked for starts a new serial: answers of earlier shows are dropped from now on.
    std::uint64_t serial = placement ? ++placement->showSerial : 0;
    // Tells whether an answer of this show may still be given: the network exists, the listener is
    // present and not forgotten, and no later show of the placement was asked for. An unknown
    // placement has no serial to compare and passes.
    auto current = [weak, placementId, serial, listener, key, epoch]() -> std::shared_ptr<Shared> {
        auto s = weak.lock();
        if (!s || !listener || s->EpochOf(key) != epoch) return nullptr;
        Shared::Placement* p = s->Find(placementId);
        return !p || p->showSerial == serial ? s : nullptr;
    };
    if (failure) {
        // A video that fails to play uses up the ad. After the other failures, such as another ad
        // being on screen, a loaded ad stays loaded and can be shown later.
        if (placement && placement->state == PlacementState::Loaded &&
            failure->first == SecondaryShowError::VideoPlayerError)
            placement->state = PlacementState::None;
        sim.DeliverEvent(fs, 0, "showFailure", kSecondary, placementId, [current, listener, failure, placementId] {
            if (current()) listener->OnSecondaryAdsShowFailure(placementId, failure->first, failure->second);
        });
        return;
    }

    placement->state = PlacementState::None;  // used up by this show
    std::uint64_t presentation =
        sim.BeginPresentation(kSecondary, placement->format, placementId, shared_->testMode, fs).id;
    bool completed = fs.show == AdShowOutcome::Completed;
    // A completed ad closes shortly after its full duration, any other at half of it: with a
    // duration of 30 s, a skipped ad closes at 15 s.
    double close = completed ? fs.duration + AdSimulator::kCloseAfterCountdown : fs.duration * 0.5;
    ShowCompletionState state = completed   ? ShowCompletionState::Completed
        : fs.show == AdShowOutcome::Skipped ? ShowCompletionState::Skipped
                                            : ShowCompletionState::Unknown;
    std::weak_ptr<AdSimulator> weakSim = simulator_;
    // Ending the presentation does not go through current(), so the screen is released even if the
    // listener has been forgotten or a newer show was asked for.
    sim.DeliverAtEnd(presentation, nullptr, close, 0, false, {}, kSecondary, placementId, [weakSim, presentation] {
        if (auto s = weakSim.lock()) s->EndPresentation(presentation);
    });
    sim.DeliverEvent(fs, 0, "showStart", kSecondary, placementId, [current, listener, placementId] {
        if (current()) listener->OnSecondaryAdsShowStart(placementId);
    });
    sim.DeliverAtEnd(
        presentation, &fs, close, 0, false, "showComplete", kSecondary, placementId,
        [current, listener, placementId, state, weakSim, presentation, format = placement->format]() mutable {
            // The state worked out at the start of the show stands unless the presentation can
            // still be found and is manual.
            if (!current()) return;
            // The real player's press decides how a manual show ended.
            if (auto s = weakSim.lock(); s && s->Presentation(presentation) && s->Presentation(presentation)->manual)
                state = s->Presentation(presentation)->outcome == AdShowOutcome::Completed
                    ? ShowCompletionState::Completed
                    : ShowCompletionState::Skipped;
            // Must follow the manual check above, since a press can turn a planned completion into
            // a skip, which earns no reward.
            if (state == ShowCompletionState::Completed && format == AdFormat::Rewarded)
                if (auto s = weakSim.lock()) s->MarkRewarded(presentation);
            listener->OnSecondaryAdsShowComplete(placementId, state);
        });
}

void SimSecondaryAdNetwork::ForgetListener(const void* listener) {
    // Expects the address of the whole object, as KeyOf gives it. Entries are kept, so a new
    // listener at a reused address starts from the raised epoch: requests made at epoch 0 stay
    // dropped while its own, made at epoch 1, are answered.
    if (listener) ++shared_->epochs[listener];
}

nlohmann::ordered_json SimSecondaryAdNetwork::State() const {
    using json = nlohmann::ordered_json;
    json s;
    s["initialized"] = shared_->initialized;
    s["gameId"] = shared_->gameId;
    s["testMode"] = shared_->testMode;
    json placements = json::object();
    json loaded = json::array();
    for (auto& [id, p] : shared_->placements) {
        placements[id] = json{{"format", AdFormatName(p.format)}, {"state", PlacementStateName(p.state)}};
        // Loaded placements are listed a second time on their own, with the test mode that applies
        // to the whole network.
        if (p.state == PlacementState::Loaded)
            loaded.push_back(
                json{{"format", AdFormatName(p.format)}, {"placementId", id}, {"test", shared_->testMode}});
    }
    s["placements"] = std::move(placements);
    s["loaded"] = std::move(loaded);
    const AdPresentation* p = simulator_->showing();
    // Null when the screen is free or the ad on it belongs to another network.
    s["showing"] = p && p->network == kSecondary ? simulator_->ShowingState() : json(nullptr);
    s["requests"] = simulator_->RequestsOf(kSecondary);
    return s;
}

}  // namespace vorn
