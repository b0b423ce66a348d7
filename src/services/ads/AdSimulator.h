#pragma once
// The shared heart of the simulated ad networks: their settings, one seeded random stream, the
// timetable of events still on their way, the one screen full-screen ads take turns on, and the
// record of every call the game made.
//
// Timing reads the engine's real-time clock at the start of each frame, so a run on the manual
// clock is exactly repeatable. Each frame, before the engine drains its dispatcher, the events
// that have come due are posted to `Engine::Current().dispatcher` in due order: game code hears
// them on the main thread, on a later frame than the call that caused them, exactly as it would
// hear a real network's callbacks posted from another thread.
//
// Owned by SimulatedAdNetworks through a shared pointer; ad objects keep a weak one, so an ad the
// game still holds after the networks are gone simply does nothing. Registered as an engine
// system for its lifetime; the engine must outlive it.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "services/ads/AdFormat.h"
#include "services/ads/AdSimSettings.h"

namespace vorn {

// One call of the game into a network, or one event delivered back.
struct AdCall {
    double time = 0;  // engine real time, seconds
    AdNetworkId network = AdNetworkId::Primary;
    std::string what;  // e.g. "banner.load", "interstitial.show", "initialize"; events: "rewarded.closed"
    std::string id;  // unit id, placement id or game id
    std::string detail;
};

// A full-screen ad on the screen. In a window it is drawn as a panel with a countdown and, once the
// countdown is over, a close control.
struct AdPresentation {
    std::uint64_t id = 0;
    AdNetworkId network = AdNetworkId::Primary;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    bool test = false;
    AdShowOutcome outcome = AdShowOutcome::Completed;
    double shownAt = 0;
    double countdown = 0;  // seconds from shownAt until the close control appears
    double endedAt = std::numeric_limits<double>::infinity();
    bool rewarded = false;  // the network reported a reward for it (at least once)
    bool manual = false;  // waits for the real player's Close or Skip instead of closing by itself
};

class AdSimulator final : public EngineSystem {
public:
    // How long the simulated player takes to press close once the countdown is over.
    static constexpr double kCloseAfterCountdown = 0.5;

    AdSimulator(Engine& engine, AdSimSettings settings, std::uint64_t seed);
    ~AdSimulator() override;
    AdSimulator(const AdSimulator&) = delete;
    AdSimulator& operator=(const AdSimulator&) = delete;

    AdSimSettings settings;
    // On: the simulated player closes each full-screen ad kCloseAfterCountdown after its countdown
    // (or halfway through it, for an outcome other than completed). Off (a window): the ad stays on
    // screen until Close or Skip. Read when an ad is shown.
    bool autoClose = true;

    Engine& engine() const { return engine_; }
    double Now() const;
    bool online() const;

    // Seeded draws. A chance of 0 or 1 draws nothing, so switching a knob fully on or off does not
    // shift the stream for everything else.
    bool Chance(double p);
    double Uniform(double lo, double hi);

    // Delivers fn `delay` seconds from now. Tagged deliveries can be cancelled together. A delivery
    // without a name is the simulator's own bookkeeping and is not recorded as an event.
    void Deliver(double delay, std::string what, AdNetworkId network, std::string id, std::function<void()> fn,
                 std::uint64_t tag = 0);
    // The same, with the format's test knobs: the event may come late, and may come twice.
    void DeliverEvent(const AdFormatSim& sim, double delay, std::string what, AdNetworkId network, std::string id,
                      const std::function<void()>& fn, std::uint64_t tag = 0);
    // A delivery that belongs to the end of a presentation. An automatic presentation schedules it
    // `delay` from now, as DeliverEvent (with `sim`) or Deliver (without) would. A manual one holds
    // it until the player's press, then delivers it `afterClose` seconds later; `rewardOnly` ones
    // only when the ad was watched to the end. A presentation ended otherwise drops what it holds.
    void DeliverAtEnd(std::uint64_t presentation, const AdFormatSim* sim, double delay, double afterClose,
                      bool rewardOnly, std::string what, AdNetworkId network, std::string id, std::function<void()> fn,
                      std::uint64_t tag = 0);
    void Cancel(std::uint64_t tag);
    std::uint64_t NewTag() { return ++nextTag_; }
    std::size_t pendingCount() const { return pending_.size(); }

    // Every call is recorded and written to the engine log ("ads: primary banner.load <id> ...").
    // The records keep the latest kKeepRecords calls and events and kKeepPresentations finished
    // presentations (at least),
    // so a long session's memory stays flat.
    static constexpr std::size_t kKeepRecords = 2048;
    static constexpr std::size_t kKeepPresentations = 64;
    void Record(AdNetworkId network, std::string what, std::string id, std::string detail = {});
    const std::vector<AdCall>& calls() const { return calls_; }
    const std::vector<AdCall>& events() const { return events_; }

    // The screen. One full-screen ad at a time.
    bool screenBusy() const { return showing_ != nullptr; }
    AdPresentation& BeginPresentation(AdNetworkId network, AdFormat format, const std::string& unitId, bool test,
                                      const AdFormatSim& sim);
    void MarkRewarded(std::uint64_t presentation);
    void EndPresentation(std::uint64_t presentation);
    const AdPresentation* showing() const { return showing_; }
    const AdPresentation* Presentation(std::uint64_t presentation) const { return Find(presentation); }
    // The real player's presses on a manual presentation that is on screen. Close: once the
    // countdown is over, the ad counts as watched (a rewarded one pays). Skip: a rewarded format
    // before its countdown is over, no reward. False (and nothing delivered) for anything else,
    // e.g. a second press.
    bool Close(std::uint64_t presentation);
    bool Skip(std::uint64_t presentation);
    bool CanClose(const AdPresentation& p) const;
    bool CanSkip(const AdPresentation& p) const;
    static bool Skippable(AdFormat format) {
        return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
    }
    const std::vector<std::unique_ptr<AdPresentation>>& presentations() const { return presentations_; }
    nlohmann::ordered_json ShowingState() const;
    nlohmann::ordered_json RequestsOf(AdNetworkId network, std::size_t last = 100) const;

    void PollInput() override;

private:
    struct Pending {
        std::string what;
        AdNetworkId network;
        std::string id;
        std::function<void()> fn;
        std::uint64_t tag;
    };
    struct Held {
        std::optional<AdFormatSim> sim;
        double afterClose;
        bool rewardOnly;
        Pending pending;
    };
    AdPresentation* Find(std::uint64_t presentation) const;
    bool OnScreen(const AdPresentation& p) const;
    void Finish(AdPresentation& p, AdShowOutcome outcome);
    void TrimRecords();

    Engine& engine_;
    std::mt19937_64 random_;
    std::map<std::pair<double, std::uint64_t>, Pending> pending_;  // by due time, then by order made
    std::uint64_t nextSeq_ = 0;
    std::uint64_t nextTag_ = 0;
    std::vector<AdCall> calls_;
    std::vector<AdCall> events_;
    std::vector<std::unique_ptr<AdPresentation>> presentations_;
    std::uint64_t presentationsDropped_ = 0;  // the oldest ones, let go: ids go on counting
    AdPresentation* showing_ = nullptr;
    std::map<std::uint64_t, std::vector<Held>> held_;  // by presentation, until the player's press
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorn
