#include "services/ads/SimPrimaryAdNetwork.h"

// Sections: unit ids · the common part of every ad · banner · interstitial · rewarded ·
// rewarded interstitial · app-open · the network.

#include <cctype>
#include <cmath>
#include <optional>

namespace vorn {

namespace {

// Goes with the records, deliveries and presentations made here; State() compares it with the
// network of the ad on screen.
constexpr AdNetworkId kPrimary = AdNetworkId::Primary;

// ---- unit ids ----------------------------------------------------------------------------------

bool AllDigits(std::string_view s, std::size_t count) {
    if (s.size() != count) return false;
    // isdigit is undefined for negative values other than EOF, and a plain char can be negative,
    // hence the cast.
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Turns the failure configured for a format into the error that handlers receive. A value outside
// the enumerators ends up as no fill.
AdError FailureError(AdLoadFailure f) {
    switch (f) {
        case AdLoadFailure::NoFill: return {AdError::kNoFill, "No fill."};
        case AdLoadFailure::Network: return {AdError::kNetworkError, "Network error."};
        case AdLoadFailure::Internal: return {AdError::kInternalError, "Internal error."};
        case AdLoadFailure::Invalid: return {AdError::kInvalidRequest, "Invalid request."};
        case AdLoadFailure::Timeout: return {AdError::kTimeout, "Request timed out."};
    }
    return {AdError::kNoFill, "No fill."};
}

// How a load will end, decided when it is asked for.
std::optional<AdError> DecideLoad(AdSimulator& sim, const AdFormatSim& fs, const std::string& unitId) {
    // The order sets which error wins: a malformed id is reported even when offline, and both
    // cases return before Chance is called, so they take no draw from the simulator.
    if (!SimPrimaryAdNetwork::IsUnitId(unitId))
        return AdError{AdError::kInvalidRequest, "'" + unitId + "' is not a unit id of this network."};
    if (!sim.online()) return AdError{AdError::kNetworkError, "No network connection."};
    if (!sim.Chance(fs.fill)) return FailureError(fs.error);
    return std::nullopt;
}

std::string Key(AdFormat f, std::string_view what) { return std::string(AdFormatName(f)) + "." + std::string(what); }

// ---- the common part of every ad ---------------------------------------------------------------

enum class LoadState { None, Loading, Loaded, Failed, Shown };

// State() writes these names into the "state" field of each banner.
std::string_view LoadStateName(LoadState s) {
    switch (s) {
        case LoadState::None: return "none";
        case LoadState::Loading: return "loading";
        case LoadState::Loaded: return "loaded";
        case LoadState::Failed: return "failed";
        case LoadState::Shown: return "shown";
    }
    return "none";
}

// Starts a load: the answer comes after the format's latency, for the latest load only.
template <class Ad, class OnAnswer>
void BeginLoad(Ad& ad, AdSimulator& sim, const AdFormatSim& fs, OnAnswer onAnswer) {
    std::optional<AdError> error = DecideLoad(sim, fs, ad.id());
    std::weak_ptr<Ad> weak = ad.shared_from_this();
    std::uint64_t serial = ad.NextLoad();
    sim.DeliverEvent(
        fs, fs.latency, Key(ad.format(), error ? "failedToLoad" : "loaded"), kPrimary, ad.id(),
        [weak, serial, error, onAnswer] {
            auto self = weak.lock();
            if (!self || self->destroyed() || !self->IsLoad(serial)) return;
            onAnswer(*self, error);
        },
        ad.Tag());
}

class SimAd {
public:
    SimAd(std::weak_ptr<AdSimulator> sim, AdFormat format, std::string unitId)
        : sim_(std::move(sim)), format_(format), unitId_(std::move(unitId)) {
        // The tag groups this ad's deliveries so that MarkDestroyed can cancel them together. It
        // stays 0 if the simulator is already gone.
        if (auto s = sim_.lock()) tag_ = s->NewTag();
    }
    virtual ~SimAd() = default;

    AdFormat format() const { return format_; }
    const std::string& id() const { return unitId_; }
    LoadState state() const { return state_; }
    bool destroyed() const { return destroyed_; }
    bool test() const { return SimPrimaryAdNetwork::IsTestUnitId(unitId_); }
    std::uint64_t Tag() const { return tag_; }

    // A new load; answers of older ones are dropped.
    std::uint64_t NextLoad() {
        // A reload takes the ad out of Loaded or Shown at once, so it counts as not loaded until
        // the new answer. With two loads in a row, the first captures serial 1 and the second 2;
        // the answer carrying 1 then fails IsLoad because loadSerial_ is 2.
        state_ = LoadState::Loading;
        return ++loadSerial_;
    }
    bool IsLoad(std::uint64_t serial) const { return serial == loadSerial_; }

protected:
    // Null for a destroyed ad as well as for a lost simulator, so one null check covers both.
    std::shared_ptr<AdSimulator> Sim() const { return destroyed_ ? nullptr : sim_.lock(); }
    const AdFormatSim& Settings(AdSimulator& sim) const { return sim.settings.primary[format_]; }

    // Records the call; false when the ad can take no calls any more.
    bool Call(std::string_view what, std::string detail = {}) {
        // Locks sim_ directly because Sim() is null after destruction, and calls on a destroyed ad
        // must still be recorded. Their detail is replaced by "destroyed". A second Destroy() is
        // therefore logged but does not reach MarkDestroyed again.
        auto sim = sim_.lock();
        if (!sim) return false;
        sim->Record(kPrimary, Key(format_, what), unitId_, destroyed_ ? "destroyed" : std::move(detail));
        return !destroyed_;
    }

    void MarkDestroyed() {
        // Set first, so a callback that still runs sees the flag and stops. Ending the
        // presentation here frees the screen when an ad is destroyed in the middle of a show.
        // presentation_ keeps its id after a normal close, so EndPresentation can be called with
        // an id that has already ended.
        destroyed_ = true;
        if (auto sim = sim_.lock()) {
            sim->Cancel(tag_);
            if (presentation_) sim->EndPresentation(presentation_);
        }
    }

    // A full-screen format's load: its answer makes the ad loaded or failed and raises loaded or
    // failedToLoad on it.
    template <class Self>
    void LoadAs(Self& self, const char* name) {
        if (!Call("load")) return;
        auto sim = Sim();
        if (!sim) return;
        BeginLoad(self, *sim, Settings(*sim), [name](Self& ad, const std::optional<AdError>& error) {
            ad.state_ = error ? LoadState::Failed : LoadState::Loaded;
            if (error)
                ad.failedToLoad.Invoke(ad, *error);
            else
                ad.loaded.Invoke(ad, AdEventArgs{std::string(name) + " " + ad.unitId_});
        });
    }

    // An event of the ad `delay` seconds from now (the format's settings may hold it back or drop
    // it), handed to `raise` only while the ad is alive.
    template <class Self, class Raise>
    void Notify(AdSimulator& sim, const AdFormatSim& fs, double delay, const char* key, Self& self, Raise raise) {
        std::weak_ptr<Self> weak = self.shared_from_this();
        sim.DeliverEvent(
            fs, delay, key, kPrimary, unitId_,
            [weak, raise] {
                auto alive = weak.lock();
                if (alive && !alive->destroyed()) raise(*alive);
            },
            tag_);
    }

    // A show that cannot go ahead: the ad counts as used if it was ready, and `key` brings the
    // error to `raise`.
    template <class Self, class Raise>
    void FailShow(AdSimulator& sim, const AdFormatSim& fs, const char* key, Self& self, const AdError& error,
                  Raise raise) {
        if (state_ == LoadState::Loaded) state_ = LoadState::Shown;
        Notify(sim, fs, 0, key, self, [raise, error](Self& ad) { raise(ad, error); });
    }

    // The start of a full-screen show: the call recorded, with why the show cannot go ahead when it
    // cannot (in `problem`); null when the ad takes no calls any more.
    std::shared_ptr<AdSimulator> BeginShow(std::optional<AdError>& problem) {
        auto sim = Sim();
        problem = sim ? ShowProblem(*sim) : std::nullopt;
        if (!Call("show", problem ? problem->message : std::string())) return nullptr;
        return sim;
    }

    // Why a full-screen show cannot go ahead, or nothing when it can.
    std::optional<AdError> ShowProblem(AdSimulator& sim) const {
        // Shown is tested before the general "not loaded" case, which would otherwise hide that
        // the ad was used. None, Loading and Failed all give kNotReady. The configured failure
        // comes last, so it appears only for an ad that could otherwise have been shown.
        if (state_ == LoadState::Shown) return AdError{AdError::kAlreadyUsed, "The ad has already been shown."};
        if (state_ != LoadState::Loaded) return AdError{AdError::kNotReady, "The ad is not loaded."};
        if (sim.screenBusy()) return AdError{AdError::kAlreadyShowing, "Another full-screen ad is showing."};
        if (Settings(sim).show == AdShowOutcome::Failed)
            return AdError{AdError::kInternalError, "The ad could not be played."};
        return std::nullopt;
    }

    // Puts the ad on screen and takes it off again when the simulated player is done with it.
    // Returns the seconds until the close.
    double Present(AdSimulator& sim) {
        const AdFormatSim& fs = Settings(sim);
        state_ = LoadState::Shown;
        presentation_ = sim.BeginPresentation(kPrimary, format_, unitId_, test(), fs).id;
        double close =
            fs.show == AdShowOutcome::Completed ? fs.duration + AdSimulator::kCloseAfterCountdown : fs.duration * 0.5;
        std::weak_ptr<AdSimulator> weak = sim_;
        std::uint64_t id = presentation_;
        sim.DeliverAtEnd(id, nullptr, close, 0, false, {}, kPrimary, unitId_, [weak, id] {
            if (auto s = weak.lock()) s->EndPresentation(id);
        });
        return close;
    }

    std::weak_ptr<AdSimulator> sim_;
    AdFormat format_;
    std::string unitId_;
    LoadState state_ = LoadState::None;
    bool destroyed_ = false;
    std::uint64_t tag_ = 0;  // every delivery of this ad, cancelled when it is destroyed
    std::uint64_t loadSerial_ = 0;  // answers of an older load are dropped
    std::uint64_t presentation_ = 0;  // its turn on the screen, once shown

    // Whether the reward may still come: always while the real player decides, else only when the
    // simulated player watches to the end.
    bool MayReward(AdSimulator& sim, const AdFormatSim& fs) const {
        // Relies on presentation_, so Show() has to call Present first. If the simulator returns
        // no presentation, the configured outcome decides alone.
        const AdPresentation* p = sim.Presentation(presentation_);
        return (p && p->manual) || fs.show == AdShowOutcome::Completed;
    }
};

// ---- banner ------------------------------------------------------------------------------------

class SimBanner final : public BannerView, public SimAd, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::weak_ptr<AdSimulator> sim, const std::string& unitId, AdSize size, AdPosition position)
        : SimAd(std::move(sim), AdFormat::Banner, unitId), size_(size), position_(position) {}

