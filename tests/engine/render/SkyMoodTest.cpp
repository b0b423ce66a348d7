// Sky moods: a skybox material carries its fog, ambient and sun, and the follower applies them
// when the game swaps the sky.
#include <gtest/gtest.h>

#include "engine/render/GradientSky.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyMood.h"
#include "engine/render/SkyMoodFollower.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

class SkyMoodTest : public test::SceneFixture {
protected:
    // Each call makes a new object with its own Light, so a test calls this once and keeps the
    // reference. The intensity of 0.3 gives the tests a known value to find unchanged after a mood
    // is applied.
    Light& Sun() {
        auto* l = GameObject::Create("sun").AddComponent<Light>();
        l->intensity = 0.3f;
        return *l;
    }
};

TEST_F(SkyMoodTest, EachSkyHasItsOwnMood) {
    // b starts at a + 1, so the six pairs of the four presets are compared once each and no preset
    // is compared with itself.
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            EXPECT_GT(glm::length(SkyMood::Preset(a).horizon - SkyMood::Preset(b).horizon), 0.1f) << a << " " << b;
    EXPECT_GT(SkyMood::Preset(3).fogDensity, SkyMood::Preset(0).fogDensity * 3);  // mist is thick
    EXPECT_LT(glm::length(SkyMood::Preset(2).sky), glm::length(SkyMood::Preset(0).sky));  // night is dark
    // Indices outside 0 to 3 clamp to the nearest end: -4 gives preset 0 and 9 gives preset 3.
    // Comparing addresses works because Preset returns a reference to one stored object per sky,
    // not a copy.
    EXPECT_EQ(&SkyMood::Preset(-4), &SkyMood::Preset(0));
    EXPECT_EQ(&SkyMood::Preset(9), &SkyMood::Preset(3));
}

TEST_F(SkyMoodTest, ApplyingASkySetsFogAmbientAndTheSunButNotItsIntensity) {
    Light& sun = Sun();
    auto sky = SkyMood::MakeSky(1);
    EXPECT_EQ(GradientSky::ColorsOf(*sky).horizon, SkyMood::Preset(1).horizon);
    // The sun is passed in by pointer, while fog and ambient go to the current RenderSettings.
    ASSERT_TRUE(SkyMood::Apply(*sky, &sun));
    const RenderSettings& rs = RenderSettings::Current();
    EXPECT_TRUE(rs.fog);
    EXPECT_FLOAT_EQ(rs.fogDensity, SkyMood::Preset(1).fogDensity);
    EXPECT_EQ(glm::vec3(rs.ambientLight), SkyMood::Preset(1).ambient);
    EXPECT_EQ(glm::vec3(sun.color), SkyMood::Preset(1).sunColor);
    // The angle is read back from the transform's rotation, so it gets a small tolerance where the
    // copied colours are compared exactly.
    EXPECT_NEAR(sun.transform().eulerAngles().x, SkyMood::Preset(1).sunAngles.x, 1e-3);
    EXPECT_FLOAT_EQ(sun.intensity, 0.3f);
    // A plain gradient sky carries no mood and changes nothing.
    RenderSettings::Current().fogDensity = 0.5f;
    EXPECT_FALSE(SkyMood::Apply(*GradientSky::Make("plain", glm::vec3(0.1f), glm::vec3(0.5f), glm::vec3(0.2f)), &sun));
    EXPECT_FLOAT_EQ(RenderSettings::Current().fogDensity, 0.5f);
}

TEST_F(SkyMoodTest, TheFollowerAppliesAMoodWhenTheSkyChanges) {
    Light& sun = Sun();
    GameObject::Create("mood").AddComponent<SkyMoodFollower>()->sun = &sun;
    RenderSettings& rs = RenderSettings::Current();
    rs.skybox = SkyMood::MakeSky(0);
    // The follower acts during a frame, so the new skybox has no effect on the settings until
    // Frame runs.
    Frame();
    EXPECT_FLOAT_EQ(rs.fogDensity, SkyMood::Preset(0).fogDensity);
    rs.fogDensity = 0.2f;  // someone else's change stays while the sky does
    Frame();
    EXPECT_FLOAT_EQ(rs.fogDensity, 0.2f);
    // A different sky object is what triggers the second mood; the hand-set 0.2 is then
    // overwritten.
    rs.skybox = SkyMood::MakeSky(3);
    Frame();
    EXPECT_FLOAT_EQ(rs.fogDensity, SkyMood::Preset(3).fogDensity);
    EXPECT_EQ(glm::vec3(sun.color), SkyMood::Preset(3).sunColor);
}

}  // namespace
}  // namespace vorn
