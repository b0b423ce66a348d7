/*
 * Drives routines round a cycle of resume, wait and queue. Start adopts a frame and resumes it;
 * the co_await it reaches calls BeginWait, which stamps the wait and queues a ticket. A later pass
 * turns tickets into candidates, asks Ready about them and resumes or requeues them.
 * waitGeneration ties a ticket to one wait, so ending a wait early needs no search through the
 * queues. Finished states stay in the graveyard until Sweep frees them, once passDepth_ is back at
 * 0.
 */
#include "engine/routines/Scheduler.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/time/Time.h"

namespace vorn {

// Destroys the frames directly rather than through Finish, so no waiter is resumed while the
// scheduler goes away.
Scheduler::~Scheduler() {
    for (auto& [id, st] : routines_)
        if (st->handle) st->handle.destroy();
}

RoutineHandle Scheduler::Start(Behaviour* owner, Routine routine, std::string name) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto owned = std::make_unique<RoutineState>();
    RoutineState& st = *owned;
    st.id = nextId_++;
    st.scheduler = this;
    st.name = std::move(name);
    st.owner = owner;
    if (owner) st.ownerLife = owner->life();
    st.handle = h;
    h.promise().state = &st;
    // Copied because Resume may finish the routine and, outside a pass, free st with it.
    std::uint64_t id = st.id;
    routines_.emplace(id, std::move(owned));
    order_.push_back(&st);
    Resume(st);
    return Find(id) ? RoutineHandle(id) : RoutineHandle();
}

std::uint64_t Scheduler::StartChild(RoutineState& parent, Routine routine) {
    std::string name = parent.name + "/child";
    RoutineHandle h = Start(parent.owner, std::move(routine), std::move(name));
    return h.id();
}

void Scheduler::Resume(RoutineState& st) {
    st.running = true;
    // The old wait is cleared before the routine runs: a co_await inside resume() stores a new
    // one, which must not be overwritten afterwards.
    st.wait = WaitState{};
    ++st.waitGeneration;
    st.handle.resume();
    st.running = false;
    if (st.handle.done() || st.stopRequested) Finish(st.id);
}

void Scheduler::Finish(std::uint64_t id) {
    auto it = routines_.find(id);
    if (it == routines_.end()) return;
    std::unique_ptr<RoutineState> owned = std::move(it->second);
    RoutineState* st = owned.get();
    // Off the map before the frame is destroyed, so a scope guard that stops this same id finds
    // nothing to finish a second time.
    routines_.erase(it);
    graveyard_.push_back(std::move(owned));
    st->done = true;
    // Destroying the frame runs the routine's scope guards.
    if (st->handle) st->handle.destroy();
    st->handle = {};
    // Routines waiting on this one carry on at once, as if it had returned.
    for (std::uint64_t w : st->waiters) {
        // A waiter may have moved on since it registered, so its present wait must still be for
        // this id.
        RoutineState* ws = Find(w);
        if (ws && !ws->running && !ws->stopRequested && ws->wait.kind == WaitKind::Routine && ws->wait.routine == id)
            Resume(*ws);
    }
    if (passDepth_ == 0) Sweep();
}

void Scheduler::Sweep() {
    if (graveyard_.empty()) return;  // nothing finished: no walk over the live ones
    // order_ holds bare pointers to the states in graveyard_, so they are dropped while done can
    // still be read.
    order_.erase(std::remove_if(order_.begin(), order_.end(), [](RoutineState* s) { return s->done; }), order_.end());
    graveyard_.clear();
}

void Scheduler::Stop(std::uint64_t id) {
    RoutineState* st = Find(id);
    if (!st) return;
    if (st->running)
        st->stopRequested = true;  // freed once it suspends
    else
        Finish(id);
}

void Scheduler::StopAllOf(const Behaviour* owner) {
    if (!owner) return;
    std::vector<std::uint64_t> ids;
    for (RoutineState* st : order_)
        if (!st->done && st->owner == owner) ids.push_back(st->id);
    // Ids are gathered first because Stop can resume waiters and change order_. In start order a
    // parent is stopped before a child it started, so the child's end does not resume it.
    for (std::uint64_t id : ids) Stop(id);
}

bool Scheduler::IsRunning(std::uint64_t id) const {
    RoutineState* st = Find(id);
    return st && !st->stopRequested;
}

