// Tutorial messages: the order, the 3 s scaled wait, ignored calls and the end of the tutorial.
#include <gtest/gtest.h>

#include <vector>

#include "engine/objects/GameObject.h"
#include "game/presentation/GameTutorial.h"
#include "support/SceneFixture.h"

using namespace vorn;

namespace {

class GameTutorialTest : public test::SceneFixture {
protected:
    GameTutorial* Make(int messages) {
        GameTutorial* made = nullptr;
        Build("MyGamePlayGT", [&] {
            GameObject& panel = GameObject::Create("MsgPanel");
            panel.SetActive(false);
            made = GameObject::Create("Tutorial").AddComponent<GameTutorial>();
            made->MsgPanel = &panel;
            for (int i = 0; i < messages; ++i) {
                GameObject& m = GameObject::Create("Instruction_" + std::to_string(i), &panel.transform());
                m.SetActive(false);
                shown.push_back(&m);
                made->Instruction.push_back(&m);
            }
            panelRef = &panel;
        });
        return made;
    }
    // Which messages are on, as a string of 0s and 1s.
    std::string Shown() const {
        std::string out;
        for (auto& m : shown) out += m->activeSelf() ? '1' : '0';
        return out;
    }

    std::vector<Ref<GameObject>> shown;
    Ref<GameObject> panelRef;
};

TEST_F(GameTutorialTest, MessagesFollowThePlayersActionsThreeSecondsApart) {
    GameTutorial* t = Make(3);
    Frame();
    EXPECT_TRUE(panelRef->activeSelf());
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(t->x, 1);
    EXPECT_TRUE(t->nextMsg);

    t->ShowInstruction(2);  // not the message waiting
    EXPECT_EQ(Shown(), "100");
    EXPECT_EQ(t->x, 1);

    Time::SetTimeScale(0);  // the tutorial may have paused the game; acting resumes it
    t->ShowInstruction(1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(panelRef->activeSelf());
    EXPECT_EQ(Shown(), "000");
    EXPECT_EQ(t->x, 2);
    EXPECT_FALSE(t->nextMsg);
    t->ShowInstruction(2);  // nothing is waiting yet
    EXPECT_EQ(t->x, 2);

    Frames(179);
    EXPECT_EQ(Shown(), "000");
    Frame();  // 3 s later
    EXPECT_TRUE(panelRef->activeSelf());
    EXPECT_EQ(Shown(), "010");
    EXPECT_TRUE(t->nextMsg);

    t->ShowInstruction(2);
    Advance(3);
    EXPECT_EQ(Shown(), "001");
    t->ShowInstruction(3);  // the last one: the panel goes for good
    EXPECT_FALSE(panelRef->activeSelf());
    Advance(10);
    EXPECT_FALSE(panelRef->activeSelf());
    EXPECT_EQ(Shown(), "000");
    EXPECT_FALSE(t->nextMsg);
    EXPECT_EQ(t->x, 4);
}

TEST_F(GameTutorialTest, TheWaitIsScaledTime) {
    GameTutorial* t = Make(2);
    Frame();
    t->ShowInstruction(1);
    Time::SetTimeScale(0.5);
    Advance(5.9);
    EXPECT_EQ(Shown(), "00");
    Advance(0.2);
    EXPECT_EQ(Shown(), "01");
}

TEST_F(GameTutorialTest, NoMessagesIsLoggedAndShowsNothing) {
    GameTutorial* t = Make(0);
    Frame();
    EXPECT_TRUE(LogHas("GameTutorial: no tutorial messages to show"));
    EXPECT_FALSE(panelRef->activeSelf());
    t->ShowInstruction(1);
    EXPECT_FALSE(t->nextMsg);
}

TEST_F(GameTutorialTest, MissingPanelAndMessagesAreSkipped) {
    GameTutorial* t = Make(2);
    Destroy(panelRef.get());  // takes its messages along
    Frame();
    Frame();
    EXPECT_FALSE(t->MsgPanel);
    t->ShowInstruction(1);
    Advance(3.1);
    EXPECT_TRUE(t->nextMsg);
    EXPECT_EQ(t->x, 2);
}

}  // namespace
