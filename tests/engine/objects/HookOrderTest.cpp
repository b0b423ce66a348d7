/*
 * These tests pin down when and in what order the engine calls the hooks of a Behaviour: on
 * creation, in scene builds and templates, on activation, enabling, destruction, scene change and
 * after an exception. Recorders write "object:Hook" strings into one list held by the fixture, so
 * the order between objects can be compared as well as the order within one. A test sets up
 * objects, clears the list where earlier hooks would get in the way, runs frames of a chosen
 * length and compares what is left. Frame length matters: 0.02 seconds brings one FixedUpdate,
 * while a first frame of 0.01 brings none.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/SceneFixture.h"

namespace vorn {
namespace {

using test::SceneFixture;

// Records every hook as "object:Hook".
struct Recorder : Behaviour {
    // While this is null, hooks still run but leave no trace, which is why some expected lists
    // below lack Awake and OnEnable.
    std::vector<std::string>* out = nullptr;
    void Note(const char* hook) {
        if (out) out->push_back(gameObject().name + ":" + hook);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// A recorder that is told where to write before its Awake: works only if hooks wait for the build.
Recorder* AddRecorder(GameObject& o, std::vector<std::string>& out) {
    auto* r = o.AddComponent<Recorder>();
    // On an active object outside a build, Awake and OnEnable have already run inside AddComponent
    // and are lost. Inside a build, or on an inactive object, they are still to come and will be
    // recorded.
    r->out = &out;
    return r;
}

using Hooks = std::vector<std::string>;

class HookOrder : public SceneFixture {
protected:
    // Shared by all recorders of a test, so entries of different objects stand in the order they
    // really happened.
    Hooks hooks;
};

TEST_F(HookOrder, FreshObjectGetsAwakeEnableAtOnceThenStartBeforeFirstUpdate) {
    Recorder* r = nullptr;
    {
        auto& o = GameObject::Create("a");
        r = o.AddComponent<Recorder>();
    }
    // Awake/OnEnable ran inside AddComponent, before the recorder could be pointed anywhere.
    r->out = &hooks;
    EXPECT_TRUE(r->awakened());
    Frame(0.02);
    // FixedUpdate comes after Start and before Update, and the 0.02 second frame is just long
    // enough for one.
    EXPECT_EQ(hooks, (Hooks{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(HookOrder, SceneBuildDefersHooksUntilTheTreeIsComplete) {
    Build("Level", [&] {
        auto& parent = GameObject::Create("parent");
        AddRecorder(parent, hooks);
        auto& child = GameObject::Create("child", &parent.transform());
        AddRecorder(child, hooks);
        auto& off = GameObject::Create("off");
        AddRecorder(off, hooks);
        // Switched off after its recorder was added, yet still before any hook ran: "off"
        // therefore gets no Awake, and no OnDisable either, and is missing from the list below.
        off.SetActive(false);
        // Nothing ran while the builder was still setting designer values.
        EXPECT_TRUE(hooks.empty());
    });
    // An object gets Awake and OnEnable together before its child gets either; it is not all
    // Awakes first.
    EXPECT_EQ(hooks, (Hooks{"parent:Awake", "parent:OnEnable", "child:Awake", "child:OnEnable"}));
    hooks.clear();
    Frame(0.01);  // no physics step owed yet
    // Within a frame the order is by phase instead: both Starts, then both Updates, then both
    // LateUpdates, with the parent ahead of the child in each.
    EXPECT_EQ(hooks,
              (Hooks{"parent:Start", "child:Start", "parent:Update", "child:Update", "parent:LateUpdate",
                     "child:LateUpdate"}));
}

TEST_F(HookOrder, InstantiatedTemplateAwakensAfterItsBuilderAndStartsNextFrame) {
    // An empty scene gives the instance somewhere to belong; its name is checked below.
    Build("Level", [] {});
    ObjectTemplate tpl("Car", [&] {
        auto& body = GameObject::Create("body");
        AddRecorder(body, hooks);
        auto& wheel = GameObject::Create("wheel", &body.transform());
        AddRecorder(wheel, hooks);
        EXPECT_TRUE(hooks.empty());
        return &body;
    });
    GameObject* car = Instantiate(tpl, {1, 2, 3}, Transform::FromEuler({0, 90, 0}));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->transform().position(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(car->scene()->name(), "Level");
    // The hooks have run by the time Instantiate returns, without a frame in between; only Start
    // waits for one.
    EXPECT_EQ(hooks, (Hooks{"body:Awake", "body:OnEnable", "wheel:Awake", "wheel:OnEnable"}));
    hooks.clear();
    Frame(0.01);
    EXPECT_EQ(hooks.front(), "body:Start");
}

TEST_F(HookOrder, SceneLoadUnloadsOldObjectsThenAwakensNewOnes) {
    engine.scenes.Register(0, "A", [&] { AddRecorder(GameObject::Create("a"), hooks); });
    engine.scenes.Register(1, "B", [&] { AddRecorder(GameObject::Create("b"), hooks); });
    engine.scenes.LoadNow("A");
    // Uses up the Start of "a", so the list after the clear begins with Update. The two frames add
    // up to 0.01 seconds, too little for a physics step, so no FixedUpdate shows up either.
    Frame(0.005);
    hooks.clear();
    SceneManager::LoadScene("B");
    EXPECT_TRUE(hooks.empty());  // takes effect at the end of the frame
    Frame(0.005);
    // The old scene still gets its full frame before it is torn down, and "b" is awakened in that
    // same frame but has no Start or Update yet.
    EXPECT_EQ(hooks, (Hooks{"a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy", "b:Awake", "b:OnEnable"}));
    EXPECT_EQ(engine.scenes.activeSceneName(), "B");
}

TEST_F(HookOrder, InactiveObjectWaitsForItsFirstActivation) {
    auto& o = GameObject::Create("late");
    // This must come before the recorder is added: on an active object Awake would run at once,
    // unheard.
    o.SetActive(false);
    auto* r = AddRecorder(o, hooks);
    EXPECT_FALSE(r->awakened());
    Frames(2);
    EXPECT_TRUE(hooks.empty());
    o.SetActive(true);
    // Both ran inside SetActive itself; no frame has passed since.
    EXPECT_EQ(hooks, (Hooks{"late:Awake", "late:OnEnable"}));
}

TEST_F(HookOrder, DisabledBehaviourGetsNoFrameHooks) {
    auto& o = GameObject::Create("d");
    auto* r = AddRecorder(o, hooks);
    // Awake and OnEnable are already over, unheard, so OnDisable is the first entry. Start has not
    // run yet and stays owed.
    r->SetEnabled(false);
    Frames(3, 0.02);
    EXPECT_EQ(hooks, (Hooks{"d:OnDisable"}));
    hooks.clear();
    r->SetEnabled(true);
    Frame(0.02);
    // The owed Start comes in the first frame after enabling, while Awake is not repeated.
    EXPECT_EQ(hooks, (Hooks{"d:OnEnable", "d:Start", "d:FixedUpdate", "d:Update", "d:LateUpdate"}));
}

// Behaviours left waiting to start are looked at again only when something could have made them
// ready: each way of becoming ready must still bring Start, however long the wait went quiet.
TEST_F(HookOrder, AWaitingBehaviourStartsAfterEveryWayOfBecomingReady) {
    struct Case {
        const char* what;
        // Leaves its recorder awaiting Start because of an inactive object, an inactive parent or
        // its own disabled state.
        std::function<Recorder*()> wait;  // a recorder that cannot start yet
        std::function<void(Recorder&)> ready;
    } cases[] = {
        {"its object activated",
         [&] {
             auto& o = GameObject::Create("w");
             o.SetActive(false);
             return AddRecorder(o, hooks);
         },
         [](Recorder& r) { r.gameObject().SetActive(true); }},
        {"its parent activated",
         [&] {
             auto& p = GameObject::Create("p");
             p.SetActive(false);
             return AddRecorder(GameObject::Create("w", &p.transform()), hooks);
         },
         [](Recorder& r) { r.transform().parent()->gameObject().SetActive(true); }},
        {"moved out from under an inactive parent",
         [&] {
             auto& p = GameObject::Create("p");
             p.SetActive(false);
             return AddRecorder(GameObject::Create("w", &p.transform()), hooks);
         },
         [](Recorder& r) { r.transform().SetParent(nullptr); }},
        {"enabled",
         [&] {
             auto* r = AddRecorder(GameObject::Create("w"), hooks);
             r->SetEnabled(false);
             return r;
         },
         [](Recorder& r) { r.SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        Recorder* r = c.wait();
        // Several frames pass so that the wait has gone quiet before the recorder is made ready.
        Frames(3);
        hooks.clear();
        c.ready(*r);
        Frame();
        // A second frame would expose a Start that was repeated, which the count of one below
        // rules out.
        Frame();
        auto start = std::find(hooks.begin(), hooks.end(), "w:Start");
        ASSERT_NE(start, hooks.end()) << c.what;
        EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "w:Start"), 1) << c.what;
        EXPECT_LT(start - hooks.begin(), std::find(hooks.begin(), hooks.end(), "w:Update") - hooks.begin()) << c.what;
        Destroy(&r->gameObject());
        // The recorder can still be used here because Destroy only takes effect at the end of the
        // frame.
        if (Transform* p = r->transform().parent()) Destroy(&p->gameObject());
        // Carries out the destruction, so the next case starts without this "w".
        Frame();
    }
}

// A behaviour added by another's Update, once the start pass has nothing left, starts next frame.
TEST_F(HookOrder, ABehaviourAddedDuringAQuietFrameStartsTheNextFrame) {
    struct Adder : Behaviour {
        Hooks* out = nullptr;
        bool added = false;
        void Update() override {
            if (added) return;
            added = true;
            AddRecorder(GameObject::Create("new"), *out);
        }
    };
    auto& o = GameObject::Create("adder");
    Frames(3);
    // The list is handed over after AddComponent, which is early enough because the adder's first
    // Update waits for the next frame.
    o.AddComponent<Adder>()->out = &hooks;
    Frame();  // the adder starts, and adds the recorder in its Update (too late to hear Awake)
    // Also shows that the new recorder got no Update or LateUpdate in the frame it was added.
    EXPECT_TRUE(hooks.empty());
    Frame();
    ASSERT_FALSE(hooks.empty());
    EXPECT_EQ(hooks.front(), "new:Start");
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "new:Update"), 1);
}

TEST_F(HookOrder, DeactivatingAParentDisablesTheSubtreeOnce) {
    auto& p = GameObject::Create("p");
    auto& c = GameObject::Create("c", &p.transform());
    AddRecorder(c, hooks);
    c.SetActive(false);
    p.SetActive(false);
    p.SetActive(true);
    // The one entry comes from switching the child off itself. Turning the parent off and on again
    // adds nothing, as the child's own inactive state keeps it off throughout.
    EXPECT_EQ(hooks, (Hooks{"c:OnDisable"}));
    EXPECT_FALSE(c.activeInHierarchy());
    c.SetActive(true);
    EXPECT_EQ(hooks, (Hooks{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(HookOrder, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& p = GameObject::Create("p");
    auto& c = GameObject::Create("c", &p.transform());
    AddRecorder(p, hooks);
    AddRecorder(c, hooks);
    // These turn false once their objects are gone, which allows checking for destruction without
    // touching a dead object.
    Ref<GameObject> ref(&p), childRef(&c);
    Frame();
    hooks.clear();

    struct Killer : Behaviour {
        Ref<GameObject> target;
        bool stillThere = false;
        void Update() override {
            if (!target) return;
            Destroy(target.get());
            // Taken right after Destroy, in the same Update: the reference still holds while a
            // search by name already misses the object.
            stillThere = static_cast<bool>(target) && GameObject::Find("p") == nullptr;
        }
    };
    auto* k = GameObject::Create("k").AddComponent<Killer>();
    k->target = &p;
    Frame();
    // Within the frame the object was still there, though no longer found.
    EXPECT_TRUE(k->stillThere);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GameObject::Find("p"), nullptr);
    // Both were told, and the child went with its parent.
    EXPECT_NE(std::find(hooks.begin(), hooks.end(), "c:OnDestroy"), hooks.end());
    EXPECT_NE(std::find(hooks.begin(), hooks.end(), "p:OnDestroy"), hooks.end());
}

TEST_F(HookOrder, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created ahead of the recorder, so a frame that broke off at the throw would leave "after"
    // without its Update.
    GameObject::Create("t").AddComponent<Thrower>();
    auto* r = AddRecorder(GameObject::Create("after"), hooks);
    (void)r;
    Frame(0.01);
    EXPECT_TRUE(LogHas("Update of t failed: boom"));
    EXPECT_NE(std::find(hooks.begin(), hooks.end(), "after:Update"), hooks.end());
}

}  // namespace
}  // namespace vorn
