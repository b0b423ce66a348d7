/*
 * Keeps a timetable of simulated network events and hands them to the game through the engine's
 * dispatcher. Deliver files an event under its due time, and PollInput takes out what has come due
 * each frame and posts it. Full-screen ads pass through BeginPresentation and EndPresentation,
 * which set and clear the one showing ad. For a manual presentation DeliverAtEnd holds the closing
 * events in held_ until Close or Skip, and Finish then puts them on the timetable. Random draws
 * come from one seeded stream, so their order is part of what makes a run repeatable.
 */
#include "services/ads/AdSimulator.h"

#include <cmath>
#include <cstdio>

namespace vorn {

namespace {
// Slack for times built by adding doubles, so an event or a countdown isn't missed by a rounding
// error.
constexpr double kEps = 1e-9;

std::string Seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", t);
    return buf;
}
}  // namespace

AdSimulator::AdSimulator(Engine& engine, AdSimSettings s, std::uint64_t seed)
    : settings(std::move(s)), engine_(engine), random_(seed) {
    engine_.AddSystem(this);
}

AdSimulator::~AdSimulator() {
    *alive_ = false;
    engine_.RemoveSystem(this);
}

double AdSimulator::Now() const { return engine_.time.FrameRealtime(); }

bool AdSimulator::online() const { return engine_.device.internetReachability() != NetworkReachability::NotReachable; }

bool AdSimulator::Chance(double p) {
    if (p <= 0) return false;
    if (p >= 1) return true;
    // The draw lies in [0, 1), so the strict comparison gives a true result with probability p.
    return Uniform(0, 1) < p;
}

// Shifting by 11 keeps the top 53 of 64 bits, as many as a double holds exactly, and the scaling
// brings them into [0, 1). A unit of 0.25 between 0 and 0.3 gives 0.075.
double AdSimulator::Uniform(double lo, double hi) {
    // 53 random bits: the same numbers on every standard library, unlike the distributions.
    double unit = static_cast<double>(random_() >> 11) * 0x1.0p-53;
    return lo + (hi - lo) * unit;
}

void AdSimulator::Deliver(double delay, std::string what, AdNetworkId network, std::string id, std::function<void()> fn,
                          std::uint64_t tag) {
    // A negative delay counts as 0. The growing sequence number in the key keeps events with the
    // same due time apart and in the order they were made.
    double due = Now() + std::max(0.0, delay);
    pending_.emplace(std::make_pair(due, ++nextSeq_),
                     Pending{std::move(what), network, std::move(id), std::move(fn), tag});
}

void AdSimulator::DeliverEvent(const AdFormatSim& sim, double delay, std::string what, AdNetworkId network,
                               std::string id, const std::function<void()>& fn, std::uint64_t tag) {
    double at = delay;
    // Up to four draws happen here in a fixed order: late, by how much, duplicate, how long after.
    // Reordering them would change the outcome of every seeded run that uses these knobs.
    if (Chance(sim.late)) at += Uniform(0, sim.lateBy);
    Deliver(at, what, network, id, fn, tag);
    // The copy trails the first delivery by less than 0.3 s and shares its tag, so Cancel removes
    // both while they wait.
    if (Chance(sim.duplicate)) Deliver(at + Uniform(0, 0.3), std::move(what), network, std::move(id), fn, tag);
}

void AdSimulator::Cancel(std::uint64_t tag) {
    // 0 is the default for untagged deliveries; without this return, cancelling it would wipe out
    // every one of them. Held events are searched as well as scheduled ones, but those PollInput
    // has already posted are out of reach.
    if (tag == 0) return;
    for (auto& [presentation, held] : held_) std::erase_if(held, [tag](const Held& h) { return h.pending.tag == tag; });
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.tag == tag)
            it = pending_.erase(it);
        else
            ++it;
    }
}

void AdSimulator::Record(AdNetworkId network, std::string what, std::string id, std::string detail) {
    std::string line = "ads: " + std::string(AdNetworkName(network)) + " " + what;
    if (!id.empty()) line += " " + id;
    if (!detail.empty()) line += " (" + detail + ")";
    // The line is complete before the strings are moved into the record below.
    engine_.log.Info(line);
    calls_.push_back(AdCall{Now(), network, std::move(what), std::move(id), std::move(detail)});
    TrimRecords();
}

