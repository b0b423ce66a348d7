// The cross-promotion the game ships: every developer file lists its games with icons, and the main
// menu's panel shows the first one and opens its store page by clicks on the named controls.
#include <gtest/gtest.h>

#include "engine/scenes/SceneLoader.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/scenes/GameScenes.h"
#include "game/screens/Vorn_CrossPromotion.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Checks the shipped promotion data twice: straight through the component, then through the real
// main menu. The first test points one panel at each listed developer in turn and reads the static
// PromoGames list after GetGames; the second lets the scene's own panel run and clicks its
// controls. The list and the Initialized flag are static and outlive a scene, so they are reset
// both before and after each test.
class CrossPromotionContent : public test::GameFixture {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override {
        // The scene goes first, so no live panel is left using the list when it is cleared.
        GameFixture::TearDown();
        Reset();
    }
    static void Reset() {
        Vorn_CrossPromotion::Initialized = false;
        Vorn_CrossPromotion::PromoGames.clear();
    }
};

TEST_F(CrossPromotionContent, EveryDeveloperHasItsGamesAndIcons) {
    Vorn_CrossPromotion* promo = nullptr;
    Build("Probe", [&] { promo = GameObject::Create("Vorn_CrossPromotion").AddComponent<Vorn_CrossPromotion>(); });
    for (Developers d :
         {Developers::Quorvin, Developers::Heldane, Developers::Palustro, Developers::Mirebeck, Developers::Tolvance}) {
        SCOPED_TRACE(std::string(DevelopersName(d)));
        // Clearing the log per developer ties the check at the end of the pass to this developer
        // alone.
        engine.log.Clear();
        promo->Developr = d;
        promo->GetGames();
        // Exactly three on each pass also shows that GetGames replaces the previous developer's
        // games instead of adding to them.
        ASSERT_EQ(Vorn_CrossPromotion::PromoGames.size(), 3u);
        for (const Games& g : Vorn_CrossPromotion::PromoGames) {
            EXPECT_FALSE(g.Name.empty());
            ASSERT_TRUE(g.Icon) << g.BundleID;
            EXPECT_EQ(g.Icon->width, 64);
            EXPECT_EQ(g.Icon->height, 64);
        }
        for (const std::string& line : LogLines()) EXPECT_EQ(line.find("Cross promotion"), std::string::npos) << line;
    }
}

TEST_F(CrossPromotionContent, TheMainMenuPanelShowsAGameAndOpensItsPage) {
    RegisterGameScenes(engine);
    GameManager::Instance().Initialized = true;
    SceneManager::LoadScene("MyMainMenu");
    Frames(2);
    // Read after two frames, so one more second from here also covers the panel's own one-second
    // delay before its first game.
    double t0 = Time::time();
    GameObject* panel = GameObject::Find("PromotionPanel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->activeInHierarchy());
    GameObject* name = GameObject::Find("Name_banner");
    ASSERT_TRUE(name);
    while (Time::time() < t0 + 1) Frame();
    EXPECT_EQ(name->GetComponent<Text>()->text, "Canyon Bus Climb");
    ASSERT_TRUE(GameObject::Find("OpenPromoGame")->GetComponent<Button>()->Click());
    ASSERT_TRUE(GameObject::Find("OpenLink")->GetComponent<Button>()->Click());
    // Order matters: the game's page comes from the first click and the developer's page from the
    // second.
    std::vector<std::string> want = {"https://store.vorn.example/apps/details?id=com.quorvin.canyonbus",
                                     "https://store.vorn.example/developer?id=Quorvin"};
    EXPECT_EQ(engine.device.openedURLs(), want);
}

}  // namespace
}  // namespace vorn