RoutineState* Scheduler::Find(std::uint64_t id) const {
    auto it = routines_.find(id);
    return it == routines_.end() ? nullptr : it->second.get();
}

std::size_t Scheduler::CountOf(const Behaviour* owner) const {
    std::size_t n = 0;
    for (auto& [id, st] : routines_)
        if (st->owner == owner && !st->stopRequested) ++n;
    return n;
}

void Scheduler::BeginWait(RoutineState& st, WaitState wait) {
    wait.frame = time_.FrameCount();
    wait.step = steps_;
    if (wait.kind == WaitKind::ScaledSeconds) wait.start = time_.FrameScaledTime();
    if (wait.kind == WaitKind::RealSeconds) wait.start = time_.FrameRealtime();
    // End-of-frame waits use step for the count of end passes: stamped 7, the wait is over once
    // RunEndOfFramePass has raised the count to 8.
    if (wait.kind == WaitKind::EndOfFrame) wait.step = endPasses_;
    st.wait = std::move(wait);
    ++st.waitGeneration;
    Enqueue(st);
}

namespace {
// Heap order: the soonest due on top.
bool LaterDue(const auto& a, const auto& b) { return a.due > b.due; }
}  // namespace

void Scheduler::Enqueue(RoutineState& st) {
    Ticket t{st.id, st.waitGeneration};
    auto timer = [&](std::vector<Timer>& heap) {
        heap.push_back({st.wait.start + st.wait.length, t});
        std::push_heap(heap.begin(), heap.end(), LaterDue<Timer, Timer>);
    };
    switch (st.wait.kind) {
        case WaitKind::None: break;
        case WaitKind::ScaledSeconds: timer(scaledTimers_); break;
        case WaitKind::RealSeconds: timer(realTimers_); break;
        case WaitKind::FixedStep: fixedWaits_.push_back(t); break;
        case WaitKind::EndOfFrame: endWaits_.push_back(t); break;
        case WaitKind::Frame:
        case WaitKind::Until:
        case WaitKind::Routine:
        case WaitKind::Operation: polled_.push_back(t); break;
    }
}

RoutineState* Scheduler::Valid(const Ticket& t) const {
    RoutineState* st = Find(t.id);
    return st && !st->done && st->waitGeneration == t.generation ? st : nullptr;
}

void Scheduler::AddWaiter(std::uint64_t awaited, std::uint64_t waiter) {
    // If the awaited routine is already gone nothing is recorded; the waiter's polled ticket lets
    // a frame pass end the wait.
    if (RoutineState* st = Find(awaited)) st->waiters.push_back(waiter);
}

bool Scheduler::Ready(const RoutineState& st) const {
    const WaitState& w = st.wait;
    // A small tolerance absorbs rounding in the summed frame times.
    constexpr double kEps = 1e-9;
    // Timed waits also need a later frame, so WaitSeconds(0) still lasts until the next one. Ten
    // frame times of 0.1 sum to 0.9999999999999999, which the tolerance accepts for a wait of 1.0.
    switch (w.kind) {
        case WaitKind::None: return false;
        case WaitKind::Frame: return time_.FrameCount() > w.frame;
        case WaitKind::ScaledSeconds:
            return time_.FrameCount() > w.frame && time_.FrameScaledTime() - w.start + kEps >= w.length;
        case WaitKind::RealSeconds:
            return time_.FrameCount() > w.frame && time_.FrameRealtime() - w.start + kEps >= w.length;
        case WaitKind::Until: return time_.FrameCount() > w.frame && (!w.until || w.until());
        case WaitKind::Operation: return !w.operation || w.operation->isDone;
        case WaitKind::Routine: return !IsRunning(w.routine);
        case WaitKind::EndOfFrame: return w.step < endPasses_;
        case WaitKind::FixedStep: return steps_ > w.step;
    }
    return false;
}

void Scheduler::TakeList(std::vector<Ticket>& list, std::vector<Candidate>& out) {
    // Waits begun while the pass runs go to the emptied list, for a later pass.
    std::vector<Ticket> local;
    std::vector<Ticket>& taken = passDepth_ == 1 ? taken_ : local;
    taken.clear();
    // The swap hands the queue an empty buffer with its capacity. A nested pass uses a local one,
    // as taken_ belongs to the outermost.
    taken.swap(list);
    for (const Ticket& t : taken)
        if (RoutineState* st = Valid(t)) out.push_back({st, t.generation});
    taken.clear();
}