void AdSimulator::TrimRecords() {
    // Half again over the limit before trimming: each trim moves the records once, not every call.
    auto trim = [](std::vector<AdCall>& records) {
        // With a limit of 2048 the cut comes at 3073 records and leaves the latest 2048.
        if (records.size() > kKeepRecords + kKeepRecords / 2)
            records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(kKeepRecords));
    };
    trim(calls_);
    trim(events_);
    if (presentations_.size() > kKeepPresentations + kKeepPresentations / 2) {
        std::size_t drop = 0;
        // Drops from the front and stops at the first presentation that is showing, not ended or
        // still holding events. Skipping over it instead would leave a gap, and Find depends on
        // consecutive ids.
        while (presentations_.size() - drop > kKeepPresentations) {
            const AdPresentation& p = *presentations_[drop];
            if (&p == showing_ || !std::isfinite(p.endedAt) || held_.count(p.id)) break;
            ++drop;
        }
        presentations_.erase(presentations_.begin(), presentations_.begin() + static_cast<std::ptrdiff_t>(drop));
        presentationsDropped_ += drop;
    }
}

AdPresentation& AdSimulator::BeginPresentation(AdNetworkId network, AdFormat format, const std::string& unitId,
                                               bool test, const AdFormatSim& sim) {
    auto p = std::make_unique<AdPresentation>();
    // Ids start at 1 and run on after trimming: with 33 dropped and 64 kept the next is 98, which
    // Find maps to index 98 - 33 - 1 = 64.
    p->id = presentationsDropped_ + presentations_.size() + 1;
    p->network = network;
    p->format = format;
    p->unitId = unitId;
    p->test = test;
    p->outcome = sim.show;
    p->shownAt = Now();
    p->countdown = sim.duration;
    p->manual = !autoClose;
    // Takes the screen without asking whether it is free, so callers need to check screenBusy
    // first. The pointer is read before the move empties p, and it stays valid when the vector
    // grows because the vector owns pointers, not the objects.
    showing_ = p.get();
    presentations_.push_back(std::move(p));
    return *showing_;
}

AdPresentation* AdSimulator::Find(std::uint64_t presentation) const {
    if (presentation <= presentationsDropped_ || presentation > presentationsDropped_ + presentations_.size())
        return nullptr;
    return presentations_[presentation - presentationsDropped_ - 1].get();
}

void AdSimulator::MarkRewarded(std::uint64_t presentation) {
    if (AdPresentation* p = Find(presentation)) p->rewarded = true;
}

void AdSimulator::EndPresentation(std::uint64_t presentation) {
    AdPresentation* p = Find(presentation);
    // The first end counts: a second call changes neither the time nor the screen, which may
    // belong to another ad by then.
    if (!p || std::isfinite(p->endedAt)) return;
    p->endedAt = Now();
    if (showing_ == p) showing_ = nullptr;
    held_.erase(presentation);
}

void AdSimulator::DeliverAtEnd(std::uint64_t presentation, const AdFormatSim* sim, double delay, double afterClose,
                               bool rewardOnly, std::string what, AdNetworkId network, std::string id,
                               std::function<void()> fn, std::uint64_t tag) {
    AdPresentation* p = Find(presentation);
    if (p && p->manual) {
        if (std::isfinite(p->endedAt)) return;
        // The settings are copied, so a held event keeps the knobs it was given even if they
        // change before the press. The delay argument plays no part on this path; afterClose
        // replaces it.
        Held h{sim ? std::optional<AdFormatSim>(*sim) : std::nullopt, afterClose, rewardOnly,
               Pending{std::move(what), network, std::move(id), std::move(fn), tag}};
        held_[presentation].push_back(std::move(h));
        return;
    }
    if (sim)
        DeliverEvent(*sim, delay, std::move(what), network, std::move(id), fn, tag);
    else
        Deliver(delay, std::move(what), network, std::move(id), std::move(fn), tag);
}

bool AdSimulator::OnScreen(const AdPresentation& p) const {
    return p.manual && showing_ == &p && !std::isfinite(p.endedAt);
}

bool AdSimulator::CanClose(const AdPresentation& p) const {
    // CanSkip tests the opposite of this same limit, so a rewarded ad goes from skippable to
    // closable with no gap or overlap. With a countdown of 5 shown at 10, that happens at 15.
    return OnScreen(p) && Now() - p.shownAt >= p.countdown - kEps;
}

