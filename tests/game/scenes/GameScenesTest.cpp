// The build list: every Scenes member by name, the index layout, the first scene.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/RectTransform.h"
#include "game/core/Scenes.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/LevelCatalogue.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Checks the registered build list in three ways: by name and index against the Scenes enum and
// the level-slot constants, by loading its entries one after another, and by walking the objects
// of the consent scene. SetUp fills the list through RegisterGameScenes, and the fixture is built
// anew for each test, so no test depends on scenes that another one loaded.
class Catalogue : public test::GameFixture {
protected:
    void SetUp() override { RegisterGameScenes(engine); }
};

TEST_F(Catalogue, HoldsEverySceneMemberByItsExactName) {
    for (Scenes s : kAllScenes) {
        EXPECT_TRUE(engine.scenes.Entry(SceneName(s))) << SceneName(s);
        // The name must also lead back to the same member, so two members sharing one name would
        // fail here even though both lookups above succeed.
        EXPECT_EQ(SceneFromName(SceneName(s)), s);
    }
    EXPECT_EQ(static_cast<int>(Scenes::MyGamePlayMultiPlayer), 8);
    EXPECT_EQ(SceneName(Scenes::MyPlayerSelection), "MyPlayerSelection");
}

TEST_F(Catalogue, FrontEndAndModeScenesFirstLevelSlotsFreeThenGeneralGameplayAndConsent) {
    const char* first[] = {"MySplashScreen", "MyMainMenu",     "MyLevelSelection",     "MyPlayerSelection",
                           "MyGamePlayGT",   "MyGamePlayMega", "MyGamePlayImpossible", "MyGamePlayMultiPlayer"};
    for (int i = 0; i < 8; ++i) {
        const BuildEntry* e = engine.scenes.Entry(i);
        ASSERT_TRUE(e) << i;
        EXPECT_EQ(e->name, first[i]);
    }
    // The level slots hold the levels of the two scene-loaded modes, and nothing else.
    const int counts[] = {static_cast<int>(LevelCatalogue::Entries(0).size()),
                          static_cast<int>(LevelCatalogue::Entries(1).size())};
    // Walks both modes' slots as one range, with the slot number starting again at 0 at the Mega
    // base. If a mode had 3 levels, its slots 0 to 2 must hold an entry and slot 3 onwards must be
    // null.
    for (int i = kGTLevelSceneBase; i < kMegaLevelSceneBase + kLevelSceneSlots; ++i) {
        bool gt = i < kMegaLevelSceneBase;
        int slot = gt ? i - kGTLevelSceneBase : i - kMegaLevelSceneBase;
        EXPECT_EQ(engine.scenes.Entry(i) != nullptr, slot < counts[gt ? 0 : 1]) << "level slot " << i;
    }
    EXPECT_EQ(engine.scenes.Entry(kGeneralGameplaySceneIndex)->name, "MyGamePlay");
    EXPECT_EQ(engine.scenes.Entry(kConsentSceneIndex)->name, kConsentScene);
    EXPECT_STREQ(FirstGameScene(), kConsentScene);
}

TEST_F(Catalogue, EverySceneLoadsWithoutAnError) {
    for (const BuildEntry& e : engine.scenes.buildList()) {
        EXPECT_TRUE(engine.scenes.LoadNow(e.name)) << e.name;
        // One frame per scene lets errors from its first update reach the log, which is read once
        // after all the loads.
        Frame();
    }
    for (auto& l : engine.log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(Catalogue, UiObjectsOfTheConsentSceneCarryRectanglesAndUniqueNames) {
    engine.scenes.LoadNow(kConsentScene);
    std::set<std::string> names;
    for (GameObject* o : engine.world.AllObjects(true)) {
        // Objects that belong to no scene pass this filter, so their names must be unique too.
        if (o->scene() && o->scene()->name() != kConsentScene) continue;
        EXPECT_TRUE(names.insert(o->name).second) << "two objects named " << o->name;
    }
    for (const char* n :
         {"dialog", "consentTitle", "consentMessage", "Yes", "No", "openPrivacyPolicy", "openTermPolicy"})
        EXPECT_TRUE(names.count(n)) << n;
    for (GameObject* o : engine.world.AllObjects(true)) {
        if (o->name == "AnalyticsBridge" || o->name == "AdsRemoteConfigManager" || o->name == "MyAdsManager" ||
            o->name == "AdSafeAreaManager")
            continue;
        EXPECT_TRUE(o->GetComponent<RectTransform>()) << o->name;
    }
}

}  // namespace
}  // namespace vorn