    void LoadAd(const AdRequest&) override {
        if (!Call("load", Describe())) return;
        auto sim = Sim();
        if (!sim) return;
        BeginLoad(*this, *sim, Settings(*sim),
                  [](SimBanner& self, const std::optional<AdError>& error) { self.Answer(error); });
    }
    void Show() override {
        if (Call("show")) shown_ = true;
    }
    void Hide() override {
        if (Call("hide")) shown_ = false;
    }
    void Destroy() override {
        if (Call("destroy")) MarkDestroyed();
    }

    // Size units times density: at density 2, a 320 by 50 banner measures 640 by 100 pixels.
    float GetHeightInPixels() const override { return static_cast<float>(size_.height) * Density(); }
    float GetWidthInPixels() const override { return static_cast<float>(size_.width) * Density(); }
    const std::string& unitId() const override { return unitId_; }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }
    // False while a reload is pending, because NextLoad moves the state to Loading. isVisible()
    // builds on this, so the banner also drops out of VisibleBanners() during that time.
    bool isLoaded() const override { return state_ == LoadState::Loaded && !destroyed_; }
    bool isVisible() const override { return isLoaded() && shown_; }
    bool isDestroyed() const override { return destroyed_; }

    // Bottom-left origin, pixels, as the engine's screen rectangles.
    Rect ScreenRect() const {
        auto sim = sim_.lock();
        float W = sim ? static_cast<float>(sim->engine().device.screenWidth()) : 0;
        float H = sim ? static_cast<float>(sim->engine().device.screenHeight()) : 0;
        float w = GetWidthInPixels(), h = GetHeightInPixels();
        // On a 1080 by 1920 screen with a 640 by 100 banner, middle is 220, right is 440, centre
        // is 910 and top is 1820. The y values grow upwards, so top is the larger one. A banner
        // wider than the screen gets a negative middle and overhangs both sides equally.
        float left = 0, middle = (W - w) / 2, right = W - w, bottom = 0, centre = (H - h) / 2, top = H - h;
        switch (position_) {
            case AdPosition::Top: return {middle, top, w, h};
            case AdPosition::Bottom: return {middle, bottom, w, h};
            case AdPosition::TopLeft: return {left, top, w, h};
            case AdPosition::TopRight: return {right, top, w, h};
            case AdPosition::BottomLeft: return {left, bottom, w, h};
            case AdPosition::BottomRight: return {right, bottom, w, h};
            case AdPosition::Center: return {middle, centre, w, h};
        }
        // Only for a position outside the enumerators.
        return {};
    }

private:
    std::string Describe() const { return size_.ToString() + " at " + std::string(AdPositionName(position_)); }

