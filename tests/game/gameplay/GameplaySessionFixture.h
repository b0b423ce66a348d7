#pragma once
// The real gameplay scenes from the catalogue, opened as level selection leaves the session record,
// with helpers to wait for the intro's hand-over, press controls and put the car into a zone.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/core/AnalyticsBridge.h"
#include "game/core/GameManager.h"
#include "game/gameplay/Vorn_GameController.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayCameras.h"
#include "game/scenes/IntroCue.h"
#include "support/GameFixture.h"

namespace vorn::test {

class GameplaySessionFixture : public GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        Build("Boot", [] { GameObject::Create("AnalyticsBridge").AddComponent<AnalyticsBridge>(); });
        MakeAnalyticsReady();
    }
    // What level selection leaves in the session record, then the scene of the mode; returns once
    // the level and the car are in place.
    Vorn_GameController& Open(int mode, int level, int vehicle = 0) {
        GameManager& gm = GameManager::Instance();
        gm.currentMode = mode;
        gm.selectedLevel = level;
        gm.selectedPlayer = vehicle;
        static const char* kScene[] = {"MyGamePlayGT", "MyGamePlayMega", "MyGamePlayImpossible",
                                       "MyGamePlayMultiPlayer"};
        EXPECT_TRUE(engine.scenes.LoadNow(kScene[mode]));
        auto* gc = FindObjectOfType<Vorn_GameController>();
        EXPECT_NE(gc, nullptr);
        for (int i = 0; i < 10 && !gc->activeCar; ++i) Frame();
        return *gc;
    }
    IntroCue& Cue() {
        auto* cue = FindObjectOfType<IntroCue>();
        EXPECT_NE(cue, nullptr);
        return *cue;
    }
    // Sits through the whole intro (its cuts and the count) to the hand-over.
    void WaitForHandOver() {
        IntroCue& cue = Cue();
        for (int i = 0; i < 30 && !cue.introStarted(); ++i) Frame();
        ASSERT_TRUE(cue.introStarted());
        Advance(GameplayCameras::kGoTime + 0.1);
        ASSERT_TRUE(cue.handedOver());
    }
    void Press(const char* button) {
        GameObject* g = GameObject::Find(button);
        ASSERT_NE(g, nullptr) << button;
        g->GetComponent<Button>()->onClick.Invoke();
    }
    // Puts the player car into the zone named `zone` and lets physics notice.
    void DriveInto(Vorn_GameController& gc, const char* zone) {
        GameObject* z = GameObject::Find(zone);
        ASSERT_NE(z, nullptr) << zone;
        Rigidbody& rb = *gc.activeCarRB;
        rb.SetPosition(z->transform().position());
        rb.SetVelocity({0, 0, 0});
        Frames(3);
    }
};

}  // namespace vorn::test