bool AdSimulator::CanSkip(const AdPresentation& p) const {
    return OnScreen(p) && Skippable(p.format) && Now() - p.shownAt < p.countdown - kEps;
}

bool AdSimulator::Close(std::uint64_t presentation) {
    AdPresentation* p = Find(presentation);
    if (!p || !CanClose(*p)) return false;
    Finish(*p, AdShowOutcome::Completed);
    return true;
}

bool AdSimulator::Skip(std::uint64_t presentation) {
    AdPresentation* p = Find(presentation);
    if (!p || !CanSkip(*p)) return false;
    Finish(*p, AdShowOutcome::Skipped);
    return true;
}

void AdSimulator::Finish(AdPresentation& p, AdShowOutcome outcome) {
    engine_.log.Info("ads: " + std::string(AdNetworkName(p.network)) + " " + std::string(AdFormatName(p.format)) + " " +
                     p.unitId + (outcome == AdShowOutcome::Completed ? " closed" : " skipped") + " by the player");
    std::vector<Held> held;
    // Must come before EndPresentation, which erases the held events of this id.
    if (auto it = held_.find(p.id); it != held_.end()) held = std::move(it->second);
    p.outcome = outcome;
    // Off the screen now: the events say so on a later frame, as the automatic close's do.
    EndPresentation(p.id);
    bool watched = outcome == AdShowOutcome::Completed;
    for (Held& h : held) {
        if (h.rewardOnly && !watched) continue;
        if (h.sim)
            DeliverEvent(*h.sim, h.afterClose, std::move(h.pending.what), h.pending.network, std::move(h.pending.id),
                         h.pending.fn, h.pending.tag);
        else
            Deliver(h.afterClose, std::move(h.pending.what), h.pending.network, std::move(h.pending.id),
                    std::move(h.pending.fn), h.pending.tag);
    }
}

nlohmann::ordered_json AdSimulator::ShowingState() const {
    // Becomes JSON null when no ad is on screen.
    if (!showing_) return nullptr;
    const AdPresentation& p = *showing_;
    // Seconds left, stopped at 0: a countdown of 5 shown at 10 has 2.6544 left at 12.3456 and is
    // reported as 2.654.
    double left = std::max(0.0, p.countdown - (Now() - p.shownAt));
    nlohmann::ordered_json j;
    j["network"] = AdNetworkName(p.network);
    j["format"] = AdFormatName(p.format);
    j["unitId"] = p.unitId;
    j["test"] = p.test;
    j["countdown"] = std::round(left * 1000) / 1000;
    j["closable"] = left <= kEps;
    return j;
}

nlohmann::ordered_json AdSimulator::RequestsOf(AdNetworkId network, std::size_t last) const {
    std::vector<const AdCall*> mine;
    for (const AdCall& c : calls_)
        if (c.network == network) mine.push_back(&c);
    // Skips the older calls: 130 of them with a last of 100 start at index 30. The lines stay
    // oldest first.
    std::size_t from = mine.size() > last ? mine.size() - last : 0;
    auto out = nlohmann::ordered_json::array();
    for (std::size_t i = from; i < mine.size(); ++i) {
        std::string line = Seconds(mine[i]->time) + " " + mine[i]->what;
        if (!mine[i]->id.empty()) line += " " + mine[i]->id;
        out.push_back(line);
    }
    return out;
}

void AdSimulator::PollInput() {
    // Take what is due first: a delivery may schedule more, which waits for a later frame.
    double now = Now();
    std::vector<Pending> due;
    while (!pending_.empty() && pending_.begin()->first.first <= now + kEps) {
        due.push_back(std::move(pending_.begin()->second));
        pending_.erase(pending_.begin());
    }
    // Posted work can outlive the simulator. The weak pointer expires with it, and the callback
    // checks that before touching any member.
    std::weak_ptr<bool> alive = alive_;
    for (Pending& p : due) {
        engine_.dispatcher.Post([this, alive, p = std::move(p)] {
            if (alive.expired()) return;
            if (!p.what.empty()) {
                events_.push_back(AdCall{Now(), p.network, p.what, p.id, {}});
                TrimRecords();
            }
            if (p.fn) p.fn();
        });
    }
}

}  // namespace vorn