    float Density() const {
        // Pixels per size unit, taken from the screen height alone: a screen twice
        // kUnitsPerScreenHeight high gives 2. Without a simulator or a positive height it is 1, so
        // sizes do not collapse to zero.
        auto sim = sim_.lock();
        float h = sim ? static_cast<float>(sim->engine().device.screenHeight()) : 0;
        return h > 0 ? h / SimPrimaryAdNetwork::kUnitsPerScreenHeight : 1.0f;
    }

    void Answer(const std::optional<AdError>& error) {
        auto sim = Sim();
        if (!sim) return;
        bool first = answered_ != loadSerial_;
        answered_ = loadSerial_;
        if (error) {
            state_ = LoadState::Failed;
            failedToLoad.Invoke(*this, *error);
            return;
        }
        state_ = LoadState::Loaded;
        loaded.Invoke(*this, AdEventArgs{"banner " + unitId_ + " " + Describe()});
        // A banner set to "closed" is opened by the simulated player once per load, and left again.
        const AdFormatSim& fs = Settings(*sim);
        if (first && fs.show == AdShowOutcome::Closed) {
            std::weak_ptr<SimBanner> weak = shared_from_this();
            sim->DeliverEvent(
                fs, fs.duration, "banner.opening", kPrimary, unitId_,
                [weak] {
                    auto self = weak.lock();
                    if (!self || self->destroyed_ || !self->isVisible()) return;
                    self->opened_ = true;
                    self->opening.Invoke(*self, AdEventArgs{"banner " + self->unitId_ + " opened"});
                },
                tag_);
            sim->DeliverEvent(
                fs, fs.duration + 1.0, "banner.closed", kPrimary, unitId_,
                [weak] {
                    auto self = weak.lock();
                    if (!self || self->destroyed_ || !self->opened_) return;
                    self->closed.Invoke(*self, AdEventArgs{"banner " + self->unitId_ + " closed"});
                },
                tag_);
        }
    }

