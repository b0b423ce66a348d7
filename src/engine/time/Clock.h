#pragma once
// Injectable clocks. Play reads the system's steady clock; tests and --fast runs read a manual
// clock that moves only when told. The manual clock counts whole nanoseconds so that repeated
// 1/60 s frames add up without drift (12 frames reach 0.2 s, not 0.19999).
#include <chrono>
#include <cmath>
#include <cstdint>

namespace vorn {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;  // seconds since an arbitrary origin
};

class SystemClock final : public Clock {
public:
    double Now() const override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now() - origin_).count();
    }

private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

class ManualClock final : public Clock {
public:
    double Now() const override { return static_cast<double>(nanos_) * 1e-9; }
    void Advance(double seconds) {
        if (seconds > 0) nanos_ += static_cast<std::int64_t>(std::llround(seconds * 1e9));
    }
    void Set(double seconds) { nanos_ = static_cast<std::int64_t>(std::llround(seconds * 1e9)); }

private:
    std::int64_t nanos_ = 0;
};

// The system clock, which a runner can take over for a while (a replay viewer giving frames their
// recorded lengths in a window): steered, it moves only when told; let go, it goes on at the
// system's pace from where it was left, never backwards.
class SteerableClock final : public Clock {
public:
    double Now() const override { return steered_ ? from_ + manual_.Now() : system_.Now() - offset_; }
    bool steered() const { return steered_; }
    void Steer() {
        if (steered_) return;
        from_ = Now();
        manual_.Set(0);
        steered_ = true;
    }
    void Advance(double seconds) { manual_.Advance(seconds); }
    void Release() {
        if (!steered_) return;
        double at = Now();
        steered_ = false;
        offset_ = system_.Now() - at;
    }

private:
    SystemClock system_;
    ManualClock manual_;
    double from_ = 0, offset_ = 0;
    bool steered_ = false;
};

}  // namespace vorn
