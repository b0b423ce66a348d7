#include "game/scenes/TestLevels.h"

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/physics/TrackBuilder.h"
#include "engine/scenes/SceneLoader.h"
#include "game/gameplay/Gameplay_Level_Props.h"
#include "game/scenes/GameScenes.h"

namespace vorn::TestLevels {

GameObject& Lay(int mode, int index) {
    TrackBuilder track("Level" + std::to_string(index + 1));
    track.At({0, 0, -10});
    track.Straight(40);
    track.Trigger({10, 4, 1}, "CheckPoint", "CheckPoint_1");
    track.Straight(10);
    track.Trigger({3, 2, 3}, "Nitro", "NitroPickup_1");
    track.Straight(10);
    track.Trigger({10, 4, 1}, "SpiralEnter");
    track.Turn(30 + 10.0f * index, mode == 2 ? 90 : 45);
    track.Trigger({10, 4, 1}, "SpiralExit");
    track.Turn(30 + 10.0f * index, mode == 2 ? -90 : -45);
    track.Ramp(15, 3);
    track.Gap(10, 3);
    track.Straight(60);
    glm::vec3 end = track.cursor();
    track.Block(end - track.forward() * 20.0f + track.right() * 3.5f + glm::vec3(0, 0.75f, 0), {2, 1.5f, 1}, track.heading(),
                "Hurdle");
    track.Trigger({10, 6, 2}, "Finish", "Finish");
    track.Straight(30);
    track.TriggerBox(kDeadZone, {600, 4, 600}, "DeadZone", "DeadZone");
    return track.root();
}

ObjectTemplate Template(int mode, int index) {
    return ObjectTemplate("TestLevel" + std::to_string(mode) + "_" + std::to_string(index), [mode, index] {
        return &Lay(mode, index);
    });
}

Gameplay_Level_Props Props(int mode, int index) {
    Gameplay_Level_Props l;
    l.winReward = 500 + 100 * index;
    l.loseReward = 25;
    l.survivalChances = index == 0 ? 2 : 0;
    l.isTimeBased = true;
    l.timeInSeconds = 90 - 30 * index + (mode == 2 ? 30 : 0);
    l.timeReward = 100;
    l.failOnTimeUp = true;
    l.levelInstruction = "Reach the finish";
    return l;
}

void Register(SceneLoader& list) {
    for (int i = 0; i < kCount; ++i) {
        list.Register(kGTLevelSceneBase + i, "GTLevel" + std::to_string(i + 1), [i] { Lay(0, i); });
        list.Register(kMegaLevelSceneBase + i, "MegaLevel" + std::to_string(i + 1), [i] { Lay(1, i); });
    }
}

}  // namespace vorn::TestLevels