    AdSize size_;
    AdPosition position_;
    bool shown_ = true;  // a banner is displayed once loaded unless hidden
    bool opened_ = false;
    // Load serials start at 1, so 0 means that no load has been answered yet.
    std::uint64_t answered_ = 0;
};

// ---- interstitial ------------------------------------------------------------------------------

class SimInterstitial final : public InterstitialAd,
                              public SimAd,
                              public std::enable_shared_from_this<SimInterstitial> {
public:
    SimInterstitial(std::weak_ptr<AdSimulator> sim, const std::string& unitId)
        : SimAd(std::move(sim), AdFormat::Interstitial, unitId) {}

    void LoadAd(const AdRequest&) override { LoadAs(*this, "interstitial"); }
    bool IsLoaded() const override { return state_ == LoadState::Loaded && !destroyed_; }
    void Show() override {
        std::optional<AdError> problem;
        auto sim = BeginShow(problem);
        if (!sim) return;
        const AdFormatSim& fs = Settings(*sim);
        // An interstitial has no failure-to-show event: one that cannot be played is over at once.
        double close = 0;
        if (problem) {
            if (state_ == LoadState::Loaded) state_ = LoadState::Shown;
        } else {
            close = Present(*sim);
        }
        std::weak_ptr<SimInterstitial> weak = shared_from_this();
        sim->DeliverAtEnd(
            problem ? 0 : presentation_, &fs, close, 0, false, "interstitial.closed", kPrimary, unitId_,
            [weak] {
                auto self = weak.lock();
                if (!self || self->destroyed_) return;
                self->closed.Invoke(*self, AdEventArgs{"interstitial " + self->unitId_ + " closed"});
            },
            tag_);
    }
    void Destroy() override {
        if (Call("destroy")) MarkDestroyed();
    }
    const std::string& unitId() const override { return unitId_; }
};

// ---- rewarded ----------------------------------------------------------------------------------

