// Sections: state and shapes · handle · creation · the frame · finding and removing.
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <sstream>
#include <utility>

#include "engine/log/Log.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/time/Time.h"

namespace vorn {

// ---- state and shapes -------------------------------------------------------------------------

namespace {

// Ids are unique across managers, so a handle kept past its engine never names a newer tween.
std::atomic<std::uint64_t> g_nextId{1};

// Frame times carry nanosecond rounding (30 frames of 1/60 s sum to 0.50000001 s); anything within
// a microsecond of a deadline has reached it.
constexpr double kTimeEps = 1e-6;
// A tiny duration under a long frame must not spin; the rest of such a frame is dropped.
constexpr int kMaxPassesPerUpdate = 1000;
// A smooth segment gets 15 points in between plus its end node, so three nodes give 1 + 2 * 16 =
// 33 samples.
constexpr int kPathSamplesPerSegment = 16;

// Parts of a transform a tween wrote outright during the current update: the three local position
// components, the three scale components, the rotation.
constexpr unsigned kWrotePosition = 0b0000111;
// The bit order is used elsewhere: a one-axis move marks 1u << axis, and SetOffset tests bit 3 + i
// for scale component i, so the y scale is bit 4.
constexpr unsigned kWroteScale = 0b0111000;
// One bit for the whole rotation, because it is written as a unit and not axis by axis.
constexpr unsigned kWroteRotation = 0b1000000;

// These kinds add to what the transform holds instead of setting it. Update runs them in its
// second pass and Finish takes them back off on a cancel, so a new additive kind has to be listed
// here.
bool IsOffsetKind(TweenKind k) {
    return k == TweenKind::PunchPosition || k == TweenKind::PunchScale || k == TweenKind::PunchRotation ||
        k == TweenKind::ShakePosition || k == TweenKind::ShakeRotation;
}

std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Weighting both ends gives exactly b at e = 1, where a + (b - a) * e could miss it by a rounding
// error. A factor outside 0..1 goes past the ends: 0 to 10 at 1.1 gives 11.
glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float e) { return a * (1.0f - e) + b * e; }
float Mix(float a, float b, float e) { return a * (1.0f - e) + b * e; }

// Rotation whose forward (+z) is dir and whose up is as close to +y as it can be.
glm::quat TweenLookRotation(const glm::vec3& dir) {
    // The direction must not be zero, or normalising it gives no usable vector; the caller checks
    // its length first.
    glm::vec3 f = glm::normalize(dir);
    glm::vec3 up(0, 1, 0);
    // Near the vertical, the cross product with +y shrinks towards zero and gives no right axis,
    // so +z stands in as the up hint.
    if (std::abs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
    glm::vec3 right = glm::normalize(glm::cross(up, f));
    return glm::quat_cast(glm::mat3(right, glm::cross(f, right), f));
}

// Scrambles the bits so that neighbouring inputs, such as knots 3 and 4 of one seed, give
// unrelated results. It keeps no state: the same input gives the same output.
std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// A point of the shake pattern: random per axis in -1..1, fading linearly to 0 at the last knot.
glm::vec3 ShakeKnot(std::uint32_t seed, int knot, int knots) {
    // Both ends of the pattern are zero, so a shake starts from and returns to the resting pose.
    if (knot <= 0 || knot >= knots) return glm::vec3(0);
    // The seed fills the upper 32 bits and the knot the lower ones, so different pairs give
    // different inputs.
    std::uint64_t bits = SplitMix((static_cast<std::uint64_t>(seed) << 32) ^ static_cast<std::uint64_t>(knot));
    auto unit = [&](int shift) {
        // Takes 21 bits per axis, at shifts 0, 21 and 42, and maps 0..0x1fffff to -1..1.
        return static_cast<float>((bits >> shift) & 0x1fffff) / static_cast<float>(0x1fffff) * 2.0f - 1.0f;
    };
    // Knot 5 of 20 keeps 0.75 of its swing, knot 15 keeps 0.25.
    float fade = 1.0f - static_cast<float>(knot) / static_cast<float>(knots);
    return glm::vec3(unit(0), unit(21), unit(42)) * fade;
}

// The pattern is a function of progress alone, so it does not depend on the frame rate.
glm::vec3 ShakeAt(std::uint32_t seed, int knots, float u) {
    if (u <= 0.0f || u >= 1.0f) return glm::vec3(0);
    float x = u * static_cast<float>(knots);
    // Rounding can lift x to knots when u is just below 1; the limit keeps k on the last segment.
    // With 20 knots and u = 0.26, x is 5.2, so the result is 80 % of knot 5 and 20 % of knot 6.
    int k = std::min(static_cast<int>(x), knots - 1);
    float f = x - static_cast<float>(k);
    return Mix(ShakeKnot(seed, k, knots), ShakeKnot(seed, k + 1, knots), f);
}

// A path through nodes, sampled into a polyline that passes through every node, walked by
// distance so the speed along it is even.
struct PathCurve {
    // Runs parallel to distance: entry i of one belongs to entry i of the other, and distance
    // never decreases.
    std::vector<glm::vec3> samples;
    std::vector<float> distance;  // from the first sample

    // Needs at least one node, as it reads the front one. A single node gives one sample and a
    // length of zero, which At and Direction handle on their own.
    void Build(const std::vector<glm::vec3>& nodes, bool smooth) {
        curved = smooth;
        samples.clear();
        distance.clear();
        samples.push_back(nodes.front());
        std::size_t n = nodes.size();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (!smooth) {
                samples.push_back(nodes[i + 1]);
                continue;
            }
            // Catmull-Rom through the nodes; mirrored phantom nodes at the two ends.
            glm::vec3 p1 = nodes[i], p2 = nodes[i + 1];
            // Mirroring the neighbour about the end node gives the missing control point: with p1
            // = 0 and p2 = 10 it lies at -10. A path of just two nodes therefore stays a straight,
            // even line.
            glm::vec3 p0 = i > 0 ? nodes[i - 1] : 2.0f * p1 - p2;
            glm::vec3 p3 = i + 2 < n ? nodes[i + 2] : 2.0f * p2 - p1;
            for (int s = 1; s < kPathSamplesPerSegment; ++s) {
                float t = static_cast<float>(s) / kPathSamplesPerSegment;
                float t2 = t * t, t3 = t2 * t;
                samples.push_back(0.5f *
                                  (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3));
            }
            // The node itself is stored, not a computed point at t = 1, so the path meets it
            // without rounding.
            samples.push_back(p2);
        }
        distance.push_back(0);
        for (std::size_t i = 1; i < samples.size(); ++i)
            distance.push_back(distance.back() + glm::length(samples[i] - samples[i - 1]));
    }

    float Length() const { return distance.empty() ? 0.0f : distance.back(); }

    // Turns a share of the length into a point. For straight nodes at 0, 3 and 10, fraction 0.5 is
    // distance 5, which falls 2/7 into the second leg and gives 5. Fractions beyond 0..1, as
    // overshooting eases produce, stop at the ends.
    glm::vec3 At(float fraction) const {
        if (fraction <= 0.0f || Length() <= 0.0f) return samples.front();
        if (fraction >= 1.0f) return samples.back();
        float d = fraction * Length();
        auto it = std::upper_bound(distance.begin(), distance.end(), d);
        // Samples j - 1 and j enclose d. The clamp keeps both indices valid if d rounds up to the
        // full length.
        std::size_t j = std::clamp<std::size_t>(static_cast<std::size_t>(it - distance.begin()), 1, samples.size() - 1);
        float span = distance[j] - distance[j - 1];
        float f = span > 0 ? (d - distance[j - 1]) / span : 0.0f;
        return Mix(samples[j - 1], samples[j], f);
    }

    // Direction of increasing fraction; zero on a path of no length. Straight paths turn sharply at
    // their corners; curves take a centred difference half a sample wide so the turn is smooth.
    glm::vec3 Direction(float fraction) const {
        // The result is not normalised, so callers have to test its length before using it as a
        // direction.
        if (samples.size() < 2 || Length() <= 0.0f) return glm::vec3(0);
        if (curved) {
            // Half a sample step as a fraction of the path, 0.5 / 32 for 33 samples. At the two
            // ends the window is cut off and the difference becomes one-sided.
            float h = 0.5f / static_cast<float>(samples.size() - 1);
            return At(std::min(fraction + h, 1.0f)) - At(std::max(fraction - h, 0.0f));
        }
        float d = std::clamp(fraction, 0.0f, 1.0f) * Length();
        auto it = std::upper_bound(distance.begin(), distance.end(), d);
        std::size_t j = std::clamp<std::size_t>(static_cast<std::size_t>(it - distance.begin()), 1, samples.size() - 1);
        // Past the end, or on a repeated point: the nearest leg with a length.
        while (j > 1 && distance[j] - distance[j - 1] <= 0) --j;
        while (j + 1 < samples.size() && distance[j] - distance[j - 1] <= 0) ++j;
        return samples[j] - samples[j - 1];
    }

    bool curved = true;
};

}  // namespace

