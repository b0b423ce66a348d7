#pragma once
// Frame and physics time, read from an injectable clock.
//
// The frame time is the real time since the last frame, capped; scaled time is that times the
// time scale. Physics runs in fixed steps of 0.02 s of scaled time, at most maxCatchUpSteps per
// frame; slow motion runs fewer steps of the same length, so suspension and contacts stay stable.
// Game code reads these through the static accessors, which answer for the running engine
// (defined in engine/EngineShorthands.cpp).
#include <algorithm>
#include <cstdint>

namespace vorn {

class Clock;

class Time {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr double kDefaultFrameCap = 0.1;
    static constexpr int kDefaultCatchUpSteps = 5;

    explicit Time(const Clock& clock);

    // Called by the engine at the start of each frame; returns the number of physics steps owed.
    int BeginFrame();
    void BeginFixedStep();
    void EndFixedStep();

    // The engine's own readings.
    double DeltaTime() const { return inFixedStep_ ? kFixedStep : delta_; }
    double UnscaledDeltaTime() const { return inFixedStep_ ? kFixedStep : unscaledDelta_; }
    double ScaledTime() const { return inFixedStep_ ? fixedTime_ : time_; }
    double UnscaledTime() const { return unscaledTime_; }
    double Realtime() const;  // raw clock since start, uncapped, read live
    double FrameRealtime() const { return frameReal_; }  // raw clock at the start of this frame
    double FrameScaledTime() const { return time_; }  // scaled time of this frame, even inside a step
    double FixedTime() const { return fixedTime_; }
    // 0 while held; otherwise the scale last set.
    double TimeScale() const { return held_ ? 0 : timeScale_; }
    // How far this frame is past the last physics step, in steps (0..1): where moving bodies are
    // drawn between their last two stepped poses.
    double StepFraction() const { return std::clamp(accumulator_ / kFixedStep, 0.0, 1.0); }
    void SetTimeScaleValue(double s) { timeScale_ = s < 0 ? 0 : s; }
    // A hold stops scaled time and physics whatever the time scale, which stays as set (a new
    // scene setting it to 1 under the hold keeps standing): the game under a full-screen ad. Not
    // part of State: a replay gives holds back as its own events.
    void SetHeldValue(bool on) { held_ = on; }
    bool Held() const { return held_; }
    // Whether this frame began held (its scaled time and steps stood): what clocks that count
    // the frame's real time ask, so a hold put on or off inside a frame counts from the next.
    bool FrameHeld() const { return frameHeld_; }
    std::uint64_t FrameCount() const { return frame_; }
    double frameCap = kDefaultFrameCap;

    // Recorded runs read the clock in whole ticks of this many seconds (0: off), so that a frame's
    // real time is a whole number a replay can give back exactly. FrameTicks is this frame's.
    void SetTickLength(double seconds);
    double TickLength() const { return tick_; }
    std::int64_t FrameTicks() const { return frameTicks_; }

    // Everything a frame's readings build on, for a replay to start where its recording did. A
    // restored state continues from the clock's present reading.
    struct State {
        double frameReal = 0, delta = 0, unscaledDelta = 0, time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0,
               timeScale = 1, tick = 0;
        std::int64_t lastTick = 0;
        std::uint64_t frame = 0;
    };
    State Save() const;
    // The readings as they were before this frame's BeginFrame.
    const State& SavedBeforeFrame() const { return before_; }
    void Restore(const State& s);
    int maxCatchUpSteps = kDefaultCatchUpSteps;

    // Static accessors for game code: the running engine's time.
    static double deltaTime();
    static double unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static double fixedDeltaTime() { return kFixedStep; }
    static double timeScale();
    static void SetTimeScale(double scale);
    static bool held();
    static bool frameHeld();
    static void SetHeld(bool on);
    static std::uint64_t frameCount();

private:
    const Clock& clock_;
    double origin_ = 0;
    double frameReal_ = 0;
    double last_ = 0;
    double delta_ = 0;
    double unscaledDelta_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    double accumulator_ = 0;
    double timeScale_ = 1;
    bool held_ = false;
    bool frameHeld_ = false;
    bool inFixedStep_ = false;
    std::uint64_t frame_ = 0;
    double tick_ = 0;
    std::int64_t lastTick_ = 0;
    std::int64_t frameTicks_ = 0;
    State before_;
};

}  // namespace vorn
