#pragma once
// Owns every running routine and resumes them at their phase of the frame.
//
// Lists are never changed while walked: each pass works on the waits it took at its start, and a
// routine stopped while it is on the stack (it stopped itself, or deactivated its own object) is
// only marked and its frame destroyed once it has suspended.
//
// A pass only looks at the routines whose wait can be over in it: timed waits sit in a queue by
// the moment they end on their clock, step and end-of-frame waits in lists of their own, and only
// frame, condition, routine and load waits are polled every frame. The routines a pass resumes run
// in the order they were started, as if it had walked them all. The queues keep their memory from
// frame to frame, so a steady frame allocates nothing here.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/objects/Ref.h"
#include "engine/routines/Routine.h"

namespace vorn {

class Time;
class Scheduler;

struct RoutineState {
    std::uint64_t id = 0;
    Scheduler* scheduler = nullptr;
    std::string name;
    Behaviour* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    Routine::Handle handle;
    WaitState wait;
    bool running = false;  // on the stack right now
    bool stopRequested = false;
    bool done = false;
    std::uint64_t waitGeneration = 0;  // bumped with every wait begun or ended: stale tickets are dropped
    std::vector<std::uint64_t> waiters;  // routines awaiting this one
};

struct RoutineInfo {
    std::uint64_t id;
    std::string name;
    std::string owner;  // owner's object name
    WaitKind waiting;
};

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Adopts the frame and runs it up to its first wait. Returns an empty handle when the
    // routine finished within the call.
    RoutineHandle Start(Behaviour* owner, Routine routine, std::string name);
    void Stop(std::uint64_t id);
    void StopAllOf(const Behaviour* owner);
    bool IsRunning(std::uint64_t id) const;

    // Phases of the frame.
    void RunFramePass();  // frame, timed, condition, routine and operation waits
    void RunFixedStepPass();  // after a physics step
    void RunEndOfFramePass();
    void NoteFixedStep() { ++steps_; }

    std::vector<RoutineInfo> Live() const;
    std::size_t Count() const { return routines_.size(); }
    std::size_t CountOf(const Behaviour* owner) const;

    // Used by the wait objects and the Routine awaiter.
    void BeginWait(RoutineState& state, WaitState wait);
    std::uint64_t StartChild(RoutineState& parent, Routine routine);
    void AddWaiter(std::uint64_t awaited, std::uint64_t waiter);
    RoutineState* Find(std::uint64_t id) const;
    std::uint64_t stepCount() const { return steps_; }

private:
    // A queued wait: the routine and the wait it was queued for.
    struct Ticket {
        std::uint64_t id = 0;
        std::uint64_t generation = 0;
    };
    // A timed wait, by the moment its wait is due (approximately; Ready decides).
    struct Timer {
        double due = 0;
        Ticket ticket;
    };
    struct Candidate {
        RoutineState* state = nullptr;
        std::uint64_t generation = 0;
    };

    void Resume(RoutineState& state);
    void Finish(std::uint64_t id);
    bool Ready(const RoutineState& state) const;
    void Enqueue(RoutineState& state);
    RoutineState* Valid(const Ticket& ticket) const;
    void TakeList(std::vector<Ticket>& list, std::vector<Candidate>& out);
    void TakeDue(std::vector<Timer>& timers, double now, std::vector<Candidate>& out);
    void RunCandidates(std::vector<Candidate>& candidates);
    void Sweep();

    const Time& time_;
    std::unordered_map<std::uint64_t, std::unique_ptr<RoutineState>> routines_;
    std::vector<RoutineState*> order_;  // start order, for the overlay and StopAllOf
    std::vector<Ticket> polled_;  // frame, condition, routine and load waits
    std::vector<Ticket> fixedWaits_;  // after the next physics step
    std::vector<Ticket> endWaits_;  // at the end of the frame
    std::vector<Timer> scaledTimers_;  // heaps, soonest first
    std::vector<Timer> realTimers_;
    std::vector<Ticket> taken_;  // scratch of the outermost pass
    std::vector<Candidate> candidates_;
    // Finished states are kept until no pass is walking a snapshot that may point at them.
    std::vector<std::unique_ptr<RoutineState>> graveyard_;
    int passDepth_ = 0;
    std::uint64_t nextId_ = 1;
    std::uint64_t steps_ = 0;
    std::uint64_t endPasses_ = 0;
};

}  // namespace vorn
