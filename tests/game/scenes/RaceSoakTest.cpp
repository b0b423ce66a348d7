// Races of every race level, one after another in the real race scene on the manual clock, each
// with its own seed: the seed varies each opponent's top speed and lane a little, so that the field
// meets the jumps, bends and each other differently every time. Every opponent finishes every race,
// and none is put back on the route more than twice at the same place (a place that throws a car
// off again and again is a fault of the level or of the driving).
//
// In the suite one race on every fourth race level (the laps of every level are driven by the race
// level tests); VORN_RACE_SOAK_RACES sets the races of every level (scripts/soak runs 100).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include <glm/gtx/string_cast.hpp>

#include "engine/physics/Physics.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/AICarController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/IntroCue.h"
#include "support/GameFixture.h"
#include "support/ShippedLevels.h"

namespace vorn {
namespace {

using test::LevelCase;

int SoakRaces() {
    const char* v = std::getenv("VORN_RACE_SOAK_RACES");
    int n = v ? std::atoi(v) : 1;
    return n > 0 ? n : 1;
}
bool FullSoak() { return std::getenv("VORN_RACE_SOAK_RACES") != nullptr; }

class RaceSoak : public test::GameFixture, public ::testing::WithParamInterface<LevelCase> {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        Build("Boot", [] { GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>(); });
        MakeAnalyticsReady();
    }
};

// A respawn moves a car farther in one frame than it can drive.
constexpr float kJump = 12;
constexpr double kRaceLimit = 150;  // seconds of game time for the field's lap

TEST_P(RaceSoak, EveryOpponentFinishesEveryRaceAndNoPlaceThrowsOneOffOverAndOver) {
    const LevelCase c = GetParam();
    const int races = SoakRaces();
    for (int race = 0; race < races; ++race) {
        const unsigned seed = static_cast<unsigned>(1000 * c.level + race);
        SCOPED_TRACE("race " + std::to_string(race) + " seed " + std::to_string(seed));
        GameManager& gm = GameManager::Instance();
        gm.currentMode = c.mode;
        gm.selectedLevel = c.level;
        gm.selectedPlayer = 0;
        SaveData::Instance().EventsUnlocked = 1;
        ASSERT_TRUE(engine.scenes.LoadNow("MyGamePlayMultiPlayer"));
        IntroCue* cue = FindObjectOfType<IntroCue>();
        ASSERT_NE(cue, nullptr);
        for (int i = 0; i < 30 && !cue->introStarted(); ++i) Frame();
        Frames(2);  // the intro places the opponents on its first frame
        cue->Skip();

        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> speed(-4, 4), lane(-0.6f, 0.6f);
        struct Car {
            Ref<AICarController> ai;
            glm::vec3 last{0};
            std::map<std::tuple<int, int, int>, int> respawns;  // by place, on a 4-unit grid
        };
        std::vector<Car> cars;
        for (auto* ai : FindObjectsOfType<AICarController>()) {
            ai->maximumSpeed += speed(rng);
            ai->laneOffset += lane(rng);
            cars.push_back({ai, ai->transform().position(), {}});
        }
        ASSERT_FALSE(cars.empty());
        auto running = [&] {
            int n = 0;
            for (const Car& car : cars)
                if (car.ai && car.ai->gameObject().activeSelf()) ++n;
            return n;
        };
        const double began = Now();
        while (running() > 0 && Now() - began < kRaceLimit) {
            Frame();
            for (Car& car : cars) {
                if (!car.ai || !car.ai->gameObject().activeSelf()) continue;
                glm::vec3 at = car.ai->transform().position();
                if (glm::distance(at, car.last) > kJump) {
                    auto key =
                        std::make_tuple(static_cast<int>(std::floor(at.x / 4)), static_cast<int>(std::floor(at.y / 4)),
                                        static_cast<int>(std::floor(at.z / 4)));
                    int n = ++car.respawns[key];
                    EXPECT_LE(n, 2) << car.ai->gameObject().name << " put back at " << glm::to_string(at) << " for the "
                                    << n << "th time";
                }
                car.last = at;
            }
        }
        for (const Car& car : cars) {
            ASSERT_TRUE(car.ai);
            EXPECT_FALSE(car.ai->gameObject().activeSelf())
                << car.ai->gameObject().name << " did not finish: at " << glm::to_string(car.ai->transform().position())
                << " after " << Now() - began << " s, standing on " << [&] {
                       RaycastHit hit;
                       glm::vec3 from = car.ai->transform().position() + glm::vec3(0, 0.2f, 0);
                       if (!Physics::Raycast(from, {0, -1, 0}, hit, 5)) return std::string("nothing");
                       return hit.gameObject() ? hit.gameObject()->name : std::string("?");
                   }();
        }
        if (HasFailure()) return;
    }
}

std::vector<LevelCase> SoakLevels() {
    std::vector<LevelCase> out;
    int n = 0;
    for (const LevelCase& c : test::ShippedLevels())
        if (c.mode == 3 && (FullSoak() || n++ % 4 == 0)) out.push_back(c);
    return out;
}

INSTANTIATE_TEST_SUITE_P(RaceLevels, RaceSoak, ::testing::ValuesIn(SoakLevels()), test::LevelCaseName);

}  // namespace
}  // namespace vorn
