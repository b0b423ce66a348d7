// The game's mixer on its own: groups and master, the limiter, loops and stops without clicks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/SoftMixer.h"
#include "support/AudioLevels.h"

namespace vorn {
namespace {

using test::Measure;

std::shared_ptr<const SampleBuffer> Sine(double freq, double seconds, float amplitude) {
    auto b = std::make_shared<SampleBuffer>();
    auto n = static_cast<std::size_t>(seconds * SoftMixer::kRate);
    for (std::size_t i = 0; i < n; ++i) {
        auto v = static_cast<float>(amplitude * std::sin(2 * M_PI * freq * static_cast<double>(i) / SoftMixer::kRate));
        b->samples.push_back(v);
        b->samples.push_back(v);
    }
    return b;
}

std::vector<float> Render(SoftMixer& m, double seconds, std::size_t block = 1024) {
    std::vector<float> out;
    auto frames = static_cast<std::size_t>(seconds * SoftMixer::kRate);
    std::vector<float> buf(block * 2);
    for (std::size_t done = 0; done < frames; done += block) {
        std::size_t n = std::min(block, frames - done);
        m.Render(buf.data(), n);
        out.insert(out.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n * 2));
    }
    return out;
}

// The largest step from one sample to the next, on the left channel.
float LargestStep(const std::vector<float>& s) {
    float step = 0;
    for (std::size_t i = 2; i < s.size(); i += 2) step = std::max(step, std::abs(s[i] - s[i - 2]));
    return step;
}

TEST(SoftMixer, VoicesThatSumPastFullScaleAreLimitedNotClipped) {
    SoftMixer m;
    for (double f : {440.0, 554.0, 659.0}) m.Start(Sine(f, 1, 0.7f), false, AudioGroup::Effects, {});
    auto out = Render(m, 0.5);
    auto l = Measure(out, SoftMixer::kRate);
    EXPECT_EQ(l.clipped, 0u);
    EXPECT_LE(l.peak, SoftMixer::kLimit + 1e-4);
    EXPECT_GT(m.TakeUnlimitedPeak(), 1.2f) << "the sum itself went past full scale";
    // Once the loud part is over the limiter lets go: a quiet voice comes through at its level.
    SoftMixer quiet;
    quiet.Start(Sine(440, 1, 0.2f), false, AudioGroup::Effects, {});
    EXPECT_NEAR(Measure(Render(quiet, 0.5), SoftMixer::kRate).peak, 0.2, 0.005);
}

TEST(SoftMixer, GroupLevelsAndTheMasterScaleOnlyTheirOwn) {
    struct Case {
        AudioGroup playing;
        AudioGroup changed;
        float level;
        float master;
        double expected;  // peak of a 0.5 sine
    } cases[] = {{AudioGroup::Music, AudioGroup::Music, 0, 1, 0},
                 {AudioGroup::UI, AudioGroup::Music, 0, 1, 0.5},
                 {AudioGroup::Engine, AudioGroup::Engine, 0.5f, 1, 0.25},
                 {AudioGroup::Voice, AudioGroup::Effects, 0.1f, 0.5f, 0.25}};
    for (const Case& c : cases) {
        SoftMixer m;
        m.SetGroupLevel(c.changed, c.level);
        m.SetMasterGain(c.master);
        Render(m, 0.05);  // the master glides to its value over a block
        m.Start(Sine(440, 1, 0.5f), true, c.playing, {});
        EXPECT_NEAR(Measure(Render(m, 0.3), SoftMixer::kRate, 0.1).peak, c.expected, 0.01)
            << ToString(c.playing) << " with " << ToString(c.changed) << " at " << c.level;
    }
}

TEST(SoftMixer, ALoopWrapsWithoutAJumpAndAStopFadesOut) {
    // A loop of exactly 441 whole cycles of 441 Hz: the join is as smooth as the rest.
    SoftMixer m;
    auto id = m.Start(Sine(441, 1, 0.8f), true, AudioGroup::Engine, {});
    auto out = Render(m, 2.5);
    float inside = LargestStep(std::vector<float>(out.begin(), out.begin() + SoftMixer::kRate));
    EXPECT_LE(LargestStep(out), inside * 1.01f);
    EXPECT_TRUE(m.Playing(id));
    // A stop at full swing: the sound ramps down over a few milliseconds instead of dropping.
    m.Stop(id);
    EXPECT_FALSE(m.Playing(id));
    auto tail = Render(m, 0.05, 64);
    EXPECT_LE(LargestStep(tail), inside * 1.01f);
    EXPECT_EQ(Measure(tail, SoftMixer::kRate, 0.02).peak, 0);
    EXPECT_EQ(m.VoiceCount(), 0u);
}

TEST(SoftMixer, AGainChangeGlidesAndPauseHolds) {
    SoftMixer m;
    auto id = m.Start(Sine(441, 2, 0.8f), true, AudioGroup::Music, {});
    auto before = Render(m, 0.1);
    float inside = LargestStep(before);
    m.Set(id, {.gain = 0.1f});
    EXPECT_LE(LargestStep(Render(m, 0.1)), inside * 1.01f) << "a drop in gain is no step in the sound";
    m.SetPaused(true);
    EXPECT_EQ(Measure(Render(m, 0.1), SoftMixer::kRate).peak, 0);
    EXPECT_TRUE(m.Playing(id));
    m.SetPaused(false);
    EXPECT_NEAR(Measure(Render(m, 0.1), SoftMixer::kRate).peak, 0.08, 0.005);
}

TEST(SoftMixer, RecordsWhatItRendersUpToItsLimit) {
    SoftMixer m;
    m.Start(Sine(440, 1, 0.5f), false, AudioGroup::Effects, {});
    m.StartRecording(1000);
    std::vector<float> buf(2 * 600);
    m.Render(buf.data(), 600);
    m.Render(buf.data(), 600);
    auto rec = m.TakeRecording();
    EXPECT_EQ(rec.size(), 2000u);
    EXPECT_FLOAT_EQ(rec[1200], buf[0]) << "the second block follows the first";
    EXPECT_TRUE(m.TakeRecording().empty());
}

}  // namespace
}  // namespace vorn