class SimRewarded final : public RewardedAd, public SimAd, public std::enable_shared_from_this<SimRewarded> {
public:
    SimRewarded(std::weak_ptr<AdSimulator> sim, const std::string& unitId)
        : SimAd(std::move(sim), AdFormat::Rewarded, unitId) {}

    void LoadAd(const AdRequest&) override { LoadAs(*this, "rewarded"); }
    bool IsLoaded() const override { return state_ == LoadState::Loaded && !destroyed_; }
    void Show() override {
        std::optional<AdError> problem;
        auto sim = BeginShow(problem);
        if (!sim) return;
        const AdFormatSim& fs = Settings(*sim);
        std::weak_ptr<SimRewarded> weak = shared_from_this();
        if (problem) {
            FailShow(*sim, fs, "rewarded.failedToShow", *this, *problem,
                     [](SimRewarded& ad, const AdError& error) { ad.failedToShow.Invoke(ad, error); });
            return;
        }
        double close = Present(*sim);
        if (MayReward(*sim, fs)) {
            double reward = fs.rewardAt >= 0 ? fs.rewardAt : fs.duration, afterClose = 0;
            if (sim->Chance(fs.reorder)) reward = close + (afterClose = sim->Uniform(0.02, 0.3));
            std::uint64_t id = presentation_;
            std::weak_ptr<AdSimulator> weakSim = sim_;
            sim->DeliverAtEnd(
                id, &fs, reward, afterClose, true, "rewarded.earnedReward", kPrimary, unitId_,
                [weak, weakSim, id] {
                    auto self = weak.lock();
                    if (!self || self->destroyed_) return;
                    if (auto s = weakSim.lock()) s->MarkRewarded(id);
                    self->earnedReward.Invoke(*self, Reward{});
                },
                tag_);
        }
        sim->DeliverAtEnd(
            presentation_, &fs, close, 0, false, "rewarded.closed", kPrimary, unitId_,
            [weak] {
                auto self = weak.lock();
                if (self && !self->destroyed_)
                    self->closed.Invoke(*self, AdEventArgs{"rewarded " + self->unitId_ + " closed"});
            },
            tag_);
    }
    void Destroy() override {
        if (Call("destroy")) MarkDestroyed();
    }
    const std::string& unitId() const override { return unitId_; }
};

// ---- rewarded interstitial ---------------------------------------------------------------------

class SimRewardedInterstitial final : public RewardedInterstitialAd,
                                      public SimAd,
                                      public std::enable_shared_from_this<SimRewardedInterstitial> {
public:
    SimRewardedInterstitial(std::weak_ptr<AdSimulator> sim, const std::string& unitId)
        : SimAd(std::move(sim), AdFormat::RewardedInterstitial, unitId) {
        // There is no LoadAd on this format: the object is created inside the network's load call
        // and is loading from the start. Loaded() completes that step when the answer is
        // delivered.
        state_ = LoadState::Loading;
    }

    void Loaded() { state_ = LoadState::Loaded; }

    void Show(std::function<void(const Reward&)> onReward) override {
        std::optional<AdError> problem;
        auto sim = BeginShow(problem);
        if (!sim) return;
        const AdFormatSim& fs = Settings(*sim);
        std::weak_ptr<SimRewardedInterstitial> weak = shared_from_this();
        if (problem) {
            FailShow(*sim, fs, "rewarded_interstitial.failedToPresent", *this, *problem,
                     [](SimRewardedInterstitial& ad, const AdError& error) { ad.failedToPresent.Invoke(ad, error); });
            return;
        }
        double close = Present(*sim);
        Notify(*sim, fs, 0, "rewarded_interstitial.presented", *this, [](SimRewardedInterstitial& ad) {
            ad.presented.Invoke(ad, AdEventArgs{"rewarded interstitial presented"});
        });
        Notify(*sim, fs, 0, "rewarded_interstitial.paid", *this, [](SimRewardedInterstitial& ad) {
            ad.paid.Invoke(ad, AdValue{12000, "USD"});
        });
        if (MayReward(*sim, fs)) {
            double reward = fs.rewardAt >= 0 ? fs.rewardAt : fs.duration, afterClose = 0;
            if (sim->Chance(fs.reorder)) reward = close + (afterClose = sim->Uniform(0.02, 0.3));
            std::uint64_t id = presentation_;
            std::weak_ptr<AdSimulator> weakSim = sim_;
            sim->DeliverAtEnd(
                id, &fs, reward, afterClose, true, "rewarded_interstitial.reward", kPrimary, unitId_,
                [weak, weakSim, id, onReward] {
                    auto self = weak.lock();
                    if (!self || self->destroyed_) return;
                    if (auto s = weakSim.lock()) s->MarkRewarded(id);
                    if (onReward) onReward(Reward{});
                },
                tag_);
        }
        sim->DeliverAtEnd(
            presentation_, &fs, close, 0, false, "rewarded_interstitial.dismissed", kPrimary, unitId_,
            [weak] {
                auto self = weak.lock();
                if (self && !self->destroyed_)
                    self->dismissed.Invoke(*self, AdEventArgs{"rewarded interstitial dismissed"});
            },
            tag_);
    }
    void Destroy() override {
        if (Call("destroy")) MarkDestroyed();
    }
    const std::string& unitId() const override { return unitId_; }
};

