// A system that leaves the frame loop while a frame is under way: the frame's later passes skip
// it, so one destroyed mid-frame is never called again (AddressSanitizer builds catch the call).
#include <gtest/gtest.h>

#include <memory>

#include "engine/EngineSystem.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

struct CountingSystem final : EngineSystem {
    int steps = 0, updates = 0, ends = 0;
    void FixedStep(double) override { ++steps; }
    void AfterUpdate(double) override { ++updates; }
    void EndFrame() override { ++ends; }
};

// Removes and destroys `victim` at its first physics step.
struct RemovingSystem final : EngineSystem {
    Engine* engine = nullptr;
    std::unique_ptr<CountingSystem>* victim = nullptr;
    void FixedStep(double) override {
        if (!*victim) return;
        engine->RemoveSystem(victim->get());
        victim->reset();
    }
};

TEST(EngineSystems, ASystemRemovedAndDestroyedMidFrameIsNotCalledAgain) {
    test::EngineHarness h;
    auto victim = std::make_unique<CountingSystem>();
    CountingSystem* raw = victim.get();
    RemovingSystem remover;
    remover.engine = &h.engine;
    remover.victim = &victim;
    h.engine.AddSystem(&remover);
    h.engine.AddSystem(raw);
    h.Frame(0.1);  // several physics steps: the victim goes at the first, before its own turn
    EXPECT_FALSE(victim);
    h.Frame(0.1);
    h.engine.RemoveSystem(&remover);
}

}  // namespace
}  // namespace vorn
