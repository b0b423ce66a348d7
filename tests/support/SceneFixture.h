#pragma once
// Test fixture: an engine on a manual clock. Build a scene in code, run frames, advance by
// seconds, read the captured log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace vorn::test {

class EngineHarness {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    EngineHarness() { engine.log.SetEcho(false); }

    // One frame of dt seconds.
    void Frame(double dt = kFrame) {
        clock.Advance(dt);
        engine.RunFrame();
    }
    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // Frames of dt until at least `seconds` have passed on the clock.
    void Advance(double seconds, double dt = kFrame) {
        double end = clock.Now() + seconds - 1e-9;
        while (clock.Now() < end) Frame(dt);
    }
    // Builds and activates a scene made by `builder` (hooks run once it is built).
    Scene& Build(const std::string& name, const std::function<void()>& builder) {
        return engine.scenes.LoadBuilt(name, builder);
    }
    bool LogHas(const std::string& line) const { return engine.log.Contains(line); }
    std::vector<std::string> LogLines() const { return engine.log.Last(Log::kKeep); }
    double Now() const { return clock.Now(); }

    ManualClock clock;
    Engine engine{clock};
};

// Shuts the engine down in TearDown, while the test's own members (which hooks may still write
// to in OnDisable/OnDestroy) are alive.
class SceneFixture : public ::testing::Test, public EngineHarness {
protected:
    void TearDown() override { engine.Shutdown(); }
};

}  // namespace vorn::test
