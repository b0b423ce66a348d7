#pragma once
// Whether the mouse pointer shows. It always shows unless the game asks for it to hide while idle
// (Device::hidePointerWhenIdle: driving, with no menu or pause panel up); then it goes once the
// mouse has been still for kIdleSeconds of real time and comes back the moment it moves.
namespace vorn {

class PointerHider {
public:
    static constexpr double kIdleSeconds = 1.5;

    void Moved(double now) { lastMotion_ = now; }
    bool Visible(bool hideWhenIdle, double now) const { return !hideWhenIdle || now - lastMotion_ < kIdleSeconds; }

private:
    double lastMotion_ = -1e9;
};

}  // namespace vorn
