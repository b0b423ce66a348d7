// Menu pops on the manual clock: the order and spacing of the pops, the first-seven sound rule,
// the loop period, the fade steps, spins, real-time sequences and restarts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/objects/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/presentation/UIAnimationsManager.h"
#include "support/SceneFixture.h"

using namespace vorn;

namespace {

class UIAnimationsManagerTest : public test::SceneFixture {
protected:
    // A panel with n items (each with an image) and two non-scaling items; `setup` sets designer
    // values before the panel's hooks run.
    UIAnimationsManager* Make(int n, const std::function<void(UIAnimationsManager&)>& setup = {}) {
        UIAnimationsManager* made = nullptr;
        Build("Menu", [&] {
            GameObject& panel = GameObject::Create("Panel");
            panel.AddComponent<Image>()->color = glm::vec4(0.2f, 0.4f, 0.6f, 1);
            GameObject& sfx = GameObject::Create("animSFX");
            auto* source = sfx.AddComponent<AudioSource>();
            source->playOnAwake = false;
            source->clip = std::make_shared<AudioClip>(AudioClip{"pop", "content/sounds/pop.wav", 0.1});
            made = panel.AddComponent<UIAnimationsManager>();
            made->animSFX = source;
            for (int i = 0; i < n; ++i) {
                GameObject& item = GameObject::Create("Item_" + std::to_string(i), &panel.transform());
                item.AddComponent<Image>();
                items.push_back(&item);
                made->scaleAbleItems.push_back(&item);
            }
            for (const char* name : {"Title", "BackBtn"}) {
                GameObject& other = GameObject::Create(name, &panel.transform());
                extras.push_back(&other);
                made->nonScaleAbleItems.push_back(&other);
            }
            if (setup) setup(*made);
        });
        return made;
    }
    std::size_t Pops() const { return engine.audio.recorder()->Count(AudioEventKind::Play, "pop"); }
    int ActiveItems() const {
        int n = 0;
        for (auto& item : items) n += item && item->activeSelf() ? 1 : 0;
        return n;
    }

