// How a built car looks and sounds: a painted body, wheels that ride with the physics, lamp lenses
// that glow with their lights, and an engine note whose pitch follows speed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/vehicle/EngineSound.h"
#include "engine/vehicle/VehicleLight.h"
#include "support/DrivingFixture.h"

namespace vorn {
namespace {

class CarArtTest : public test::DrivingFixture {
protected:
    static CarDesign Sounding() {
        CarDesign d;
        d.color = {0.1f, 0.6f, 0.9f, 1};
        d.engineSound = std::make_shared<AudioClip>(AudioClip{"engine_loop", "sounds/engine_loop.ogg", 1.0});
        return d;
    }
    static float Glow(VehicleController& vc, const char* lamp) {
        auto* r = vc.transform().Find(lamp)->gameObject().GetComponent<MeshRenderer>();
        return glm::length(glm::vec3(r->materials.at(0)->GetColor("_EmissionColor")));
    }
};

TEST_F(CarArtTest, BodyInThePaintWheelsAndLampsDraw) {
    Flat();
    VehicleController& vc = Car({0, 0, 0}, 0, Sounding());
    auto* body = vc.transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
    ASSERT_TRUE(body);
    ASSERT_EQ(body->materials.size(), 3u);  // paint, glass, trim
    EXPECT_EQ(body->materials[0]->color, glm::vec4(0.1f, 0.6f, 0.9f, 1));
    for (const char* w : {"FrontLeftWheel/Model", "RearRightWheel/Model"}) {
        ASSERT_TRUE(vc.transform().Find(w)) << w;
        EXPECT_TRUE(vc.transform().Find(w)->gameObject().GetComponent<MeshFilter>()) << w;
    }
    for (VehicleLight* l : vc.lights()) EXPECT_TRUE(l->GetComponent<MeshRenderer>()) << l->gameObject().name;
    CarDesign plain;
    plain.withArt = false;
    VehicleController& bare = Car({10, 0, 0}, 0, plain);
    EXPECT_TRUE(bare.GetComponentsInChildren<MeshRenderer>(true).empty());
}

TEST_F(CarArtTest, LampsGlowBrighterAsTheirLightComesOn) {
    Flat();
    VehicleController& vc = Car();
    Advance(0.5);
    float off = Glow(vc, "HeadLightLeft");
    EXPECT_GT(off, 0.1f);  // a lens reads as a lamp even when off
    vc.lowBeamHeadLightsOn = true;
    Advance(1);
    EXPECT_GT(Glow(vc, "HeadLightLeft"), off * 3);
    // Each lamp has its own glow: the tail lights do not light up with the heads.
    EXPECT_LT(Glow(vc, "ReverseLight"), Glow(vc, "HeadLightLeft"));
}

TEST(EngineNote, PitchAndVolumeRiseWithSpeedAndStayFinite) {
    EngineSound note;
    const float top = 200;
    float last = 0;
    for (float kmh : {0.0f, 20.0f, 60.0f, 120.0f, 200.0f}) {
        float p = note.TargetPitch(kmh, 0, top);
        EXPECT_GT(p, last) << kmh;
        last = p;
    }
    EXPECT_FLOAT_EQ(note.TargetPitch(0, 0, top), note.idlePitch);
    EXPECT_FLOAT_EQ(note.TargetPitch(400, 0, top), note.topPitch);  // past top speed: held
    EXPECT_FLOAT_EQ(note.TargetPitch(-120, 0, top), note.TargetPitch(120, 0, top));  // reversing revs too
    EXPECT_GT(note.TargetPitch(0, 1, top), note.idlePitch);  // blipping the throttle
    EXPECT_GT(note.TargetVolume(150, 0, top), note.TargetVolume(0, 0, top));
    for (float bad : {std::nanf(""), INFINITY}) {
        EXPECT_FLOAT_EQ(note.TargetPitch(bad, 0, top), note.idlePitch);
        EXPECT_FLOAT_EQ(note.TargetPitch(50, 0, bad), note.idlePitch);
    }
    EXPECT_FLOAT_EQ(note.TargetPitch(50, 0, 0), note.idlePitch);
}

TEST_F(CarArtTest, TheEngineLoopPlaysAndItsPitchFollowsTheCarsSpeed) {
    Flat();
    VehicleController& vc = Car({0, 0, 0}, 0, Sounding());
    auto* source = vc.transform().Find("EngineSound")->gameObject().GetComponent<AudioSource>();
    ASSERT_TRUE(source);
    Advance(0.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(engine.audio.recorder()->Count(AudioEventKind::Play, "engine_loop"), 1u);
    float idle = source->pitch;
    EXPECT_NEAR(idle, source->gameObject().GetComponent<EngineSound>()->idlePitch, 0.05f);
    Drive(4, [&] { vc.throttleInput = 1; });
    ASSERT_GT(vc.speed(), 40);
    EXPECT_GT(source->pitch, idle + 0.3f);
    // Switched off by the game (muted vehicles), the note stays off.
    source->SetEnabled(false);
    Advance(0.5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(engine.audio.recorder()->Count(AudioEventKind::Play, "engine_loop"), 1u);
}

}  // namespace
}  // namespace vorn