void Scheduler::TakeDue(std::vector<Timer>& heap, double now, std::vector<Candidate>& out) {
    // Each routine has at most one live ticket: a queue twice the routines' count is mostly stale
    // (stopped routines whose timers were far off), so it is cleaned rather than left to grow.
    if (heap.size() >= 64 && heap.size() > 2 * routines_.size()) {
        // With 40 routines, a heap of 81 entries is cleaned. Removal breaks the heap order, so it
        // must be rebuilt before the top is read.
        heap.erase(std::remove_if(heap.begin(), heap.end(), [this](const Timer& t) { return !Valid(t.ticket); }),
                   heap.end());
        std::make_heap(heap.begin(), heap.end(), LaterDue<Timer, Timer>);
    }
    // The margin is wider than Ready's tolerance: Ready has the last word, early ones go back.
    while (!heap.empty() && heap.front().due <= now + 1e-6) {
        // pop_heap moves the top to the back, where it is read and removed. At 12.4999995 a timer
        // due at 12.5 is taken, Ready refuses it, and RunCandidates requeues it after this loop
        // has ended.
        std::pop_heap(heap.begin(), heap.end(), LaterDue<Timer, Timer>);
        Ticket t = heap.back().ticket;
        heap.pop_back();
        if (RoutineState* st = Valid(t)) out.push_back({st, t.generation});
    }
}

void Scheduler::RunCandidates(std::vector<Candidate>& candidates) {
    // Start order, as a walk over every routine would resume them.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.state->id < b.state->id; });
    for (const Candidate& c : candidates) {
        RoutineState* st = c.state;  // kept alive by the graveyard until the pass ends
        // Checked again here because a routine resumed earlier in this loop may have stopped this
        // one or, by finishing, already resumed it.
        if (st->done || st->running || st->stopRequested || st->waitGeneration != c.generation) continue;
        // The owner may be gone by now, so only the shared ownerLife is read, not the owner
        // itself.
        if (st->owner && (!st->ownerLife || !st->ownerLife->alive)) {
            Finish(st->id);
            continue;
        }
        if (Ready(*st))
            Resume(*st);
        else
            Enqueue(*st);  // not yet: back in its queue with the same ticket
    }
}

void Scheduler::RunFramePass() {
    ++passDepth_;
    std::vector<Candidate> local;
    // A pass started from inside a routine gets its own list, since the outer pass is still
    // walking candidates_.
    std::vector<Candidate>& c = passDepth_ == 1 ? candidates_ : local;
    c.clear();
    TakeList(polled_, c);
    TakeDue(scaledTimers_, time_.FrameScaledTime(), c);
    TakeDue(realTimers_, time_.FrameRealtime(), c);
    RunCandidates(c);
    c.clear();
    if (--passDepth_ == 0) Sweep();
}

// NoteFixedStep has to come before this pass: Ready wants steps_ above the count stamped by
// BeginWait, or the waits just go back in the list.
void Scheduler::RunFixedStepPass() {
    ++passDepth_;
    std::vector<Candidate> local;
    std::vector<Candidate>& c = passDepth_ == 1 ? candidates_ : local;
    c.clear();
    TakeList(fixedWaits_, c);
    RunCandidates(c);
    c.clear();
    if (--passDepth_ == 0) Sweep();
}

void Scheduler::RunEndOfFramePass() {
    // Raised before the waits are checked: those begun earlier are over, while one begun by a
    // routine resumed here carries the new count and lasts until the next end pass.
    ++endPasses_;
    ++passDepth_;
    std::vector<Candidate> local;
    std::vector<Candidate>& c = passDepth_ == 1 ? candidates_ : local;
    c.clear();
    TakeList(endWaits_, c);
    RunCandidates(c);
    c.clear();
    if (--passDepth_ == 0) Sweep();
}

std::vector<RoutineInfo> Scheduler::Live() const {
    std::vector<RoutineInfo> out;
    for (RoutineState* st : order_)
        if (!st->done) {
            std::string owner;
            if (st->owner && st->ownerLife && st->ownerLife->alive) owner = st->owner->gameObject().name;
            out.push_back({st->id, st->name, owner, st->wait.kind});
        }
    return out;
}

}  // namespace vorn
