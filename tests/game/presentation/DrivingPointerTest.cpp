// The pointer is asked to hide only while the player drives with nothing over the road.
#include <gtest/gtest.h>

#include "engine/objects/GameObject.h"
#include "game/presentation/DrivingPointer.h"
#include "support/SceneFixture.h"

namespace vorn {
namespace {

// Checks DrivingPointer::Driving as a plain decision over a Gameplay_UI and two arguments, with no
// frames run. The single test starts from the one state that gives true, then changes one
// condition at a time, so each false has a single cause.
class DrivingPointerTest : public test::SceneFixture {};

TEST_F(DrivingPointerTest, OnlyWhileDrivingWithNoPanelUp) {
    Build("Probe", [] {});
    Gameplay_UI ui;
    GameObject& pause = GameObject::Create("pausePanel");
    GameObject& fail = GameObject::Create("levelFailPanel");
    ui.pausePanel = &pause;
    ui.levelFailPanel = &fail;
    pause.SetActive(false);
    fail.SetActive(false);
    EXPECT_TRUE(DrivingPointer::Driving(ui, 1, false));
    EXPECT_FALSE(DrivingPointer::Driving(ui, 0, false)) << "paused";
    EXPECT_FALSE(DrivingPointer::Driving(ui, 1, true)) << "the run is over";
    pause.SetActive(true);
    EXPECT_FALSE(DrivingPointer::Driving(ui, 1, false)) << "pause panel";
    // The pause panel goes down first; otherwise it alone would explain the next false.
    pause.SetActive(false);
    fail.SetActive(true);
    EXPECT_FALSE(DrivingPointer::Driving(ui, 1, false)) << "result panel";
}

}  // namespace
}  // namespace vorn
