// The consent screen: first start, "Yes", "No", the returning player's 2.5 s, and the links.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/Vorn_ConsentScript.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Loads the consent scene before each test, presses its buttons by object name and follows the
// result frame by frame. The frame counts rest on 60 frames to the second. The stored key
// IsFirsttime selects the path: without it the dialog opens and waits for an answer, and with it
// set to 1 the screen moves on by itself. Stored keys outlive a scene load, so loading the scene
// again plays the part of the next start.
class Consent : public test::GameFixture {
protected:
    void SetUp() override {
        RegisterGameScenes(engine);
        engine.scenes.LoadNow(kConsentScene);
        script = engine.world.FindObjectOfType<Vorn_ConsentScript>();
        ASSERT_TRUE(script);
    }
    // A dialog that cannot be found and one hidden by an inactive parent both count as not shown.
    bool DialogShown() const {
        GameObject* d = GameObject::Find("dialog");
        return d && d->activeInHierarchy();
    }
    // A failed assertion here leaves only this helper; the calling test carries on and is still
    // marked as failed.
    void Click(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        ASSERT_TRUE(o) << name;
        ASSERT_TRUE(o->GetComponent<Button>()->Click()) << name;
    }
    std::string Scene() const { return engine.scenes.activeSceneName(); }
    Vorn_ConsentScript* script = nullptr;
};

TEST_F(Consent, FirstStartShowsTheDialogAfterHalfASecond) {
    Frame();  // first frame: the wait begins
    // Half a second is 30 frames after the one that starts the wait: 29 must not open the dialog,
    // and the next one must.
    Frames(29);
    EXPECT_FALSE(DialogShown());
    Frame();
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(script->dialog.get(), GameObject::Find("dialog"));
    for (const char* b : {"Yes", "No", "openPrivacyPolicy", "openTermPolicy"}) {
        GameObject* o = GameObject::Find(b);
        ASSERT_TRUE(o) << b;
        EXPECT_TRUE(o->GetComponent<RectTransform>()) << b;
    }
    Advance(10);
    EXPECT_EQ(Scene(), kConsentScene) << "the screen waits for an answer";
}

TEST_F(Consent, YesStoresConsentAndOpensTheSplashAtOnce) {
    Advance(0.6);
    Click("Yes");
    EXPECT_EQ(PlayerPrefs::GetInt("IsFirsttime"), 1);
    EXPECT_FALSE(DialogShown());
    // The scene change takes effect on the frame after the click, not inside it.
    Frame();
    EXPECT_EQ(Scene(), "MySplashScreen");
}

TEST_F(Consent, NoClosesAfterTwoSecondsStoresNothingAndAsksAgainNextTime) {
    Advance(0.6);
    Click("No");
    Click("No");  // a second press does not start a second wait
    // Two seconds are 120 frames. After 119 nothing has changed, the next completes the wait, and
    // one more brings in the splash scene.
    Frames(119);
    EXPECT_TRUE(DialogShown());
    EXPECT_EQ(Scene(), kConsentScene);
    Frame();  // 2 s
    EXPECT_FALSE(engine.prefs.HasKey("IsFirsttime"));
    Frame();
    EXPECT_EQ(Scene(), "MySplashScreen");

    engine.scenes.LoadNow(kConsentScene);  // the next start
    Advance(0.6);
    EXPECT_TRUE(DialogShown());
}

TEST_F(Consent, AReturningPlayerPassesOnAfterTwoAndAHalfSecondsWithoutTheDialog) {
    PlayerPrefs::SetInt("IsFirsttime", 1);
    // The set-up loaded the scene before the key existed, so it is loaded again to let the script
    // start with the stored answer.
    engine.scenes.LoadNow(kConsentScene);
    Frame();  // first frame of the fresh consent scene
    // 2.5 seconds are 150 frames. With the first frame this makes 149, still on the consent scene;
    // two more complete the wait and the scene change.
    Frames(148);
    EXPECT_EQ(Scene(), kConsentScene);
    EXPECT_FALSE(DialogShown());
    Frame();  // 2.5 s after the first frame
    Frame();
    EXPECT_EQ(Scene(), "MySplashScreen");
}

TEST_F(Consent, TheLinksOpenThroughTheUrlOpener) {
    Advance(0.6);
    Click("openPrivacyPolicy");
    Click("openTermPolicy");
    // Exactly two links, in the order of the clicks; the screen itself must stay where it is.
    ASSERT_EQ(engine.device.openedURLs().size(), 2u);
    EXPECT_EQ(engine.device.openedURLs()[0], script->PrivacyPolicyLink);
    EXPECT_EQ(engine.device.openedURLs()[1], script->TermConditionsLink);
    EXPECT_TRUE(script->PrivacyPolicyLink.starts_with("https://"));
    EXPECT_EQ(Scene(), kConsentScene);
}

TEST_F(Consent, OpensTheSplashSceneOfTheCatalogue) { EXPECT_EQ(script->SplashScreen, "MySplashScreen"); }

}  // namespace
}  // namespace vorn
