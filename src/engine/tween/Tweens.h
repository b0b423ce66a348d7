#pragma once
// Tweens: timed changes of a GameObject's Transform, or of a plain float, run by the engine once a
// frame (after routines, before LateUpdate).
//
// Sections: kinds and settings · TweenHandle · Tweens (the manager).
//
// Ownership and lifetime. The Engine owns one Tweens; the Tweens owns every tween. Creating one
// returns a TweenHandle, a copyable weak ticket (the manager's anchor and the tween's id): it may
// change settings or cancel while the tween runs and is inert once the tween has ended or the
// manager is gone. A tween holds its object as a Ref, so a destroyed object's tween ends silently
// (no completion callback).
//
// Timing. A tween is a start delay followed by a pass of `seconds`; each repeat is another delay
// and another pass. Its first frame is the one after the frame it was made in, so 30 frames of
// 1/60 s finish a 0.5 s tween and 29 do not. Time past the end of a wait or a pass carries into
// the next one. Tweens run on scaled frame time (frozen at time scale 0) unless they ignore the time
// scale, in which case their delays do too. A wait keeps the delay it began with: the first wait
// begins at the tween's first update, later ones when the pass before them ends, so SetDelay while
// running applies from the next wait.
//
// Values. Start values are read when the first pass begins (after the first delay), in the space the
// tween works in. Loop restarts every pass from those start values; pingPong plays the pass backwards
// in time on every other pass. When a pass ends exactly on a frame that frame shows the pass's end.
// Rotations interpolate Euler angles numerically, so (0,0,0) → (0,360,0) is a full turn.
//
// Punch and shake are offsets on top of whatever the transform holds: each frame they take off
// their last offset and put on the new one, after every other tween of the frame has run. So they
// combine with tweens that set the same parts outright (a punch on a moving prop) and with game code
// that nudges the transform (Translate); game code that sets a punched part outright every frame
// loses the punch. Each pass starts and ends with no offset; a cancelled one takes its offset off.
//
// The manager never changes its list while walking it: tweens made during an update join after
// the pass, cancelled ones are swept after it. Callbacks may start and cancel tweens freely; an
// exception escaping one becomes an error line.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/objects/Ref.h"
#include "engine/tween/Ease.h"

namespace vorn {

class GameObject;
class Log;
class Time;
class Tweens;
struct TweenState;

// ---- kinds and settings -----------------------------------------------------------------------

enum class TweenKind {
    Move,  // position, world or local
    MoveAxis,  // one axis of the local position (UI moves)
    MovePath,  // along a path of points, world or local
    Rotate,  // Euler angles, world or local
    Scale,  // local scale
    PunchPosition,  // local position offset
    PunchScale,  // local scale offset
    PunchRotation,  // local rotation offset, Euler degrees
    ShakePosition,  // local position offset
    ShakeRotation,  // local rotation offset, Euler degrees
    Value,  // a float handed to a callback
};

const char* TweenKindName(TweenKind kind);

enum class LoopType { None, Loop, PingPong };

enum class TweenAxis { X, Y, Z };

// One running tween, for the debug overlay.
struct TweenInfo {
    std::uint64_t id = 0;
    TweenKind kind = TweenKind::Value;
    std::string object;  // empty for a value tween without an object
    bool waiting = false;  // in a start delay
    int pass = 0;  // passes finished so far
    double progress = 0;  // of the current pass, 0..1
};

// ---- TweenHandle ------------------------------------------------------------------------------

// Weak ticket to a tween. Setters return the handle so calls chain; on an ended tween they do
// nothing. Settings that decide the start values (SetLocal, SetPathCurved) only apply before the
// first pass begins.
class TweenHandle {
public:
    TweenHandle() = default;

    std::uint64_t id() const { return id_; }
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    // Stops where it is (a punch or shake takes its offset off); no completion callback.
    void Cancel() const;
    // The kind of a running tween; Value when it has ended.
    TweenKind kind() const;

    // By name (case ignored); an unknown name warns once and eases linearly.
    TweenHandle SetEase(std::string_view name) const;
    TweenHandle SetEase(EaseFunction ease) const;
    // Seconds waited before the first pass and before every repeat.
    TweenHandle SetDelay(double seconds) const;
    // count: repeats after the first pass, -1 forever. Ignored for LoopType::None.
    TweenHandle SetLoop(LoopType type, int count = -1) const;
    TweenHandle SetIgnoreTimeScale(bool ignore = true) const;
    // After the last pass; never for an endless repeat, a cancelled tween or a destroyed object.
    TweenHandle OnComplete(std::function<void()> callback) const;
    // Move, rotate and path tweens: local (true) or world (false) space.
    TweenHandle SetLocal(bool local = true) const;
    // Path tweens: turn the object to face its direction of travel.
    TweenHandle SetOrientToPath(bool orient = true) const;
    // Path tweens: a smooth curve through the points (default) or straight segments.
    TweenHandle SetPathCurved(bool curved) const;
    // Shake tweens: the same seed gives the same shake.
    TweenHandle SetSeed(std::uint32_t seed) const;

private:
    friend class Tweens;
    TweenHandle(std::weak_ptr<Tweens*> manager, std::uint64_t id) : manager_(std::move(manager)), id_(id) {}
    // The live tween, or nullptr; names the setter in the manager's warnings.
    TweenState* Live(Tweens** manager = nullptr) const;

