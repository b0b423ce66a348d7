// The particle simulation behind the billboards: births while emitting, lifetimes, pause, clear.
#include <gtest/gtest.h>

#include "engine/render/ParticleSimulator.h"
#include "engine/render/ParticleStyle.h"
#include "engine/render/ParticleSystem.h"
#include "support/SceneFixture.h"

namespace vorn::test {
namespace {

// Drives the simulator by hand: a test makes a playing system, then steps it, and each step runs
// one engine frame before sim reads the world and the time. The one sim lives through the whole
// test, so its particles carry over from step to step.
class Particles : public SceneFixture {
protected:
    ParticleSystem* Make(float rate, float life) {
        auto& o = GameObject::Create("nitroEffect");
        auto* st = o.AddComponent<ParticleStyle>();
        st->rate = rate;
        st->lifetime = life;
        st->speed = 2;
        return o.AddComponent<ParticleSystem>();
    }
    std::size_t Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            sim.Update(engine.world, engine.time);
        }
        return sim.particles().size();
    }
    ParticleSimulator sim;
};

TEST_F(Particles, AreBornAtTheRateWhilePlaying) {
    Make(60, 10);
    // A life of 10 outlasts the run, so none has died and the count is the number of births.
    Step(61);  // the cycle's time starts the frame after Play
    EXPECT_NEAR(static_cast<double>(sim.particles().size()), 60.0, 2.0);
}

TEST_F(Particles, DieAfterTheirLifetimeAndStopEmittingOnStop) {
    auto* ps = Make(120, 0.5f);
    Step(30);
    EXPECT_GT(sim.particles().size(), 20u);
    ps->Stop();
    EXPECT_GT(Step(1), 0u) << "living particles finish their lives after Stop";
    // Sixty more frames are longer than the 0.5 life, so even the last one born before Stop is
    // gone.
    EXPECT_EQ(Step(60), 0u);
}

TEST_F(Particles, StandStillWhilePausedAndGoOnClear) {
    auto* ps = Make(60, 5);
    Step(20);
    ps->Pause();
    auto held = sim.particles();
    Step(10);
    ASSERT_EQ(sim.particles().size(), held.size());
    // Equal counts alone could hide a birth matched by a death, so the positions are compared one
    // by one too.
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_EQ(sim.particles()[i].position, held[i].position);
    ps->Play();
    ps->Clear();
    // The system is playing again, so the step after Clear may already bear a particle or so; only
    // the old ones must be gone.
    EXPECT_LE(Step(1), 2u);
}

TEST_F(Particles, AnInactiveSystemDrawsNothingAndTheSameRunDrawsTheSame) {
    auto* ps = Make(100, 3);
    Step(30);
    auto first = sim.particles();
    ps->gameObject().SetActive(false);
    EXPECT_EQ(Step(1), 0u);
    // The simulator lets go of the system as well as its particles.
    EXPECT_EQ(sim.systemCount(), 0u);

    // A fresh simulation of a fresh system in a fresh engine draws the same particles.
    EngineHarness other;
    auto& o = GameObject::Create("nitroEffect");
    auto* st = o.AddComponent<ParticleStyle>();
    st->rate = 100;
    st->lifetime = 3;
    st->speed = 2;
    o.AddComponent<ParticleSystem>();
    ParticleSimulator again;
    // Rate, lifetime, speed, object name and the 30 frames all match the first run, since the
    // positions must come out exactly equal.
    for (int i = 0; i < 30; ++i) {
        other.Frame();
        again.Update(other.engine.world, other.engine.time);
    }
    ASSERT_EQ(again.particles().size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(again.particles()[i].position, first[i].position);
}

}  // namespace
}  // namespace vorn::test