// One tween's settings and progress. The manager holds it through a unique_ptr, so a reference
// survives growth of the lists; ending a tween sets finished, and the memory goes in Sweep.
struct TweenState {
    std::uint64_t id = 0;
    TweenKind kind = TweenKind::Value;
    Ref<GameObject> object;
    // Tells a value tween made without an object from one whose object has been destroyed; the
    // reference is null in both cases.
    bool needsObject = true;
    std::uint64_t createdFrame = 0;

    // Settings.
    double duration = 0;
    // Applies before the first pass and again before each repeat. A wait runs on waitLength, a
    // copy taken when it begins.
    double delay = 0;
    EaseFunction ease = &EaseLinear;
    LoopType loop = LoopType::None;
    int repeats = 0;  // after the first pass; -1 forever
    bool ignoreTimeScale = false;
    bool local = false;
    bool orientToPath = false;
    bool curved = true;
    std::uint32_t seed = 0;
    int knots = 1;  // shake
    int oscillations = 3;  // punch
    std::function<void()> onComplete;
    std::function<void(float)> onValue;

    // Targets: vectors for transforms, the x of from/to for one-axis moves and values.
    glm::vec3 from{0}, to{0};
    int axis = 0;
    // The points given by the caller. The object's own position is put in front of them when the
    // first pass begins.
    std::vector<glm::vec3> points;
    PathCurve path;

    // Progress.
    bool captured = false;
    // True from the start even without a delay, so the first pass also goes through BeginPass.
    bool waiting = true;
    // False until an update first reaches the opening wait, so a SetDelay chained after creation
    // still counts for it.
    bool waitLatched = false;
    double waitLength = 0;
    double waitElapsed = 0;
    double passElapsed = 0;
    int passesDone = 0;
    bool forward = true;
    bool finished = false;
    glm::vec3 lastOffset{0};  // punch and shake: what this tween has added to the transform
    std::uint64_t appliedPass = 0;  // the manager's update in which it last wrote
};

