// A race lost at the finish offers no revive (the car is frozen in the finish sequence and could
// never cross the line again), while a death with a rewarded video ready still does.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/TrackBuilder.h"
#include "engine/vehicle/CarBuilder.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/gameplay/VehicleManager.h"
#include "game/gameplay/Vorn_GameController.h"
#include "support/GameplayAdsFixture.h"

namespace vorn {
namespace {

class RaceFinishRevive : public test::GameplayAdsFixture {
protected:
    void SetUp() override {
        GameplayAdsFixture::SetUp();
        StartAds(3000);
    }
    void Race(int timeLimit = 0) {
        GameManager::Instance().currentMode = 3;
        GameManager::Instance().selectedLevel = 0;
        Build("MyGamePlayMultiPlayer", [&] {
            TrackBuilder ground("Ground");
            ground.Ground({0, 0, 0}, {200, 200});
            gc = GameObject::Create("Vorn_GameController").AddComponent<Vorn_GameController>();
            gc->gameplay_UI.levelFailPanel = Panel("levelFailPanel");
            gc->gameplay_UI.revivePanel = Panel("revivePanel");
            gc->GameLooseDelay = 0.5f;
            Gameplay_Level_Props l;
            l.survivalChances = 0;
            l.isTimeBased = timeLimit > 0;
            l.timeInSeconds = timeLimit;
            l.failOnTimeUp = timeLimit > 0;
            gc->modeProps.push_back(ModeProps{{l}});
            Gameplay_PlayerProps car;
            CarDesign design;
            design.tag = "Player";
            car.player = ObjectTemplate("PlayerCar", [design] {
                GameObject& g = CarBuilder::Build(design);
                g.AddComponent<VehicleManager>()->vehicleType = VehicleType::Player;
                return &g;
            });
            gc->playerProps.push_back(car);
        });
        Frames(2);
    }
    Collider& Zone(const char* tag) {
        GameObject& g = GameObject::Create(tag);
        g.tag = tag;
        auto* box = g.AddComponent<BoxCollider>();
        box->isTrigger = true;
        return *box;
    }
    Vorn_GameController* gc = nullptr;
};

// One way to lose: the tag of the trigger the car enters, and whether a revive must be offered for
// it.
struct ReviveCase {
    const char* name;
    const char* zone;
    bool offered;
};

TEST_F(RaceFinishRevive, OnlyADeathIsOfferedARevive) {
    for (ReviveCase c :
         {ReviveCase{"second over the line", "Finish", false}, ReviveCase{"into a dead zone", "DeadZone", true}}) {
        SCOPED_TRACE(c.name);
        Race();
        ASSERT_TRUE(manager->IsRewardedVideoesAvailable());
        GameManager::Instance().playerRank = 1;  // an opponent finished first
        gc->activeCar->GetComponent<VehicleManager>()->OnTriggerEnter(Zone(c.zone));
        Advance(1);
        EXPECT_EQ(gc->gameplay_UI.revivePanel->activeSelf(), c.offered);
        EXPECT_EQ(gc->gameplay_UI.levelFailPanel->activeSelf(), !c.offered);
        // The result's interstitial holds the game until it closes: it plays out before the next race.
        for (int i = 0; i < 60 * 30 && ads.simulator().showing(); ++i) Frame();
        ASSERT_EQ(ads.simulator().showing(), nullptr);
    }
}

// Time-up is final: with a video ready, the failure goes straight to the result.
TEST_F(RaceFinishRevive, TimeUpOffersNoRevive) {
    Race(2);
    ASSERT_TRUE(manager->IsRewardedVideoesAvailable());
    gc->StartPlaying();
    Advance(2.1);
    ASSERT_TRUE(GameManager::Instance().showStats);
    Advance(1);
    EXPECT_FALSE(gc->gameplay_UI.revivePanel->activeSelf());
    EXPECT_TRUE(gc->gameplay_UI.levelFailPanel->activeSelf());
}

}  // namespace
}  // namespace vorn
