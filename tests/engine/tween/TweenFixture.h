#pragma once
// Shared set-up for the tween tests: an engine on the manual clock, run in frames of 1/60 s.
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/objects/GameObject.h"
#include "engine/tween/Tween.h"

namespace vorn::test {

class TweenTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    TweenTest() { engine.log.SetEcho(false); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(kFrame);
            engine.RunFrame();
        }
    }

    std::size_t Warnings(const std::string& text) const {
        std::size_t n = 0;
        for (const LogLine& l : engine.log.lines())
            if (l.level == LogLevel::Warning && l.text.find(text) != std::string::npos) ++n;
        return n;
    }

    ManualClock clock;
    Engine engine{clock};
};

}  // namespace vorn::test