const char* TweenKindName(TweenKind kind) {
    switch (kind) {
        case TweenKind::Move: return "Move";
        case TweenKind::MoveAxis: return "MoveAxis";
        case TweenKind::MovePath: return "MovePath";
        case TweenKind::Rotate: return "Rotate";
        case TweenKind::Scale: return "Scale";
        case TweenKind::PunchPosition: return "PunchPosition";
        case TweenKind::PunchScale: return "PunchScale";
        case TweenKind::PunchRotation: return "PunchRotation";
        case TweenKind::ShakePosition: return "ShakePosition";
        case TweenKind::ShakeRotation: return "ShakeRotation";
        case TweenKind::Value: return "Value";
    }
    return "?";
}

// ---- handle -----------------------------------------------------------------------------------

TweenState* TweenHandle::Live(Tweens** manager) const {
    // The manager owns the anchor. Once it is gone the lock fails and the handle acts as that of
    // an ended tween, without touching the dead manager.
    auto anchor = manager_.lock();
    if (!anchor) return nullptr;
    if (manager) *manager = *anchor;
    return (*anchor)->FindLive(id_);
}

bool TweenHandle::IsRunning() const { return Live() != nullptr; }

// Ends the tween without its completion callback; a punch or shake is also taken off the object.
// Cancelling an ended tween does nothing.
void TweenHandle::Cancel() const {
    Tweens* m = nullptr;
    if (TweenState* t = Live(&m)) m->Finish(*t, false);
}

// An ended tween also answers Value, so this result does not show whether the tween still runs.
TweenKind TweenHandle::kind() const {
    TweenState* t = Live();
    return t ? t->kind : TweenKind::Value;
}

// Like the other setters, does nothing on an ended tween and returns the handle, so calls can be
// chained without checks.
TweenHandle TweenHandle::SetEase(std::string_view name) const {
    Tweens* m = nullptr;
    if (TweenState* t = Live(&m)) t->ease = m->ResolveEase(name);
    return *this;
}

