// Nitro is a boost, not a launcher: a player who holds the throttle and the nitro key from the
// start into a level's first jump lands on the road beyond the gap, in every shipped level that
// has a jump, with the vehicle a new player starts with.
#include <gtest/gtest.h>

#include <iostream>

#include <glm/gtx/string_cast.hpp>

#include "engine/input/Input.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/RacingLine.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/IntroCue.h"
#include "game/scenes/LevelCatalogue.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

struct JumpCase {
    int mode;
    int level;
};

// The levels whose line has a flight, in the modes with jumps.
std::vector<JumpCase> JumpLevels() {
    std::vector<JumpCase> out;
    for (int mode = 0; mode < 3; ++mode)
        for (int i = 0; i < static_cast<int>(LevelCatalogue::Entries(mode).size()); ++i) out.push_back({mode, i});
    return out;
}

class NitroJump : public test::GameFixture, public ::testing::WithParamInterface<JumpCase> {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        Build("Boot", [] { GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>(); });
        MakeAnalyticsReady();
    }
};

TEST_P(NitroJump, HeldIntoTheFirstJumpTheCarLandsOnTheRoad) {
    const JumpCase c = GetParam();
    GameManager& gm = GameManager::Instance();
    gm.currentMode = c.mode;
    gm.selectedLevel = c.level;
    gm.selectedPlayer = 0;  // the starting vehicle
    SaveData::Instance().EventsUnlocked = 1;
    static const char* kScene[] = {"MyGamePlayGT", "MyGamePlayMega", "MyGamePlayImpossible"};
    ASSERT_TRUE(engine.scenes.LoadNow(kScene[c.mode]));
    auto* gc = FindObjectOfType<Vorn_GameController>();
    ASSERT_NE(gc, nullptr);
    for (int i = 0; i < 30 && !gc->activeCar; ++i) Frame();
    ASSERT_TRUE(gc->activeCar);
    IntroCue* cue = FindObjectOfType<IntroCue>();
    ASSERT_NE(cue, nullptr);
    for (int i = 0; i < 30 && !cue->introStarted(); ++i) Frame();
    Frames(2);
    cue->Skip();
    auto* line = FindObjectOfType<RacingLine>();
    ASSERT_NE(line, nullptr);
    const auto& points = line->points;
    // The first flight on the line, and the road beyond it up to the next bend or twist.
    int airFrom = -1, airTo = -1;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        if (points[i].kind == RacingLineKind::Air) {
            if (airFrom < 0) airFrom = i;
            airTo = i;
        } else if (airFrom >= 0) {
            break;
        }
    }
    if (airFrom < 0) GTEST_SKIP() << "no jump";
    int landingEnd = airTo + 1;
    while (landingEnd + 1 < static_cast<int>(points.size()) &&
           (points[landingEnd + 1].kind == RacingLineKind::Road || points[landingEnd + 1].kind == RacingLineKind::Ramp))
        ++landingEnd;
    ASSERT_LT(airTo + 1, static_cast<int>(points.size()));

    auto* vc = gc->activeCar->GetComponent<VehicleController>();
    ASSERT_NE(vc, nullptr);
    engine.input.SetKey("up", true);
    engine.input.SetKey("left shift", true);
    double began = Now();
    int at = 0;
    float takeoffSpeed = 0;
    int touchdown = -1;
    glm::vec3 touchdownAt{0};
    bool wasDown = true;
    // The first time the wheels meet the ground again beyond the gap's start, after a flight.
    while (Now() - began < 60 && touchdown < 0 && gc->deadCount == 0) {
        Frame();
        glm::vec3 p = gc->activeCar->transform().position();
        at = line->Nearest(p, std::max(0, at - 5), 40);
        bool down = vc->isGrounded();
        if (wasDown && !down) takeoffSpeed = vc->speed();
        if (!wasDown && down && at > airFrom) {
            touchdown = at;
            touchdownAt = p;
        }
        wasDown = down;
    }
    ASSERT_GE(touchdown, 0) << "no landing; deaths " << gc->deadCount << " at "
                            << glm::to_string(gc->activeCar->transform().position());
    std::cout << "[ jump     ] " << LevelCatalogue::Folder(c.mode) << " " << c.level + 1 << ": took off at "
              << takeoffSpeed << " km/h, landed at line point " << touchdown << " of the landing " << airTo + 1 << ".."
              << landingEnd << "\n";
    EXPECT_GT(touchdown, airTo - 1) << "short of the gap";
    EXPECT_LT(touchdown, landingEnd) << "past the landing road";
    EXPECT_LT(glm::distance(touchdownAt, points[static_cast<std::size_t>(touchdown)].position),
              points[static_cast<std::size_t>(touchdown)].width * 0.5f + 1);
    // And it stays there, a bounce or two and on: no fall into the dead zone a second later.
    Advance(1 / std::max(0.05, engine.time.TimeScale()));
    EXPECT_EQ(gc->deadCount, 0);
}

std::string JumpCaseName(const ::testing::TestParamInfo<JumpCase>& info) {
    return std::string(LevelCatalogue::Folder(info.param.mode)) + "_" + std::to_string(info.param.level + 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, NitroJump, ::testing::ValuesIn(JumpLevels()), JumpCaseName);

}  // namespace
}  // namespace vorn