    std::vector<Ref<GameObject>> items;
    std::vector<Ref<GameObject>> extras;
};

TEST_F(UIAnimationsManagerTest, ItemsPopOneEveryDelayThenTheOthersAppear) {
    // A pause a float holds exactly, so the deadlines fall on whole frames.
    Make(3, [](UIAnimationsManager& u) { u.nextScaleDelay = 0.25f; });
    // Enabling reset the items: hidden, at zero scale; the first pops at once.
    EXPECT_EQ(ActiveItems(), 1);
    EXPECT_EQ(items[1]->transform().localScale(), glm::vec3(0));
    EXPECT_FALSE(extras[0]->activeSelf());
    EXPECT_EQ(Pops(), 1u);

    Frames(14);
    EXPECT_EQ(ActiveItems(), 1);
    Frame();  // 0.25 s
    EXPECT_EQ(ActiveItems(), 2);
    Frames(15);  // 0.5 s
    EXPECT_EQ(ActiveItems(), 3);
    Frames(14);
    EXPECT_FALSE(extras[0]->activeSelf());
    EXPECT_FALSE(extras[1]->activeSelf());
    Frame();  // 0.75 s: after the last item's pause
    EXPECT_TRUE(extras[0]->activeSelf());
    EXPECT_TRUE(extras[1]->activeSelf());

    // Each pop is a one-second scale to one.
    Advance(1.0);
    for (auto& item : items) EXPECT_EQ(item->transform().localScale(), glm::vec3(1));
    EXPECT_EQ(Pops(), 3u);
}

TEST_F(UIAnimationsManagerTest, OnlyTheFirstSevenItemsPlayThePopSound) {
    struct Case {
        int items;
        std::size_t pops;
    };
    for (const Case& c : std::vector<Case>{{10, 7}, {7, 7}, {6, 6}}) {
        SCOPED_TRACE(c.items);
        items.clear();
        engine.audio.recorder()->Clear();
        Make(c.items);
        Advance(4);
        EXPECT_EQ(ActiveItems(), c.items);
        EXPECT_EQ(Pops(), c.pops);
    }
}

TEST_F(UIAnimationsManagerTest, ALoopReplaysTheSequenceEveryLoopDelay) {
    UIAnimationsManager* m = Make(4, [](UIAnimationsManager& u) { u.inLoop = true; });
    EXPECT_FLOAT_EQ(m->loopDelay, 5.3f);  // 4 × 1 + 0.3 + 0 + 1
    EXPECT_EQ(Pops(), 1u);

    // The timer reaches 5.3 s at frame 318; the replay comes a frame or two later. The checks
    // keep two frames from it, clear of rounding in the summed float timer.
    Frames(316);
    EXPECT_EQ(Pops(), 4u);
    EXPECT_EQ(ActiveItems(), 4);
    EXPECT_TRUE(extras[0]->activeSelf());
    Frames(6);  // 5.37 s: replayed, every item reset, the first popping again
    EXPECT_EQ(Pops(), 5u);
    EXPECT_EQ(ActiveItems(), 1);
    EXPECT_FALSE(extras[0]->activeSelf());

    Frames(312);  // and again one period later
    EXPECT_EQ(Pops(), 8u);
    Frames(8);
    EXPECT_EQ(Pops(), 9u);
}

TEST_F(UIAnimationsManagerTest, FadeStepsFollowAppearTime) {
    struct Case {
        float appearTime;
        int framesPerStep;  // at 60 frames a second
        int steps;
    };
    for (const Case& c : std::vector<Case>{{2, 2, 120}, {1, 1, 60}}) {
        SCOPED_TRACE(c.appearTime);
        items.clear();
        Make(1, [&](UIAnimationsManager& u) {
            u.alphaChange = true;
            u.appearTime = c.appearTime;
        });
        auto* image = items[0]->GetComponent<Image>();
        EXPECT_EQ(image->color, glm::vec4(0));
        Frames(c.framesPerStep - 1);
        EXPECT_EQ(image->color.a, 0);
        Frames(1);  // the first step, in the panel's own colour
        EXPECT_NEAR(image->color.a, 1.0f / c.steps, 1e-6);
        EXPECT_EQ(glm::vec3(image->color), glm::vec3(0.2f, 0.4f, 0.6f));
        Frames(c.framesPerStep * (c.steps - 1) - 1);  // one frame short of appearTime² seconds
        EXPECT_NEAR(image->color.a, 1.0f - 1.0f / c.steps, 1e-4);
        Frames(1);
        EXPECT_NEAR(image->color.a, 1.0f, 1e-4);
        Frames(10);
        EXPECT_LE(image->color.a, 1.0f);
    }
}

TEST_F(UIAnimationsManagerTest, SpinsTurnEachItemAboutItsAxis) {
    struct Case {
        AnimationType type;
        glm::vec3 angles;
    };
    for (const Case& c : std::vector<Case>{{AnimationType::firstAnimType, {0, 0, 0}},
                                           {AnimationType::secondAnimType, {30, 0, 0}},
                                           {AnimationType::thirdAnimType, {0, 30, 0}},
                                           {AnimationType::forthAnimType, {0, 0, 30}}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        items.clear();
        Make(1, [&](UIAnimationsManager& u) {
            u.animationType = c.type;
            u.noOfRotations = 30;
            u.scaleTime = 0.5f;
        });
        EXPECT_EQ(Tween::IsTweening(items[0].get(), TweenKind::Rotate), c.type != AnimationType::firstAnimType);
        Frames(30);
        glm::vec3 e = items[0]->transform().localEulerAngles();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(e[k], c.angles[k], 1e-3);
    }
}

TEST_F(UIAnimationsManagerTest, FromToPopsBetweenTheGivenScalesInWhite) {
    Make(1, [](UIAnimationsManager& u) {
        u.fromTo = true;
        u.scaleFrom = glm::vec3(0.5f);
        u.scaleTo = glm::vec3(2);
        u.scaleType = ScaleType::easeOutBack;
    });
    EXPECT_EQ(items[0]->GetComponent<Image>()->color, glm::vec4(1));
    EXPECT_EQ(items[0]->transform().localScale(), glm::vec3(0.5f));
    Frames(60);
    EXPECT_EQ(items[0]->transform().localScale(), glm::vec3(2));
}

TEST_F(UIAnimationsManagerTest, IgnoreTimeRunsThroughAPause) {
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        items.clear();
        Time::SetTimeScale(0);
        Make(3, [&](UIAnimationsManager& u) {
            u.ignoreTime = ignore;
            u.isInitialDelay = true;
            u.initialDelay = 0.5f;
        });
        EXPECT_EQ(ActiveItems(), 0);
        Advance(1.2);
        EXPECT_EQ(ActiveItems(), ignore ? 3 : 0);
        EXPECT_NEAR(items[0]->transform().localScale().x, ignore ? 0.7f : 0.0f, 1e-4);
        Time::SetTimeScale(1);
    }
}

TEST_F(UIAnimationsManagerTest, AnInitialDelayHoldsTheFirstPop) {
    Make(2, [](UIAnimationsManager& u) {
        u.isInitialDelay = true;
        u.initialDelay = 0.5f;
    });
    Frames(29);
    EXPECT_EQ(ActiveItems(), 0);
    Frame();
    EXPECT_EQ(ActiveItems(), 1);
}

TEST_F(UIAnimationsManagerTest, ReEnablingThePanelRestartsTheSequence) {
    UIAnimationsManager* m = Make(4);
    Advance(0.65);
    EXPECT_EQ(ActiveItems(), 3);
    m->gameObject().SetActive(false);
    Frames(5);
    m->gameObject().SetActive(true);
    EXPECT_EQ(ActiveItems(), 1);
    EXPECT_EQ(items[2]->transform().localScale(), glm::vec3(0));
    EXPECT_EQ(Pops(), 4u);
    Advance(1.5);
    EXPECT_EQ(ActiveItems(), 4);
    EXPECT_EQ(Pops(), 7u);
}

TEST_F(UIAnimationsManagerTest, AReplayMidSequenceReplacesTheRunningOne) {
    UIAnimationsManager* m = Make(4, [](UIAnimationsManager& u) { u.alphaChange = true; });
    Advance(0.35);
    EXPECT_EQ(ActiveItems(), 2);
    m->reFresh = true;
    Frame();
    EXPECT_EQ(ActiveItems(), 1);
    EXPECT_EQ(items[1]->GetComponent<Image>()->color.a, 0);
    Advance(0.25);  // the old sequence would have shown the third item by now
    EXPECT_EQ(ActiveItems(), 1);
    EXPECT_EQ(items[1]->GetComponent<Image>()->color.a, 0);  // its fade stopped with it
    Advance(1.0);
    EXPECT_EQ(ActiveItems(), 4);
    EXPECT_EQ(Pops(), 6u);  // 2 + 4, never both at once
}

TEST_F(UIAnimationsManagerTest, MissingItemsAndSoundAreSkipped) {
    UIAnimationsManager* m = Make(3, [](UIAnimationsManager& u) {
        u.scaleAbleItems.insert(u.scaleAbleItems.begin() + 1, Ref<GameObject>());
        u.nonScaleAbleItems.push_back(Ref<GameObject>());
    });
    Destroy(items[2].get());
    m->animSFX.reset();
    Advance(2);
    EXPECT_TRUE(items[0]->activeSelf());
    EXPECT_TRUE(items[1]->activeSelf());
    EXPECT_TRUE(extras[0]->activeSelf());
    EXPECT_EQ(Pops(), 1u);  // the first pop, before the sound was taken away

    // An empty list starts nothing and still hides the other items.
    UIAnimationsManager* empty = Make(0);
    EXPECT_EQ(engine.scheduler.CountOf(empty), 0u);
    EXPECT_FALSE(extras[2]->activeSelf());
}

TEST(ScaleTypeNames, EveryMemberIsAnEaseTheTweenLayerKnows) {
    for (int i = 0; i <= static_cast<int>(ScaleType::easeInElastic); ++i) {
        auto type = static_cast<ScaleType>(i);
        SCOPED_TRACE(i);
        EXPECT_NE(FindEase(EaseName(type)), nullptr);
    }
    EXPECT_EQ(EaseName(ScaleType::linear), "linear");
    EXPECT_EQ(EaseName(ScaleType::easeOutBounce), "easeOutBounce");
}

}  // namespace
