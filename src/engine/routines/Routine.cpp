/*
 * Turns a co_await into a WaitState and hands it to the scheduler that adopted the suspended
 * coroutine. The link is the state pointer in the coroutine's promise: through it a wait finds its
 * scheduler, which later resumes the frame. Waiting for another routine also registers the waiter
 * with that routine, so that its end can wake the waiter directly.
 */
#include "engine/routines/Routine.h"

#include <exception>

#include "engine/Engine.h"
#include "engine/routines/Scheduler.h"

namespace vorn {

// Runs inside the coroutine's own catch handler, so the bare throw brings the exception back to be
// read. As it goes no further, the coroutine reaches its final suspend and the scheduler finishes
// it like one that returned.
void Routine::promise_type::unhandled_exception() noexcept {
    std::string what = "unknown error";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {}
    std::string name = state ? state->name : std::string("routine");
    Engine::Current().log.Error("routine '" + name + "' failed: " + what);
}

namespace detail {
void BeginWait(Routine::Handle h, WaitState wait) {
    RoutineState* st = h.promise().state;
    if (st && st->scheduler) st->scheduler->BeginWait(*st, std::move(wait));
}
}  // namespace detail

bool Routine::await_ready() { return !handle_; }

bool Routine::await_suspend(Handle awaiting) {
    RoutineState* parent = awaiting.promise().state;
    if (!parent || !parent->scheduler) return false;
    Scheduler& s = *parent->scheduler;
    childId_ = s.StartChild(*parent, std::move(*this));
    // StartChild has already run the child up to its first wait; id 0 means it got to its end.
    // Returning false resumes the parent without a wait.
    if (!childId_ || !s.Find(childId_)) return false;  // finished within the call: carry on
    WaitState w;
    w.kind = WaitKind::Routine;
    w.routine = childId_;
    s.BeginWait(*parent, std::move(w));
    s.AddWaiter(childId_, parent->id);
    return true;
}

bool RoutineHandle::IsRunning() const {
    return id_ && Engine::HasCurrent() && Engine::Current().scheduler.IsRunning(id_);
}

void RoutineHandle::await_suspend(Routine::Handle awaiting) const {
    RoutineState* parent = awaiting.promise().state;
    if (!parent || !parent->scheduler) return;
    WaitState w;
    w.kind = WaitKind::Routine;
    w.routine = id_;
    parent->scheduler->BeginWait(*parent, std::move(w));
    parent->scheduler->AddWaiter(id_, parent->id);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    WaitState w;
    w.kind = WaitKind::ScaledSeconds;
    w.length = seconds;
    detail::BeginWait(h, std::move(w));
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    WaitState w;
    w.kind = WaitKind::RealSeconds;
    w.length = seconds;
    detail::BeginWait(h, std::move(w));
}

void NextFrame::await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitState{WaitKind::Frame}); }
void WaitEndOfFrame::await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitState{WaitKind::EndOfFrame}); }
void WaitFixedStep::await_suspend(Routine::Handle h) const { detail::BeginWait(h, WaitState{WaitKind::FixedStep}); }

void WaitUntil::await_suspend(Routine::Handle h) const {
    WaitState w;
    w.kind = WaitKind::Until;
    w.until = predicate;
    detail::BeginWait(h, std::move(w));
}

void WaitWhile::await_suspend(Routine::Handle h) const {
    WaitState w;
    w.kind = WaitKind::Until;
    auto p = predicate;
    // Until ends on true, so the test is inverted. The lambda owns a copy of the predicate, as the
    // stored wait must not depend on this object.
    w.until = [p] { return !p(); };
    detail::BeginWait(h, std::move(w));
}

}  // namespace vorn