// ---- app-open ----------------------------------------------------------------------------------

class SimAppOpen final : public AppOpenAd, public SimAd, public std::enable_shared_from_this<SimAppOpen> {
public:
    SimAppOpen(std::weak_ptr<AdSimulator> sim, const std::string& unitId)
        : SimAd(std::move(sim), AdFormat::AppOpen, unitId) {
        // Starts as loading for the same reason as the rewarded interstitial: LoadAppOpenAd
        // creates it, and its answer calls Loaded().
        state_ = LoadState::Loading;
    }

    void Loaded() { state_ = LoadState::Loaded; }

    void Show() override {
        std::optional<AdError> problem;
        auto sim = BeginShow(problem);
        if (!sim) return;
        const AdFormatSim& fs = Settings(*sim);
        std::weak_ptr<SimAppOpen> weak = shared_from_this();
        if (problem) {
            FailShow(*sim, fs, "app_open.failedToPresent", *this, *problem,
                     [](SimAppOpen& ad, const AdError& error) { ad.failedToPresent.Invoke(ad, error); });
            return;
        }
        double close = Present(*sim);
        Notify(*sim, fs, 0, "app_open.presented", *this,
               [](SimAppOpen& ad) { ad.presented.Invoke(ad, AdEventArgs{"app open presented"}); });
        Notify(*sim, fs, 0, "app_open.impressionRecorded", *this,
               [](SimAppOpen& ad) { ad.impressionRecorded.Invoke(ad, AdEventArgs{"app open impression"}); });
        Notify(*sim, fs, 0, "app_open.paid", *this, [](SimAppOpen& ad) { ad.paid.Invoke(ad, AdValue{8000, "USD"}); });
        sim->DeliverAtEnd(
            presentation_, &fs, close, 0, false, "app_open.dismissed", kPrimary, unitId_,
            [weak] {
                auto self = weak.lock();
                if (self && !self->destroyed_) self->dismissed.Invoke(*self, AdEventArgs{"app open dismissed"});
            },
            tag_);
    }
    void Destroy() override {
        if (Call("destroy")) MarkDestroyed();
    }
    const std::string& unitId() const override { return unitId_; }
};

}  // namespace

// ---- the network -------------------------------------------------------------------------------

struct SimPrimaryAdNetwork::Registry {
    // Set by the delivered answer of Initialize, not by the call itself. Creating and loading ads
    // do not consult it.
    bool initialized = false;
    std::vector<std::weak_ptr<SimBanner>> banners;
    // Interstitial, rewarded, rewarded interstitial and app-open ads together, seen through their
    // common base. Both lists are weak, so being listed does not keep an ad alive.
    std::vector<std::weak_ptr<SimAd>> fullScreen;

    template <class T>
    static void Prune(std::vector<std::weak_ptr<T>>& list) {
        // Runs before each insertion, which keeps the lists from filling with dead entries. Ads
        // can still die between insertions, so readers of the lists must check each entry again.
        std::erase_if(list, [](const std::weak_ptr<T>& w) {
            auto p = w.lock();
            return !p || p->destroyed();
        });
    }
};

// Accepts the prefix, 16 digits, a slash and 10 digits, and nothing else. A second slash lands in
// the last part and fails the digit test. An id shorter than the prefix is simply unequal, as
// substr clamps its length.
bool SimPrimaryAdNetwork::IsUnitId(std::string_view id) {
    if (id.substr(0, kUnitPrefix.size()) != kUnitPrefix) return false;
    id.remove_prefix(kUnitPrefix.size());
    auto slash = id.find('/');
    if (slash == std::string_view::npos) return false;
    return AllDigits(id.substr(0, slash), 16) && AllDigits(id.substr(slash + 1), 10);
}