    std::weak_ptr<Tweens*> manager_;
    std::uint64_t id_ = 0;
};

// ---- Tweens (the manager) ---------------------------------------------------------------------

class Tweens {
public:
    Tweens(const Time& time, Log& log);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Creation. A null or destroyed object, a non-finite value or an empty path logs a warning
    // and returns an empty handle; a negative duration warns and counts as 0 (one-frame jump).
    TweenHandle Move(Ref<GameObject> object, const glm::vec3& to, double seconds);  // world
    TweenHandle MoveLocal(Ref<GameObject> object, const glm::vec3& to, double seconds);  // local
    TweenHandle MoveLocalAxis(Ref<GameObject> object, TweenAxis axis, float to, double seconds);
    // From the current position through the points in order; world space (SetLocal for local).
    TweenHandle MovePath(Ref<GameObject> object, std::vector<glm::vec3> points, double seconds);
    TweenHandle Rotate(Ref<GameObject> object, const glm::vec3& eulerDegrees, double seconds);  // world
    TweenHandle RotateLocal(Ref<GameObject> object, const glm::vec3& eulerDegrees, double seconds);
    TweenHandle Scale(Ref<GameObject> object, const glm::vec3& to, double seconds);
    // amount: the offset at the first peak; oscillations over the pass.
    TweenHandle PunchPosition(Ref<GameObject> object, const glm::vec3& amount, double seconds, int oscillations = 3);
    TweenHandle PunchScale(Ref<GameObject> object, const glm::vec3& amount, double seconds, int oscillations = 3);
    TweenHandle PunchRotation(Ref<GameObject> object, const glm::vec3& degrees, double seconds, int oscillations = 3);
    // amount: the largest offset per axis, fading to none; shakesPerSecond new offsets a second.
    TweenHandle ShakePosition(Ref<GameObject> object, const glm::vec3& amount, double seconds, std::uint32_t seed = 0,
                              float shakesPerSecond = 20);
    TweenHandle ShakeRotation(Ref<GameObject> object, const glm::vec3& degrees, double seconds, std::uint32_t seed = 0,
                              float shakesPerSecond = 20);
    // A float from → to handed to onUpdate every frame; with an object it ends when that goes.
    TweenHandle Value(float from, float to, double seconds, std::function<void(float)> onUpdate);
    TweenHandle Value(Ref<GameObject> object, float from, float to, double seconds,
                      std::function<void(float)> onUpdate);

    // One frame: scaled and unscaled frame time in seconds.
    void Update(double scaledDelta, double unscaledDelta);

    // Finding and removing an object's running tweens, in creation order.
    std::vector<TweenHandle> Find(const GameObject* object) const;
    std::vector<TweenHandle> Find(const GameObject* object, TweenKind kind) const;
    bool IsTweening(const GameObject* object) const;
    bool IsTweening(const GameObject* object, TweenKind kind) const;
    int Cancel(const GameObject* object);  // returns how many were cancelled
    int Cancel(const GameObject* object, TweenKind kind);
    void CancelAll();

    std::size_t Count() const;  // running tweens
    std::vector<TweenInfo> Live() const;

    // The curve of that name; an unknown name warns once per name and yields linear.
    EaseFunction ResolveEase(std::string_view name);

private:
    friend class TweenHandle;

    TweenHandle Add(std::unique_ptr<TweenState> state);
    std::unique_ptr<TweenState> Make(TweenKind kind, const char* what, const Ref<GameObject>& object, bool needsObject,
                                     double seconds);
    TweenState* FindLive(std::uint64_t id) const;
    template <class Fn>
    void ForEachLive(const GameObject* object, Fn&& fn) const;

    void Advance(TweenState& t, double delta);
    void BeginPass(TweenState& t);
    void Capture(TweenState& t, GameObject& object);
    void Apply(TweenState& t, double progress);
    void SetOffset(TweenState& t, GameObject& object, const glm::vec3& offset);
    void Finish(TweenState& t, bool completed);
    void Sweep();

    const Time& time_;
    Log& log_;
    std::shared_ptr<Tweens*> anchor_;  // handles hold it weakly
    std::vector<std::unique_ptr<TweenState>> list_;
    std::vector<std::unique_ptr<TweenState>> added_;  // made while walking
    bool walking_ = false;
    std::uint64_t updates_ = 0;
    // This update's outright writes per object: the entries before writtenSorted_ sorted by
    // object and merged, later ones as they came. A vector kept between updates, so that a frame
    // of tweens allocates nothing.
    std::vector<std::pair<const GameObject*, unsigned>> written_;
    std::size_t writtenSorted_ = 0;
    void SortWritten();
    unsigned WrittenTo(const GameObject* object) const;
    std::set<std::string, std::less<>> warnedEases_;
};

}  // namespace vorn
