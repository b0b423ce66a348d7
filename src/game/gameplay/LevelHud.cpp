/*
 * Turns the positions of the player's car and the opponents into distances along the racing line,
 * and writes bars, ranks and gaps from them. Update looks now and then for the line and the
 * opponents, fills the plain texts, then runs ShowProgress before ShowRace, because the race
 * compares every opponent with the player's progress of the same frame. Each car's TrackProgress
 * stores the time it first reached each point of the line, and the gaps are differences between
 * the current time and such a stored one. All progress rests on one line's point indices, so a
 * newly found line clears it.
 */
#include "game/gameplay/LevelHud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/Engine.h"
#include "engine/time/Time.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/GameManager.h"
#include "game/gameplay/AICarController.h"
#include "game/gameplay/RacingLine.h"
#include "game/gameplay/VehicleManager.h"
#include "game/gameplay/Vorn_GameController.h"

namespace vorn {

namespace {

constexpr double kSearchEvery = 0.5;  // real seconds between looks for the line and the opponents

void SetText(const Ref<Text>& text, const std::string& value) {
    if (text && text->text != value) text->text = value;
}
void Show(GameObject* object, bool on) {
    if (object && object->activeSelf() != on) object->SetActive(on);
}
template <class T>
void Show(const Ref<T>& component, bool on) {
    if (component) Show(&component->gameObject(), on);
}
bool Finished(const GameObject& car) {
    const auto* vm = car.GetComponent<VehicleManager>();
    return vm && vm->isFinished;
}

}  // namespace

// ---- TrackProgress ----

std::vector<float> TrackProgress::Measure(const RacingLine& line) {
    // A running sum with 0 for the first point: segments of 5 and 7 units give 0, 5, 12. The last
    // entry leaves out the closing segment of a closed line, which ShowProgress adds itself.
    std::vector<float> along;
    along.reserve(line.points.size());
    float gone = 0;
    for (std::size_t i = 0; i < line.points.size(); ++i) {
        if (i > 0) gone += glm::distance(line.points[i - 1].position, line.points[i].position);
        along.push_back(gone);
    }
    return along;
}

double TrackProgress::ReachedAt(int index) const {
    // An index outside the line gives the same -1 that Place fills in for points not yet reached,
    // so callers need only test the sign.
    if (index < 0 || index >= static_cast<int>(reached_.size())) return -1;
    return reached_[static_cast<std::size_t>(index)];
}

void TrackProgress::Reach(int index, float distance, double now) {
    // A fast car can skip points between two frames, so all those after the old farthest one get
    // the same time: from 4 to 7, points 5, 6 and 7 are stamped. Times already set stay, as the
    // gaps need the first arrival.
    for (int i = farthest_ + 1; i <= index && i < static_cast<int>(reached_.size()); ++i)
        if (reached_[static_cast<std::size_t>(i)] < 0) reached_[static_cast<std::size_t>(i)] = now;
    farthest_ = std::max(farthest_, index);
    // Kept apart from the farthest point because the distance also grows between two points, while
    // the index stands still.
    distance_ = std::max(distance_, distance);
}

namespace {
// Where `at` falls along the line near point i: between it and the neighbour on the car's side.
float DistanceNear(const RacingLine& line, const std::vector<float>& along, int i, const glm::vec3& at) {
    const auto& pts = line.points;
    const int n = static_cast<int>(pts.size());
    const glm::vec3 p = pts[static_cast<std::size_t>(i)].position;
    float d = along[static_cast<std::size_t>(i)];
    if (i + 1 < n) {
        // Projects the car onto the segment ahead: at a point 40 units along, a car 2 units past
        // it gives 42. The cap at the segment's length keeps it from counting beyond the
        // neighbour, and the length test avoids dividing by zero when two points coincide.
        glm::vec3 seg = pts[static_cast<std::size_t>(i + 1)].position - p;
        float len = glm::length(seg);
        float t = len > 1e-4f ? glm::dot(at - p, seg / len) : 0;
        if (t > 0) return d + std::min(t, len);
    }
    if (i > 0) {
        // The same towards the previous point, where t is negative: 3 units short of the point at
        // 40 gives 37.
        glm::vec3 seg = p - pts[static_cast<std::size_t>(i - 1)].position;
        float len = glm::length(seg);
        float t = len > 1e-4f ? glm::dot(at - p, seg / len) : 0;
        if (t < 0) return d + std::max(t, -len);
    }
    // On neither side, as outside a bend or beyond an end of the line, the point's own distance
    // stands.
    return d;
}
}  // namespace

void TrackProgress::Place(const RacingLine& line, const std::vector<float>& along, const glm::vec3& at, double now) {
    const int n = static_cast<int>(line.points.size());
    if (n == 0) return;
    // The times are indexed by point, so a first placement or a line with another number of points
    // starts the record over.
    if (static_cast<int>(reached_.size()) != n) {
        reached_.assign(static_cast<std::size_t>(n), -1.0);
        farthest_ = -1;
        distance_ = 0;
    }
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i) {
        float d = glm::distance(line.points[static_cast<std::size_t>(i)].position, at);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    // Far from every point (fallen off, parked for a revive): not on the track, nothing reached.
    if (farthest_ >= 0 && bestDistance > LevelHud::kLostDistance) return;
    // The current place may jump back here, as after a revive, while Reach keeps the farthest
    // point and distance. Follow then searches around the new place.
    index_ = best;
    if (farthest_ < 0) {
        // The first place is where the car starts: the points behind it were never driven.
        farthest_ = best;
        // Points before this one keep -1, which later hides a gap that would need a time for them.
        reached_[static_cast<std::size_t>(best)] = now;
        distance_ = DistanceNear(line, along, best, at);
        return;
    }
    Reach(best, DistanceNear(line, along, best, at), now);
}

void TrackProgress::Follow(const RacingLine& line, const std::vector<float>& along, const glm::vec3& at, double now) {
    const int n = static_cast<int>(line.points.size());
    if (n == 0) return;
    if (static_cast<int>(reached_.size()) != n) {
        Place(line, along, at, now);
        return;
    }
    // No wrap past the last point: a circuit's finish is its start, and progress must not fall back.
    int best = index_;
    float bestDistance = std::numeric_limits<float>::max();
    // With the last place at 20 this looks at points 18 to 31. The two points behind let a car
    // that rolls back keep its true place.
    for (int i = std::max(0, index_ - 2); i < std::min(n, index_ + LevelHud::kSearchAhead); ++i) {
        float d = glm::distance(line.points[static_cast<std::size_t>(i)].position, at);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (bestDistance > LevelHud::kLostDistance) {
        Place(line, along, at, now);  // revived or respawned elsewhere
        return;
    }
    index_ = best;
    // Waiting on the grid is not driving: the start counts as reached when the car leaves it.
    if (best == farthest_ && !advanced_) reached_[static_cast<std::size_t>(best)] = now;
    // Must come before Reach, which raises farthest_ to best and would make this test fail every
    // time.
    if (best > farthest_) advanced_ = true;
    Reach(best, DistanceNear(line, along, best, at), now);
}

void TrackProgress::Finish(const std::vector<float>& along, double now) {
    // A car that was never placed has no times to fill, so ShowRace places a finished opponent
    // before calling this. Repeated calls are harmless: once the last point is reached, Reach
    // changes no time.
    if (reached_.empty() || along.empty()) return;
    Reach(static_cast<int>(reached_.size()) - 1, along.back(), now);
    index_ = farthest_;
}

// ---- LevelHud ----

std::string LevelHud::Ordinal(int n) {
    // The tens digit is tested first so that 11, 12, 13 and 112 get "th", while 22 still gets
    // "nd".
    const int tens = (n / 10) % 10, ones = n % 10;
    const char* suffix = tens == 1 ? "th" : ones == 1 ? "st" : ones == 2 ? "nd" : ones == 3 ? "rd" : "th";
    return std::to_string(n) + suffix;
}

// The HUD writes these every frame: the numbers are put together by hand, as printf's formatting
// machinery made a noticeable part of a race frame. Tenths round as printf rounds them: to the
// nearest, an exact half to the even one; times ten is exact in the long double (64 bits of
// mantissa on this platform), else printf itself decides.
std::string LevelHud::Seconds(double s) {
    s = std::max(0.0, s);
    constexpr bool exact = std::numeric_limits<long double>::digits >= std::numeric_limits<double>::digits + 4;
    const long double tenths = static_cast<long double>(s) * 10;
    // The bound also keeps the cast to long long below in range.
    if (!exact || !(tenths < 1e15L)) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f s", s);
        return buf;
    }
    auto t = static_cast<long long>(std::floor(tenths));
    const long double rest = tenths - static_cast<long double>(t);
    // 1.25 gives 12.5 tenths and stays at the even 12, "1.2 s"; 0.75 gives 7.5 and goes up to 8,
    // "0.8 s".
    if (rest > 0.5L || (rest == 0.5L && t % 2 != 0)) ++t;
    std::string out = std::to_string(t / 10);
    out += '.';
    out += static_cast<char>('0' + t % 10);
    out += " s";
    return out;
}

std::string LevelHud::Clock(double seconds) {
    // The cap is 99 : 59, since each part below is built from exactly two digits. 125.9 seconds
    // become 125, "02 : 05".
    const int whole = static_cast<int>(std::floor(std::min(std::max(0.0, seconds), 5999.0)));
    const int minutes = whole / 60, rest = whole % 60;
    std::string out;
    out += static_cast<char>('0' + minutes / 10);
    out += static_cast<char>('0' + minutes % 10);
    out += " : ";
    out += static_cast<char>('0' + rest / 10);
    out += static_cast<char>('0' + rest % 10);
    return out;
}

void LevelHud::FindLine() {
    if (line_) return;
    // A line without points is passed over, so the search goes on until it has some; along_ is
    // therefore not empty once line_ is set.
    if (auto* line = FindObjectOfType<RacingLine>(); line && !line->points.empty()) {
        line_ = line;
        along_ = TrackProgress::Measure(*line);
        checkpoints_.clear();
        for (std::size_t i = 0; i < line->points.size(); ++i)
            if (line->points[i].checkPoint) checkpoints_.push_back(static_cast<int>(i));
        checkpointCount_ = static_cast<int>(checkpoints_.size());
        // Place starts over by itself only when the number of points differs, so another line of
        // equal length would otherwise inherit the old times.
        player_ = {};
        for (Racer& r : opponents_) r.progress = {};
    }
}

void LevelHud::FindOpponents() {
    // The list is taken in one go and searched for again only when it is empty, which ShowRace can
    // bring about by dropping cars that are gone.
    if (!opponents_.empty()) return;
    for (AICarController* ai : FindObjectsOfType<AICarController>()) opponents_.push_back({&ai->gameObject(), {}});
}

void LevelHud::Update() {
    Vorn_GameController* gc = controller.get();
    if (!gc) return;
    const double real = Time::realtimeSinceStartup();
    // nextSearch_ starts at 0, so the first frame looks at once. A level without opponents keeps
    // looking at this pace.
    if (real >= nextSearch_ && (!line_ || opponents_.empty())) {
        nextSearch_ = real + kSearchEvery;
        FindLine();
        FindOpponents();
    }
    const auto* level = gc->Level();
    const bool timed = level && level->isTimeBased;
    Show(elapsedTime, level && !timed);
    if (level && !timed) SetText(elapsedTime, Clock(gc->ElapsedSeconds()));
    SetText(chancesLeft, std::to_string(gc->ChancesLeft()));

    GameObject* car = gc->activeCar.get();
    const auto* vc = car ? car->GetComponent<VehicleController>() : nullptr;
    SetText(speedText, std::to_string(vc ? static_cast<int>(std::lround(vc->speed())) : 0));

    const double now = Time::time();
    ShowProgress(now);
    ShowRace(now);
}

void LevelHud::ShowProgress(double now) {
    Vorn_GameController* gc = controller.get();
    GameObject* car = gc ? gc->activeCar.get() : nullptr;
    const RacingLine* line = line_.get();
    Show(progressGroup.get(), line != nullptr);
    if (!line || !car || along_.empty()) {
        progress_ = -1;
        return;
    }
    // Another car must not inherit the distance and times of the one before it.
    if (playerCar_.get() != car) {
        playerCar_ = car;
        player_ = {};
    }
    if (car->activeInHierarchy() && !GameManager::Instance().isFinished) {
        if (!player_.placed())
            player_.Place(*line, along_, car->transform().position(), now);
        else
            player_.Follow(*line, along_, car->transform().position(), now);
    }
    if (car->GetComponent<VehicleManager>() && Finished(*car)) player_.Finish(along_, now);
    float total = along_.back();
    // The way from the last point back to the first belongs to a closed track's length but is not
    // in along_.
    if (line->closed && line->points.size() > 1)
        total += glm::distance(line->points.back().position, line->points.front().position);
    progress_ = total > 0 ? std::clamp(player_.distance() / total, 0.0f, 1.0f) : 0;
    // The distance stops at the last point, so a closed line of 950 units plus 50 to close would
    // stay at 0.95 without this.
    if (Finished(*car)) progress_ = 1;
    if (progressFill) progressFill->SetFillAmount(progress_);
    // Counted against the farthest point, so a car set back by a revive keeps the checkpoints it
    // has passed.
    checkpointsPassed_ = static_cast<int>(
        std::count_if(checkpoints_.begin(), checkpoints_.end(), [this](int i) { return i <= player_.farthest(); }));
    SetText(checkpointsText, std::to_string(checkpointsPassed_) + " / " + std::to_string(checkpointCount_));
}

void LevelHud::ShowRace(double now) {
    // Has to come first, as the loops below dereference every car left in the list.
    std::erase_if(opponents_, [](const Racer& r) { return !r.car; });
    const RacingLine* line = line_.get();
    Vorn_GameController* gc = controller.get();
    GameObject* car = gc ? gc->activeCar.get() : nullptr;
    const bool race = !opponents_.empty() && line && car && player_.placed();
    Show(raceGroup.get(), race);
    if (!race) {
        position_ = racers_ = 0;
        return;
    }
    for (Racer& r : opponents_) {
        GameObject& o = *r.car;
        if (Finished(o)) {
            if (!r.progress.placed()) r.progress.Place(*line, along_, o.transform().position(), now);
            r.progress.Finish(along_, now);
        } else if (o.activeInHierarchy()) {
            if (!r.progress.placed())
                r.progress.Place(*line, along_, o.transform().position(), now);
            else
                r.progress.Follow(*line, along_, o.transform().position(), now);
        }
    }
    racers_ = static_cast<int>(opponents_.size()) + 1;
    const bool playerDone = Finished(*car);
    const Racer* ahead = nullptr;  // the nearest car in front
    const Racer* behind = nullptr;  // the nearest car behind
    int inFront = 0;
    for (const Racer& r : opponents_) {
        if (!r.progress.placed()) continue;
        // A finished opponent leads a player still driving; if both have finished, the earlier
        // time at the last point leads and a tie goes to the opponent. Otherwise distance decides:
        // a player at 410 against 430, 520 and 405 is 3rd of 4, with 430 ahead and 405 behind.
        const bool before = Finished(*r.car)
            ? !playerDone || r.progress.ReachedAt(r.progress.farthest()) <= player_.ReachedAt(player_.farthest())
            : !playerDone && r.progress.distance() > player_.distance();
        if (before) {
            ++inFront;
            if (!ahead || r.progress.distance() < ahead->progress.distance()) ahead = &r;
        } else if (!behind || r.progress.distance() > behind->progress.distance()) {
            behind = &r;
        }
    }
    position_ = playerDone && GameManager::Instance().playerRank > 0 ? GameManager::Instance().playerRank : inFront + 1;
    SetText(positionText, Ordinal(position_) + " of " + std::to_string(racers_));
    // If the car ahead reached the player's farthest point at 61.2 and it is now 62.6, the gap is
    // 1.4 s. It is -1 while the player is still short of the point where that car started, and the
    // text stays hidden.
    double aheadAt = ahead ? ahead->progress.ReachedAt(player_.farthest()) : -1;
    double behindAt = behind ? player_.ReachedAt(behind->progress.farthest()) : -1;
    // Once the play has a result the gaps would only grow: they go.
    const bool over = playerDone || gc->resultGiven();
    Show(gapAheadText, ahead && aheadAt >= 0 && !over);
    Show(gapBehindText, behind && behindAt >= 0 && !over);
    if (ahead && aheadAt >= 0) SetText(gapAheadText, "AHEAD " + Seconds(now - aheadAt));
    if (behind && behindAt >= 0) SetText(gapBehindText, "BEHIND " + Seconds(now - behindAt));
}

}  // namespace vorn