TweenHandle TweenHandle::SetEase(EaseFunction ease) const {
    Tweens* m = nullptr;
    if (TweenState* t = Live(&m)) {
        if (!ease) m->log_.Warning("Tween.SetEase: no ease function given; easing linearly");
        // Apply calls the ease without testing it, so a null pointer must not be stored.
        t->ease = ease ? ease : &EaseLinear;
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(double seconds) const {
    Tweens* m = nullptr;
    if (TweenState* t = Live(&m)) {
        // The finiteness test is needed for NaN, which is not less than 0 and would get past the
        // second test.
        if (!std::isfinite(seconds) || seconds < 0) {
            m->log_.Warning("Tween.SetDelay: delay " + Num(seconds) + " s is not valid; using 0");
            seconds = 0;
        }
        // Set while a wait is running, the new delay counts from the following wait on.
        t->delay = seconds;
    }
    return *this;
}

TweenHandle TweenHandle::SetLoop(LoopType type, int count) const {
    Tweens* m = nullptr;
    if (TweenState* t = Live(&m)) {
        if (count < -1) {
            m->log_.Warning("Tween.SetLoop: repeat count " + std::to_string(count) +
                            " is not valid (-1 repeats forever); playing once");
            count = 0;
        }
        t->loop = type;
        // The count excludes the first pass: 2 plays three times. Without a loop type the count is
        // dropped.
        t->repeats = type == LoopType::None ? 0 : count;
    }
    return *this;
}

TweenHandle TweenHandle::SetIgnoreTimeScale(bool ignore) const {
    if (TweenState* t = Live()) t->ignoreTimeScale = ignore;
    return *this;
}

// Holds one callback; a second call replaces the first. It runs when the tween reaches its end,
// not when it is cancelled or loses its object.
TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (TweenState* t = Live()) t->onComplete = std::move(callback);
    return *this;
}

TweenHandle TweenHandle::SetLocal(bool local) const {
    Tweens* m = nullptr;
    TweenState* t = Live(&m);
    if (!t) return *this;
    bool hasSpaces = t->kind == TweenKind::Move || t->kind == TweenKind::Rotate || t->kind == TweenKind::MovePath;
    if (!hasSpaces) {
        // Asking for local space is accepted silently here, as these kinds already work that way;
        // asking for world space gets the warning.
        if (!local)
            m->log_.Warning(std::string("Tween.SetLocal: a ") + TweenKindName(t->kind) +
                            " tween works in local space only");
        return *this;
    }
    // The start value was read in the old space. Switching now would mix a start in one space with
    // a target in the other.
    if (t->captured && t->local != local) {
        m->log_.Warning("Tween.SetLocal: ignored, the tween has already begun");
        return *this;
    }
    t->local = local;
    return *this;
}

TweenHandle TweenHandle::SetOrientToPath(bool orient) const {
    Tweens* m = nullptr;
    if (TweenState* t = Live(&m)) {
        if (t->kind != TweenKind::MovePath)
            m->log_.Warning("Tween.SetOrientToPath: only path tweens can face along their path");
        else
            t->orientToPath = orient;
    }
    return *this;
}

TweenHandle TweenHandle::SetPathCurved(bool curved) const {
    Tweens* m = nullptr;
    if (TweenState* t = Live(&m)) {
        if (t->kind != TweenKind::MovePath)
            m->log_.Warning("Tween.SetPathCurved: only path tweens have a path");
        else if (t->captured && t->curved != curved)
            m->log_.Warning("Tween.SetPathCurved: ignored, the tween has already begun");
        else
            t->curved = curved;
    }
    return *this;
}

TweenHandle TweenHandle::SetSeed(std::uint32_t seed) const {
    Tweens* m = nullptr;
    if (TweenState* t = Live(&m)) {
        if (t->kind != TweenKind::ShakePosition && t->kind != TweenKind::ShakeRotation)
            m->log_.Warning("Tween.SetSeed: only shake tweens take a seed");
        else
            t->seed = seed;
    }
    return *this;
}

// ---- creation ---------------------------------------------------------------------------------

Tweens::Tweens(const Time& time, Log& log) : time_(time), log_(log), anchor_(std::make_shared<Tweens*>(this)) {}

// Defined here, where TweenState is a complete type, which unique_ptr needs to delete it.
Tweens::~Tweens() = default;

// The checks shared by the creating functions. A missing object gives null, which Add turns into
// an empty handle; a bad duration becomes 0, so the tween jumps to its end in its first pass. The
// state is in no list yet.
std::unique_ptr<TweenState> Tweens::Make(TweenKind kind, const char* what, const Ref<GameObject>& object,
                                         bool needsObject, double seconds) {
    if (needsObject && !object) {
        log_.Warning(std::string("Tween.") + what + ": no object to tween (null or destroyed); ignored");
        return nullptr;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        log_.Warning(std::string("Tween.") + what + ": duration " + Num(seconds) + " s is not valid; using 0");
        seconds = 0;
    }
    auto t = std::make_unique<TweenState>();
    t->id = g_nextId.fetch_add(1);
    t->kind = kind;
    t->object = object;
    t->needsObject = needsObject;
    t->createdFrame = time_.FrameCount();
    t->duration = seconds;
    return t;
}

// While Update walks list_, new tweens go to added_, so the walked vector does not grow under the
// loop; Sweep joins the two. The id is read first because the state is moved away.
TweenHandle Tweens::Add(std::unique_ptr<TweenState> state) {
    if (!state) return {};
    std::uint64_t id = state->id;
    (walking_ ? added_ : list_).push_back(std::move(state));
    return TweenHandle(anchor_, id);
}

namespace {
// Keeps NaN and infinity out of the mixing and so out of the transform. The given name is the
// public call, so the warning points at the caller's own line of code.
bool CheckFinite(Log& log, const char* what, const glm::vec3& v) {
    if (Finite(v)) return true;
    log.Warning(std::string("Tween.") + what + ": the target is not a finite vector; ignored");
    return false;
}
}  // namespace

// The target is stored now, but the start is read when the first pass begins. A delayed move
// therefore starts from wherever the object is by then.
TweenHandle Tweens::Move(Ref<GameObject> object, const glm::vec3& to, double seconds) {
    if (!CheckFinite(log_, "Move", to)) return {};
    auto t = Make(TweenKind::Move, "Move", object, true, seconds);
    if (t) t->to = to;
    return Add(std::move(t));
}

TweenHandle Tweens::MoveLocal(Ref<GameObject> object, const glm::vec3& to, double seconds) {
    if (!CheckFinite(log_, "MoveLocal", to)) return {};
    auto t = Make(TweenKind::Move, "MoveLocal", object, true, seconds);
    if (t) {
        t->to = to;
        t->local = true;
    }
    return Add(std::move(t));
}

TweenHandle Tweens::MoveLocalAxis(Ref<GameObject> object, TweenAxis axis, float to, double seconds) {
    if (!CheckFinite(log_, "MoveLocalAxis", glm::vec3(to))) return {};
    auto t = Make(TweenKind::MoveAxis, "MoveLocalAxis", object, true, seconds);
    if (t) {
        t->axis = static_cast<int>(axis);
        // Fills the three components although Apply reads x alone for this kind.
        t->to = glm::vec3(to);
        t->local = true;
    }
    return Add(std::move(t));
}

TweenHandle Tweens::MovePath(Ref<GameObject> object, std::vector<glm::vec3> points, double seconds) {
    if (points.empty()) {
        log_.Warning("Tween.MovePath: the path has no points; ignored");
        return {};
    }
    for (const glm::vec3& p : points)
        if (!CheckFinite(log_, "MovePath", p)) return {};
    auto t = Make(TweenKind::MovePath, "MovePath", object, true, seconds);
    if (t) t->points = std::move(points);
    return Add(std::move(t));
}

TweenHandle Tweens::Rotate(Ref<GameObject> object, const glm::vec3& eulerDegrees, double seconds) {
    if (!CheckFinite(log_, "Rotate", eulerDegrees)) return {};
    auto t = Make(TweenKind::Rotate, "Rotate", object, true, seconds);
    if (t) t->to = eulerDegrees;
    return Add(std::move(t));
}

TweenHandle Tweens::RotateLocal(Ref<GameObject> object, const glm::vec3& eulerDegrees, double seconds) {
    if (!CheckFinite(log_, "RotateLocal", eulerDegrees)) return {};
    auto t = Make(TweenKind::Rotate, "RotateLocal", object, true, seconds);
    if (t) {
        t->to = eulerDegrees;
        t->local = true;
    }
    return Add(std::move(t));
}

TweenHandle Tweens::Scale(Ref<GameObject> object, const glm::vec3& to, double seconds) {
    if (!CheckFinite(log_, "Scale", to)) return {};
    auto t = Make(TweenKind::Scale, "Scale", object, true, seconds);
    if (t) {
        t->to = to;
        t->local = true;
    }
    return Add(std::move(t));
}

namespace {
int CheckOscillations(Log& log, const char* what, int oscillations) {
    if (oscillations >= 1) return oscillations;
    log.Warning(std::string("Tween.") + what + ": oscillations " + std::to_string(oscillations) +
                " is not valid; using 1");
    return 1;
}

int ShakeKnots(Log& log, const char* what, float perSecond, double seconds) {
    if (!std::isfinite(perSecond) || perSecond <= 0) {
        log.Warning(std::string("Tween.") + what + ": shakes per second " + Num(perSecond) + " is not valid; using 20");
        perSecond = 20;
    }
    // 20 shakes per second over 0.5 s give 10 knots. The duration comes straight from the caller,
    // before Make has corrected it, so it is checked here again.
    double knots = std::round(static_cast<double>(perSecond) * (std::isfinite(seconds) ? std::max(0.0, seconds) : 0));
    // Clamped while still a double, because converting a value too large for an int is undefined.
    // The lower bound keeps ShakeAt's knots - 1 from going negative.
    return static_cast<int>(std::clamp(knots, 1.0, 100000.0));
}
}  // namespace

TweenHandle Tweens::PunchPosition(Ref<GameObject> object, const glm::vec3& amount, double seconds, int oscillations) {
    if (!CheckFinite(log_, "PunchPosition", amount)) return {};
    auto t = Make(TweenKind::PunchPosition, "PunchPosition", object, true, seconds);
    if (t) {
        // For punches and shakes this is the size of the swing, not a target to reach.
        t->to = amount;
        t->local = true;
        t->oscillations = CheckOscillations(log_, "PunchPosition", oscillations);
    }
    return Add(std::move(t));
}

TweenHandle Tweens::PunchScale(Ref<GameObject> object, const glm::vec3& amount, double seconds, int oscillations) {
    if (!CheckFinite(log_, "PunchScale", amount)) return {};
    auto t = Make(TweenKind::PunchScale, "PunchScale", object, true, seconds);
    if (t) {
        t->to = amount;
        t->local = true;
        t->oscillations = CheckOscillations(log_, "PunchScale", oscillations);
    }
    return Add(std::move(t));
}

TweenHandle Tweens::PunchRotation(Ref<GameObject> object, const glm::vec3& degrees, double seconds, int oscillations) {
    if (!CheckFinite(log_, "PunchRotation", degrees)) return {};
    auto t = Make(TweenKind::PunchRotation, "PunchRotation", object, true, seconds);
    if (t) {
        t->to = degrees;
        t->local = true;
        t->oscillations = CheckOscillations(log_, "PunchRotation", oscillations);
    }
    return Add(std::move(t));
}

TweenHandle Tweens::ShakePosition(Ref<GameObject> object, const glm::vec3& amount, double seconds, std::uint32_t seed,
                                  float shakesPerSecond) {
    if (!CheckFinite(log_, "ShakePosition", amount)) return {};
    auto t = Make(TweenKind::ShakePosition, "ShakePosition", object, true, seconds);
    if (t) {
        t->to = amount;
        t->local = true;
        t->seed = seed;
        t->knots = ShakeKnots(log_, "ShakePosition", shakesPerSecond, seconds);
    }
    return Add(std::move(t));
}

TweenHandle Tweens::ShakeRotation(Ref<GameObject> object, const glm::vec3& degrees, double seconds, std::uint32_t seed,
                                  float shakesPerSecond) {
    if (!CheckFinite(log_, "ShakeRotation", degrees)) return {};
    auto t = Make(TweenKind::ShakeRotation, "ShakeRotation", object, true, seconds);
    if (t) {
        t->to = degrees;
        t->local = true;
        t->seed = seed;
        t->knots = ShakeKnots(log_, "ShakeRotation", shakesPerSecond, seconds);
    }
    return Add(std::move(t));
}

TweenHandle Tweens::Value(float from, float to, double seconds, std::function<void(float)> onUpdate) {
    if (!CheckFinite(log_, "Value", glm::vec3(from, to, 0))) return {};
    // Make returns null just for a missing object that is needed, so the result can be used here
    // without a check.
    auto t = Make(TweenKind::Value, "Value", nullptr, false, seconds);
    t->from = glm::vec3(from);
    t->to = glm::vec3(to);
    t->onValue = std::move(onUpdate);
    return Add(std::move(t));
}

// Tied to the object: the tween ends without its completion callback when the object is destroyed,
// and searches by object find it.
TweenHandle Tweens::Value(Ref<GameObject> object, float from, float to, double seconds,
                          std::function<void(float)> onUpdate) {
    if (!CheckFinite(log_, "Value", glm::vec3(from, to, 0))) return {};
    auto t = Make(TweenKind::Value, "Value", object, true, seconds);
    if (t) {
        t->from = glm::vec3(from);
        t->to = glm::vec3(to);
        t->onValue = std::move(onUpdate);
    }
    return Add(std::move(t));
}

// Gives back a usable function for unknown names too. The set remembers names already reported, so
// a misspelt ease in a busy loop warns once.
EaseFunction Tweens::ResolveEase(std::string_view name) {
    if (EaseFunction f = FindEase(name)) return f;
    if (warnedEases_.emplace(name).second)
        log_.Warning("Tween.SetEase: unknown ease '" + std::string(name) + "'; easing linearly");
    return &EaseLinear;
}

// ---- the frame --------------------------------------------------------------------------------

void Tweens::Update(double scaledDelta, double unscaledDelta) {
    // A nested call would clear written_ and sweep states that the outer loop still refers to.
    if (walking_) {
        log_.Warning("Tweens.Update: called from inside a tween callback; ignored");
        return;
    }
    walking_ = true;
    // Numbers this update, so that SetOffset can tell whether a tween has already written during
    // it.
    ++updates_;
    written_.clear();
    writtenSorted_ = 0;
    std::uint64_t frame = time_.FrameCount();
    // Offsets go on last, on top of whatever the other tweens set this frame.
    for (bool offsets : {false, true}) {
        // The first pass has recorded its writes by now; sorting them once makes the lookups of
        // the second pass quick.
        if (offsets) SortWritten();
        for (std::size_t i = 0; i < list_.size(); ++i) {
            TweenState& t = *list_[i];
            // A tween's first frame is the one after the frame that made it.
            if (t.finished || t.createdFrame >= frame || IsOffsetKind(t.kind) != offsets) continue;
            Advance(t, t.ignoreTimeScale ? unscaledDelta : scaledDelta);
        }
    }
    // States are freed after the walk, so a tween that ends or cancels another during it leaves
    // the references in use valid.
    walking_ = false;
    Sweep();
}

// Spends the frame's time across waits and passes and carries over what is left. With a delay of
// 0.1, a duration of 0.5 and a delta of 0.25, the wait takes 0.1 and the pass receives 0.15, which
// is progress 0.3.
void Tweens::Advance(TweenState& t, double delta) {
    if (t.needsObject && !t.object) {
        Finish(t, false);
        return;
    }
    // A negative or non-finite delta counts as no time. A tween with no delay can still begin its
    // pass on such a frame.
    double remaining = std::isfinite(delta) && delta > 0 ? delta : 0;
    for (int guard = 0; guard < kMaxPassesPerUpdate; ++guard) {
        if (t.waiting) {
            if (!t.waitLatched) {
                t.waitLatched = true;
                t.waitLength = t.delay;
                t.waitElapsed = 0;
            }
            double need = t.waitLength - t.waitElapsed;
            if (remaining + kTimeEps < need) {
                t.waitElapsed += remaining;
                return;
            }
            remaining = std::max(0.0, remaining - std::max(0.0, need));
            t.waiting = false;
            t.passElapsed = 0;
            BeginPass(t);
            if (t.finished) return;
        }

        double need = t.duration - t.passElapsed;
        if (remaining + kTimeEps < need) {
            t.passElapsed += remaining;
            // No division by zero: with a duration of 0 nothing is needed, so this branch is not
            // reached.
            Apply(t, t.passElapsed / t.duration);
            return;
        }
        // The tolerance lets remaining fall up to a microsecond short of the need, so the outer
        // max keeps it from going negative.
        remaining = std::max(0.0, remaining - std::max(0.0, need));
        t.passElapsed = t.duration;
        // Passes 1.0 itself, not a quotient, so that a curve ending on exactly 1 puts the object
        // on its target.
        Apply(t, 1.0);
        if (t.finished) return;  // object gone, or a callback cancelled it

        ++t.passesDone;
        // With repeats at 2, the counts 1 and 2 go on and 3 ends the tween, which makes three
        // passes.
        bool more = t.loop != LoopType::None && (t.repeats < 0 || t.passesDone <= t.repeats);
        if (!more) {
            Finish(t, true);
            return;
        }
        // The next wait begins now, with the delay as it stands.
        t.waiting = true;
        // Marks the length as already taken, so the top of the loop does not read the delay a
        // second time.
        t.waitLatched = true;
        t.waitLength = t.delay;
        t.waitElapsed = 0;
        // A pass ending on this frame shows its end; a zero-length pass takes a frame of its own.
        if (remaining <= kTimeEps || t.duration <= 0) return;
    }
}

void Tweens::BeginPass(TweenState& t) {
    // The start is read once, so a repeat returns to the first start value and not to where the
    // last pass ended.
    if (!t.captured) {
        GameObject* object = t.object.get();
        if (t.needsObject && !object) {
            Finish(t, false);
            return;
        }
        if (object) Capture(t, *object);
        t.captured = true;
    }
    // In a ping-pong, pass 0 runs forward, pass 1 back, pass 2 forward again.
    t.forward = !(t.loop == LoopType::PingPong && t.passesDone % 2 == 1);
}

// Reads the start in the space in which Apply will write, as mixing the two would make the object
// jump.
void Tweens::Capture(TweenState& t, GameObject& object) {
    Transform& tr = object.transform();
    switch (t.kind) {
        case TweenKind::Move: t.from = t.local ? tr.localPosition() : tr.position(); break;
        case TweenKind::MoveAxis: t.from = glm::vec3(tr.localPosition()[t.axis]); break;
        case TweenKind::Rotate: t.from = t.local ? tr.localEulerAngles() : tr.eulerAngles(); break;
        case TweenKind::Scale: t.from = tr.localScale(); break;
        case TweenKind::MovePath: {
            std::vector<glm::vec3> nodes;
            nodes.reserve(t.points.size() + 1);
            // The current position becomes the first node, so the object flies onto the path
            // without a jump.
            nodes.push_back(t.local ? tr.localPosition() : tr.position());
            nodes.insert(nodes.end(), t.points.begin(), t.points.end());
            t.path.Build(nodes, t.curved);
            break;
        }
        default: break;  // offsets and values read nothing
    }
}

void Tweens::Apply(TweenState& t, double progress) {
    GameObject* object = t.object.get();
    if (t.needsObject && !object) {
        Finish(t, false);
        return;
    }
    // The way back mirrors the progress before easing, so it retraces the same curve: a quarter of
    // the way back is evaluated at 0.75.
    float u = static_cast<float>(t.forward ? progress : 1.0 - progress);
    float e = t.ease(u);

    if (t.kind == TweenKind::Value) {
        if (!t.onValue) return;
        // An exception is logged and the tween goes on. Let out, it would leave walking_ set, and
        // later updates would be refused.
        try {
            t.onValue(Mix(t.from.x, t.to.x, e));
        } catch (const std::exception& ex) {
            log_.Error(std::string("Tween.Value: the update callback threw: ") + ex.what());
        } catch (...) {
            log_.Error("Tween.Value: the update callback threw");
        }
        return;
    }

    if (IsOffsetKind(t.kind)) {
        bool punch =
            t.kind == TweenKind::PunchPosition || t.kind == TweenKind::PunchScale || t.kind == TweenKind::PunchRotation;
        // The eased value is the place within the pattern, not a blend towards a target. Both
        // patterns are 0 at 0 and at 1, so a pass that ends there leaves no offset behind.
        SetOffset(t, *object, punch ? t.to * PunchCurve(e, t.oscillations) : t.to * ShakeAt(t.seed, t.knots, e));
        return;
    }

    Transform& tr = object->transform();
    unsigned wrote = 0;
    switch (t.kind) {
        case TweenKind::Move: {
            glm::vec3 p = Mix(t.from, t.to, e);
            t.local ? tr.SetLocalPosition(p) : tr.SetPosition(p);
            wrote = kWrotePosition;
            break;
        }
        case TweenKind::MoveAxis: {
            // Reads the position afresh and replaces one component, so tweens on different axes
            // can run together on one object.
            glm::vec3 p = tr.localPosition();
            p[t.axis] = Mix(t.from.x, t.to.x, e);
            tr.SetLocalPosition(p);
            // Marks this axis alone. Marking the others would make a punch or shake skip removing
            // its old offset from them, and the offset would pile up.
            wrote = 1u << t.axis;
            break;
        }
        case TweenKind::Rotate: {
            // The angles are mixed one by one, not along the shortest turn: from 350 to 10 the
            // midpoint is 180, and from 0 to 720 the object turns twice.
            glm::vec3 r = Mix(t.from, t.to, e);
            t.local ? tr.SetLocalEulerAngles(r) : tr.SetEulerAngles(r);
            wrote = kWroteRotation;
            break;
        }
        case TweenKind::Scale:
            tr.SetLocalScale(Mix(t.from, t.to, e));
            wrote = kWroteScale;
            break;
        case TweenKind::MovePath: {
            glm::vec3 p = t.path.At(e);
            t.local ? tr.SetLocalPosition(p) : tr.SetPosition(p);
            wrote = kWrotePosition;
            if (t.orientToPath) {
                // On the way back the direction is reversed, so the object faces where it is
                // going.
                glm::vec3 dir = t.path.Direction(e) * (t.forward ? 1.0f : -1.0f);
                // A path of no length has no direction; the rotation then stays as it is and is
                // not marked as written.
                if (glm::length(dir) > 1e-6f) {
                    glm::quat q = TweenLookRotation(dir);
                    t.local ? tr.SetLocalRotation(q) : tr.SetRotation(q);
                    wrote |= kWroteRotation;
                }
            }
            break;
        }
        default: break;
    }
    written_.emplace_back(object, wrote);
}

// Sorts the records by object and merges those of the same one: (A, 1), (B, 64), (A, 4) become (A,
// 5), (B, 64), if A sorts first. The pointers serve as keys and are not followed.
void Tweens::SortWritten() {
    if (writtenSorted_ == written_.size()) return;
    // std::less gives a total order for unrelated pointers, which the plain operator does not
    // promise.
    std::sort(written_.begin(), written_.end(),
              [](const auto& x, const auto& y) { return std::less<const GameObject*>()(x.first, y.first); });
    std::size_t out = 0;
    for (std::size_t i = 0; i < written_.size(); ++i) {
        if (out > 0 && written_[out - 1].first == written_[i].first)
            written_[out - 1].second |= written_[i].second;
        else
            written_[out++] = written_[i];
    }
    written_.resize(out);
    writtenSorted_ = out;
}

unsigned Tweens::WrittenTo(const GameObject* object) const {
    unsigned bits = 0;
    // The sorted part is searched by halves, the rest one by one. In the first pass nothing is
    // sorted yet, so a cancel from a value callback is answered by the linear part alone.
    auto end = written_.begin() + static_cast<std::ptrdiff_t>(writtenSorted_);
    auto it = std::lower_bound(written_.begin(), end, object, [](const auto& e, const GameObject* o) {
        return std::less<const GameObject*>()(e.first, o);
    });
    if (it != end && it->first == object) bits = it->second;
    // Writes made after the sort (from a callback during the offsets) are few.
    for (auto tail = end; tail != written_.end(); ++tail)
        if (tail->first == object) bits |= tail->second;
    return bits;
}

// Takes the last offset off and puts the new one on. With x at 5.3 and a last offset of 0.3, a new
// offset of 0.2 gives 5.2. If a move has just set x to 6, nothing is taken off and the result is
// 6.2.
void Tweens::SetOffset(TweenState& t, GameObject& object, const glm::vec3& offset) {
    // The transform carries this tween's last offset, except in the parts another tween has set
    // outright in this update before this one ran; those are already clean.
    unsigned clean = 0;
    // Asked on the first write of this update alone. On a second one the transform already carries
    // this tween's offset again, whatever other tweens set before.
    if (walking_ && t.appliedPass != updates_) clean = WrittenTo(&object);
    t.appliedPass = walking_ ? updates_ : 0;

    Transform& tr = object.transform();
    if (t.kind == TweenKind::PunchRotation || t.kind == TweenKind::ShakeRotation) {
        glm::quat base = tr.localRotation();
        // The offset is multiplied on the right, so its inverse has to go on the same side to undo
        // it.
        if (!(clean & kWroteRotation)) base = base * glm::inverse(Transform::FromEuler(t.lastOffset));
        tr.SetLocalRotation(base * Transform::FromEuler(offset));
    } else {
        bool scale = t.kind == TweenKind::PunchScale;
        glm::vec3 base = scale ? tr.localScale() : tr.localPosition();
        for (int i = 0; i < 3; ++i) {
            unsigned bit = 1u << (scale ? 3 + i : i);
            // Decided per component: after a one-axis move on y, the old offset is still removed
            // from x and z but not from y.
            if (!(clean & bit)) base[i] -= t.lastOffset[i];
        }
        scale ? tr.SetLocalScale(base + offset) : tr.SetLocalPosition(base + offset);
    }
    // Must match what was just written, as the next call subtracts exactly this.
    t.lastOffset = offset;
}

// The single way a tween ends. The offset comes off first, then the tween is marked, then the
// callback runs; a second call changes nothing.
void Tweens::Finish(TweenState& t, bool completed) {
    if (t.finished) return;
    // A cancelled punch or shake takes its offset back off.
    if (!completed && IsOffsetKind(t.kind) && t.lastOffset != glm::vec3(0))
        if (GameObject* object = t.object.get()) SetOffset(t, *object, glm::vec3(0));
    // Set before the callback, so inside it the tween's own handle already reads as ended and a
    // cancel there has no effect.
    t.finished = true;
    if (!completed || !t.onComplete) return;
    // Moved out first: the callback may start tweens, and the state is swept after the pass.
    auto callback = std::move(t.onComplete);
    try {
        callback();
    } catch (const std::exception& ex) {
        log_.Error(std::string("Tween: the completion callback threw: ") + ex.what());
    } catch (...) {
        log_.Error("Tween: the completion callback threw");
    }
}

// Frees the ended states, then takes over the tweens created during the walk. One cancelled before
// its first frame is dropped without joining the list. Pointers to ended states are dead after
// this.
void Tweens::Sweep() {
    list_.erase(std::remove_if(list_.begin(), list_.end(), [](const auto& t) { return t->finished; }), list_.end());
    for (auto& t : added_)
        if (!t->finished) list_.push_back(std::move(t));
    added_.clear();
}

// ---- finding and removing ---------------------------------------------------------------------

TweenState* Tweens::FindLive(std::uint64_t id) const {
    // Searches the new tweens too, so a handle made inside a callback can be configured at once.
    for (const auto* list : {&list_, &added_})
        for (const auto& t : *list)
            if (t->id == id) return t->finished ? nullptr : t.get();
    return nullptr;
}

template <class Fn>
void Tweens::ForEachLive(const GameObject* object, Fn&& fn) const {
    // Without this, a null object would match the tweens whose object has been destroyed.
    if (!object) return;
    for (const auto* list : {&list_, &added_})
        for (const auto& t : *list)
            if (!t->finished && t->needsObject && t->object.get() == object) fn(*t);
}

std::vector<TweenHandle> Tweens::Find(const GameObject* object) const {
    std::vector<TweenHandle> out;
    ForEachLive(object, [&](TweenState& t) { out.push_back(TweenHandle(anchor_, t.id)); });
    return out;
}

std::vector<TweenHandle> Tweens::Find(const GameObject* object, TweenKind kind) const {
    std::vector<TweenHandle> out;
    ForEachLive(object, [&](TweenState& t) {
        if (t.kind == kind) out.push_back(TweenHandle(anchor_, t.id));
    });
    return out;
}

bool Tweens::IsTweening(const GameObject* object) const {
    bool any = false;
    ForEachLive(object, [&](TweenState&) { any = true; });
    return any;
}

bool Tweens::IsTweening(const GameObject* object, TweenKind kind) const {
    bool any = false;
    ForEachLive(object, [&](TweenState& t) { any = any || t.kind == kind; });
    return any;
}

int Tweens::Cancel(const GameObject* object) {
    // Collected first, then ended. Finish marks a state without freeing it, so the pointers hold
    // through the loop, and their number is the result.
    std::vector<TweenState*> doomed;
    ForEachLive(object, [&](TweenState& t) { doomed.push_back(&t); });
    for (TweenState* t : doomed) Finish(*t, false);
    return static_cast<int>(doomed.size());
}

int Tweens::Cancel(const GameObject* object, TweenKind kind) {
    std::vector<TweenState*> doomed;
    ForEachLive(object, [&](TweenState& t) {
        if (t.kind == kind) doomed.push_back(&t);
    });
    for (TweenState* t : doomed) Finish(*t, false);
    return static_cast<int>(doomed.size());
}

// Also reaches value tweens that have no object, which a cancel by object cannot find. Completion
// callbacks are not run.
void Tweens::CancelAll() {
    for (const auto* list : {&list_, &added_})
        for (const auto& t : *list) Finish(*t, false);
}

std::size_t Tweens::Count() const {
    std::size_t n = 0;
    // Ended tweens stay in the lists until the next Sweep, so they have to be left out of the
    // count.
    for (const auto* list : {&list_, &added_})
        for (const auto& t : *list) n += t->finished ? 0 : 1;
    return n;
}

// Builds a copy for display, tweens made during a running update included. The object's name stays
// empty when there is none.
std::vector<TweenInfo> Tweens::Live() const {
    std::vector<TweenInfo> out;
    for (const auto* list : {&list_, &added_})
        for (const auto& t : *list) {
            if (t->finished) continue;
            TweenInfo info;
            info.id = t->id;
            info.kind = t->kind;
            if (GameObject* o = t->object.get()) info.object = o->name;
            info.waiting = t->waiting;
            info.pass = t->passesDone;
            // The plain share of time in the current pass, before easing. It climbs from 0 on the
            // way back of a ping-pong too, and reads 0 during a wait or with no duration.
            info.progress = t->waiting || t->duration <= 0 ? 0 : std::clamp(t->passElapsed / t->duration, 0.0, 1.0);
            out.push_back(std::move(info));
        }
    return out;
}

}  // namespace vorn