bool SimPrimaryAdNetwork::IsTestUnitId(std::string_view id) {
    // IsUnitId has to come first: it ensures the id is longer than the prefix, whereas substr
    // throws when its start lies beyond the end.
    return IsUnitId(id) && id.substr(kUnitPrefix.size(), kTestPublisher.size()) == kTestPublisher;
}

// The simulator must not be null, since the methods use it unchecked. The registry is a shared_ptr
// so that pending callbacks can watch it weakly.
SimPrimaryAdNetwork::SimPrimaryAdNetwork(std::shared_ptr<AdSimulator> simulator)
    : simulator_(std::move(simulator)), registry_(std::make_shared<Registry>()) {}

SimPrimaryAdNetwork::~SimPrimaryAdNetwork() = default;

void SimPrimaryAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    simulator_->Record(kPrimary, "initialize", {});
    std::weak_ptr<Registry> registry = registry_;
    simulator_->Deliver(simulator_->settings.primary.initLatency, "initialized", kPrimary, {},
                        [registry, onComplete = std::move(onComplete)] {
                            // If the network was destroyed during the wait, the registry is gone
                            // and onComplete is not called either.
                            auto r = registry.lock();
                            if (!r) return;
                            r->initialized = true;
                            if (onComplete) onComplete(InitializationStatus{true, "all adapters ready"});
                        });
}

bool SimPrimaryAdNetwork::isInitialized() const { return registry_->initialized; }

std::shared_ptr<BannerView> SimPrimaryAdNetwork::CreateBannerView(const std::string& unitId, AdSize size,
                                                                  AdPosition position) {
    simulator_->Record(kPrimary, "banner.create", unitId,
                       size.ToString() + " at " + std::string(AdPositionName(position)));
    // The registry stores only a weak reference, so the banner lives as long as the caller keeps
    // the returned pointer.
    auto view = std::make_shared<SimBanner>(simulator_, unitId, size, position);
    Registry::Prune(registry_->banners);
    registry_->banners.push_back(view);
    return view;
}

std::shared_ptr<InterstitialAd> SimPrimaryAdNetwork::CreateInterstitialAd(const std::string& unitId) {
    simulator_->Record(kPrimary, "interstitial.create", unitId);
    // Created unloaded; the caller attaches its handlers and then calls LoadAd.
    auto ad = std::make_shared<SimInterstitial>(simulator_, unitId);
    Registry::Prune(registry_->fullScreen);
    registry_->fullScreen.push_back(std::shared_ptr<SimAd>(ad));
    return ad;
}

std::shared_ptr<RewardedAd> SimPrimaryAdNetwork::CreateRewardedAd(const std::string& unitId) {
    simulator_->Record(kPrimary, "rewarded.create", unitId);
    auto ad = std::make_shared<SimRewarded>(simulator_, unitId);
    Registry::Prune(registry_->fullScreen);
    registry_->fullScreen.push_back(std::shared_ptr<SimAd>(ad));
    return ad;
}

void SimPrimaryAdNetwork::LoadRewardedInterstitialAd(const std::string& unitId, const AdRequest&,
                                                     RewardedInterstitialLoaded onLoaded) {
    simulator_->Record(kPrimary, "rewarded_interstitial.load", unitId);
    AdSimulator& sim = *simulator_;
    const AdFormatSim& fs = sim.settings.primary[AdFormat::RewardedInterstitial];
    // Decided now, reported after the latency. A request that will fail is not listed in the
    // registry, and its ad object is never handed out.
    std::optional<AdError> error = DecideLoad(sim, fs, unitId);
    // Nobody holds the ad until the answer hands it over.
    auto ad = std::make_shared<SimRewardedInterstitial>(simulator_, unitId);
    if (!error) {
        Registry::Prune(registry_->fullScreen);
        registry_->fullScreen.push_back(std::shared_ptr<SimAd>(ad));
    }
    // The callback owns the ad strongly, because until the answer runs there is no other owner.
    // Without a handler the ad goes away together with the delivery.
    sim.DeliverEvent(fs, fs.latency, error ? "rewarded_interstitial.failedToLoad" : "rewarded_interstitial.loaded",
                     kPrimary, unitId, [ad, error, onLoaded] {
                         if (!onLoaded) return;
                         if (error) {
                             onLoaded(nullptr, error);
                         } else if (!ad->destroyed()) {
                             // Only a loading ad advances, so a repeated answer could not turn an
                             // ad that was already shown back into a loaded one.
                             if (ad->state() == LoadState::Loading) ad->Loaded();
                             onLoaded(ad, std::nullopt);
                         }
                     });
}

