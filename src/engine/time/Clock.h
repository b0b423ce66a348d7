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

}  // namespace vorn
