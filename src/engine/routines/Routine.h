#pragma once
// Timed routines: C++20 coroutines owned by a behaviour.
//
// A function returning Routine is a routine. Nothing runs until a behaviour starts it with
// StartRoutine; it then runs at once up to its first wait (eager start) and is resumed by the
// Scheduler when the wait is over. The Scheduler owns the coroutine frame; a RoutineHandle is only
// a weak ticket to ask whether it still runs or to stop it. A routine stops when it returns, when
// it is stopped, when its owner is destroyed or the owner's object is deactivated; disabling the
// behaviour alone does not stop it.
//
// Waits (every duration names its clock):
//   co_await WaitSeconds(s)        scaled time; stands still while the time scale is 0
//   co_await WaitRealSeconds(s)    real time, unaffected by the time scale
//   co_await NextFrame()           the next frame's routine pass
//   co_await WaitEndOfFrame()      the end of this frame, after rendering
//   co_await WaitFixedStep()       after the next physics step
//   co_await WaitUntil(pred)       the first frame at which pred() is true (no wait if already true)
//   co_await WaitWhile(pred)       the first frame at which pred() is false
//   co_await OtherRoutine()        runs it as a child of the same owner and waits for it
//   co_await handle                waits for an already started routine
//   co_await asyncOperation        waits for a scene load to be done
// A wait object holds only its settings, so one made once may be awaited any number of times.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace vorn {

class Behaviour;
struct AsyncOperation;
struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;  // set when the scheduler adopts the frame
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine that was never started is simply dropped.
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting an unstarted routine runs it as a child of the awaiting routine's owner.
    bool await_ready();
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    Handle handle_;
    std::uint64_t childId_ = 0;
};

// Weak ticket to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }

    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Routine::Handle awaiting) const;
    void await_resume() const noexcept {}

private:
    std::uint64_t id_ = 0;
};

enum class WaitKind { None, Frame, ScaledSeconds, RealSeconds, EndOfFrame, FixedStep, Until, Routine, Operation };

// What a suspended routine waits for. Filled in by the wait objects when awaited.
struct WaitState {
    WaitKind kind = WaitKind::None;
    double length = 0;
    double start = 0;
    std::uint64_t frame = 0;  // frame during which the wait began
    std::uint64_t step = 0;  // physics step count when the wait began
    std::function<bool()> until;  // true when done
    std::uint64_t routine = 0;  // awaited routine id
    std::shared_ptr<AsyncOperation> operation;
};

namespace detail {
void BeginWait(Routine::Handle h, WaitState wait);
}

struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitRealSeconds {
    explicit WaitRealSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || !predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace vorn