void SimPrimaryAdNetwork::LoadAppOpenAd(const std::string& unitId, ScreenOrientation orientation, const AdRequest&,
                                        AppOpenLoaded onLoaded) {
    // The orientation appears in the record only; it does not affect the load or the ad.
    simulator_->Record(kPrimary, "app_open.load", unitId, std::string(ScreenOrientationName(orientation)));
    AdSimulator& sim = *simulator_;
    const AdFormatSim& fs = sim.settings.primary[AdFormat::AppOpen];
    std::optional<AdError> error = DecideLoad(sim, fs, unitId);
    auto ad = std::make_shared<SimAppOpen>(simulator_, unitId);
    if (!error) {
        Registry::Prune(registry_->fullScreen);
        registry_->fullScreen.push_back(std::shared_ptr<SimAd>(ad));
    }
    // Follows the rewarded interstitial: the callback keeps the ad alive, and the handler gets
    // either a null ad with an error or the ad with no error.
    sim.DeliverEvent(fs, fs.latency, error ? "app_open.failedToLoad" : "app_open.loaded", kPrimary, unitId,
                     [ad, error, onLoaded] {
                         if (!onLoaded) return;
                         if (error) {
                             onLoaded(nullptr, error);
                         } else if (!ad->destroyed()) {
                             if (ad->state() == LoadState::Loading) ad->Loaded();
                             onLoaded(ad, std::nullopt);
                         }
                     });
}

std::string SimPrimaryAdNetwork::TestUnitId(AdFormat format) const {
    return std::string(kUnitPrefix) + std::string(kTestPublisher) + "/000000000" +
        std::to_string(static_cast<int>(IndexOf(format)) + 1);
}

// Returns owning pointers, so the banners stay alive for as long as the caller keeps the list.
// Hidden and unloaded banners are included.
std::vector<std::shared_ptr<BannerView>> SimPrimaryAdNetwork::banners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (auto& w : registry_->banners)
        if (auto b = w.lock(); b && !b->isDestroyed()) out.push_back(b);
    return out;
}

std::vector<ShownBanner> SimPrimaryAdNetwork::VisibleBanners() const {
    std::vector<ShownBanner> out;
    for (auto& w : registry_->banners) {
        auto b = w.lock();
        if (b && !b->isDestroyed() && b->isVisible())
            out.push_back(ShownBanner{b->unitId(), b->ScreenRect(), b->test()});
    }
    return out;
}

// Builds a snapshot for inspection. ordered_json keeps the keys in the order they are inserted
// here.
nlohmann::ordered_json SimPrimaryAdNetwork::State() const {
    using json = nlohmann::ordered_json;
    json s;
    s["initialized"] = registry_->initialized;
    json banners = json::array();
    for (auto& w : registry_->banners) {
        auto b = w.lock();
        if (!b || b->isDestroyed()) continue;
        Rect r = b->ScreenRect();
        json j;
        j["unitId"] = b->unitId();
        j["size"] = b->size().ToString();
        j["position"] = AdPositionName(b->position());
        j["state"] = LoadStateName(b->state());
        j["visible"] = b->isVisible();
        j["test"] = b->test();
        j["rect"] = json{{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
        banners.push_back(std::move(j));
    }
    s["banners"] = std::move(banners);
    json loaded = json::array();
    for (auto& w : registry_->fullScreen) {
        auto a = w.lock();
        // Pending and used ads are skipped, so "loaded" lists just the full-screen ads that could
        // be shown now if the screen were free.
        if (!a || a->destroyed() || a->state() != LoadState::Loaded) continue;
        loaded.push_back(json{{"format", AdFormatName(a->format())}, {"unitId", a->id()}, {"test", a->test()}});
    }
    s["loaded"] = std::move(loaded);
    const AdPresentation* p = simulator_->showing();
    // The simulator's current presentation may belong to another network; in that case, or when
    // nothing is on screen, "showing" is null.
    s["showing"] = p && p->network == kPrimary ? simulator_->ShowingState() : json(nullptr);
    s["requests"] = simulator_->RequestsOf(kPrimary);
    return s;
}

}  // namespace vorn
