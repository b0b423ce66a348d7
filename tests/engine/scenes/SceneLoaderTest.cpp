/*
 * Exercises scene loading as a game would use it, through SceneManager calls, and checks the
 * outcome through engine.scenes and the object searches. The fixture registers three tiny scenes
 * and starts each test in Menu. A test then asks for a load and steps frames, since a valid load
 * is built and activated only as frames run. Single loads replace what is loaded, additive ones
 * join it, and objects marked with DontDestroyOnLoad outlive both scenes they pass through.
 */
#include <gtest/gtest.h>

#include "support/SceneFixture.h"

namespace vorn {
namespace {

using test::SceneFixture;

struct Marker : Behaviour {};

class Scenes : public SceneFixture {
protected:
    // Menu and Game create one Marker each and Level1 none, so a Marker count tells how many of
    // those scenes' roots exist. The indices jump from 1 to 8 on purpose for the tests below: a
    // lookup by index can't be mistaken for a lookup by position. LoadNow needs no Frame, so
    // menuRoot is already there when a test body begins.
    void SetUp() override {
        engine.scenes.Register(0, "Menu", [] { GameObject::Create("menuRoot").AddComponent<Marker>(); });
        engine.scenes.Register(1, "Game", [] { GameObject::Create("gameRoot").AddComponent<Marker>(); });
        engine.scenes.Register(8, "Level1", [] { GameObject::Create("track"); });
        engine.scenes.LoadNow("Menu");
    }
};

TEST_F(Scenes, AsyncLoadReportsNinetyPercentWhileBuiltThenActivates) {
    auto op = SceneManager::LoadSceneAsync("Game");
    std::vector<float> progress;
    std::vector<std::string> active;
    // The bound of five keeps a load that never finishes from hanging the test; the assertion
    // after the loop then fails instead. A working load leaves after three frames, one sample per
    // frame.
    for (int i = 0; i < 5 && !op->isDone; ++i) {
        Frame();
        progress.push_back(op->progress);
        active.push_back(engine.scenes.activeSceneName());
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(progress, (std::vector<float>{0.45f, 0.9f, 1.0f}));
    // Still the old scene while at 0.9; the new one only once done.
    EXPECT_EQ(active, (std::vector<std::string>{"Menu", "Menu", "Game"}));
    EXPECT_EQ(GameObject::Find("menuRoot"), nullptr);
    EXPECT_NE(GameObject::Find("gameRoot"), nullptr);
}

TEST_F(Scenes, ObjectsOfAStagedSceneAreNotFoundBeforeActivation) {
    auto op = SceneManager::LoadSceneAsync("Game");
    Frames(2);
    ASSERT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(GameObject::Find("gameRoot"), nullptr);
    // The one Marker is menuRoot's. If the staged gameRoot leaked into the search, the count would
    // be 2.
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
}

// Cancelled loads: one built and waiting to activate goes with its objects, one not yet begun and
// one asked by name never come; their operations say so; the next load is not held up by them.
TEST_F(Scenes, CancelledLoadsNeverActivateAndHoldNothingUp) {
    auto staged = SceneManager::LoadSceneAsync("Game", LoadSceneMode::Additive);
    auto queued = SceneManager::LoadSceneAsync("Level1", LoadSceneMode::Additive);
    Frames(2);
    ASSERT_FLOAT_EQ(staged->progress, 0.9f);
    SceneManager::LoadScene("Game");
    engine.scenes.CancelLoads();
    EXPECT_TRUE(staged->isDone && staged->failed);
    EXPECT_TRUE(queued->isDone && queued->failed);
    EXPECT_FALSE(engine.scenes.busy());
    // A load needs three frames from request to activation, so four are enough for a load that
    // outlived the cancel to show up in the names below.
    Frames(4);
    EXPECT_EQ(engine.scenes.loadedSceneNames(), std::vector<std::string>{"Menu"});
    // Passing true also counts inactive objects. The default search doesn't see staged objects
    // even while they exist, so it couldn't show that they are gone.
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 1u) << "the staged scene's objects went";
    auto next = SceneManager::LoadSceneAsync("Game");
    Frames(3);
    EXPECT_TRUE(next->isDone && !next->failed);
    EXPECT_EQ(engine.scenes.activeSceneName(), "Game");
}

TEST_F(Scenes, ARoutineCanAwaitTheLoad) {
    struct Loader : Behaviour {
        bool done = false;
        std::vector<float> bar;
        Routine Load() {
            auto op = SceneManager::LoadSceneAsync("Game");
            while (!op->isDone) {
                // Progress rests at 0.9 until activation, so the bar shows that as full. The
                // samples 0, 0.45 and 0.9 become 0, 0.45 and 1.
                bar.push_back(op->progress >= 0.9f ? 1.0f : op->progress);
                co_await NextFrame();
            }
            done = true;
        }
    };
    auto& keeper = GameObject::Create("keeper");
    // Loading Game destroys the objects of Menu. Unless keeper is kept, the component running the
    // routine would go with them before it could set done.
    DontDestroyOnLoad(keeper);
    auto* l = keeper.AddComponent<Loader>();
    l->StartRoutine(l->Load(), "Load");
    Frames(4);
    EXPECT_TRUE(l->done);
    EXPECT_EQ(l->bar, (std::vector<float>{0.0f, 0.45f, 1.0f}));
}

TEST_F(Scenes, SurvivorsAreKeptAcrossLoadsAndOthersAreDestroyed) {
    auto& keep = GameObject::Create("keep");
    auto& child = GameObject::Create("keepChild", &keep.transform());
    DontDestroyOnLoad(child);  // the whole tree survives through its root
    // A Ref turns false once its object is destroyed, which a failed search by name alone would
    // not prove.
    Ref<GameObject> menuRoot(GameObject::Find("menuRoot"));
    ASSERT_TRUE(menuRoot);
    SceneManager::LoadScene("Game");
    Frame();
    EXPECT_FALSE(menuRoot);
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_NE(GameObject::Find("keepChild"), nullptr);
    // A second load shows that the mark lasts, rather than being used up by the first one.
    SceneManager::LoadScene("Menu");
    Frame();
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_EQ(engine.scenes.loadedSceneNames(), (std::vector<std::string>{"Menu"}));
}

TEST_F(Scenes, AdditiveLoadByBuildIndexKeepsTheActiveScene) {
    auto op = SceneManager::LoadSceneAsync(8, LoadSceneMode::Additive);
    Frames(3);
    ASSERT_TRUE(op->isDone);
    EXPECT_EQ(engine.scenes.activeSceneName(), "Menu");
    EXPECT_EQ(engine.scenes.loadedSceneNames(), (std::vector<std::string>{"Menu", "Level1"}));
    EXPECT_NE(GameObject::Find("track"), nullptr);
    // A single load unloads the additive scene too.
    SceneManager::LoadScene("Game");
    Frame();
    EXPECT_EQ(GameObject::Find("track"), nullptr);
}

TEST_F(Scenes, ReloadingTheActiveSceneByNameMakesFreshObjects) {
    // The old and the new root share a name, so only the Ref can tell a rebuilt object from one
    // left in place.
    Ref<GameObject> old(GameObject::Find("menuRoot"));
    SceneManager::LoadScene(SceneManager::GetActiveSceneName());
    Frame();
    EXPECT_FALSE(old);
    EXPECT_NE(GameObject::Find("menuRoot"), nullptr);
}

TEST_F(Scenes, UnknownScenesAreLoggedAndChangeNothing) {
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    // The operation comes back already finished and failed, without a frame, so a caller waiting
    // on isDone doesn't wait forever.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    EXPECT_FALSE(SceneManager::LoadScene(42));
    Frame();
    EXPECT_EQ(engine.scenes.activeSceneName(), "Menu");
    EXPECT_TRUE(LogHas("Scene 'Nowhere' couldn't be loaded because it is not in the build list"));
    EXPECT_TRUE(LogHas("Scene '#42' couldn't be loaded because it is not in the build list"));
}

TEST_F(Scenes, BuildListRefusesDuplicateIndicesAndNames) {
    EXPECT_FALSE(engine.scenes.Register(1, "Other", {}));
    EXPECT_FALSE(engine.scenes.Register(5, "Game", {}));
    // Add picks the index itself, one past the highest in use: 8 gives 9, although 2 to 7 are
    // free.
    EXPECT_TRUE(engine.scenes.Add("Next", {}));
    EXPECT_EQ(engine.scenes.Entry("Next")->buildIndex, 9);
}

TEST_F(Scenes, FindByTypeTagAndNameSeeActiveObjectsOnly) {
    auto& a = GameObject::Create("a");
    a.tag = "Finish";
    auto& b = GameObject::Create("b");
    b.tag = "Finish";
    b.AddComponent<Marker>();
    b.SetActive(false);
    // Both objects carry the tag, but b is inactive, so a is the only match. For Marker,
    // menuRoot's makes 1 and b's is added only when inactive objects are asked for, making 2.
    EXPECT_EQ(GameObject::FindWithTag("Finish"), &a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Finish").size(), 1u);
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 2u);
}

}  // namespace
}  // namespace vorn
