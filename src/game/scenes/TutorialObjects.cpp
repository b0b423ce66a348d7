#include "game/scenes/TutorialObjects.h"

#include "engine/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Time.h"
#include "game/core/ReplayFile.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/presentation/ControlHint.h"
#include "game/scenes/SceneUi.h"

namespace vorn {

void TutorialSteps::Update() {
    // Only in normal time: a paused game is not the player acting, and completing a message sets
    // the time scale to 1, which must not end a slow-motion stretch.
    if (!tutorial || !tutorial->nextMsg || Time::timeScale() != 1) return;
    const Input& in = Engine::Current().input;
    bool done = false;
    switch (tutorial->x) {
        case 1: done = in.ActionHeld("throttle"); break;
        case 2: done = in.ActionHeld("left") || in.ActionHeld("right"); break;
        case 3: done = in.ActionHeld("nitro"); break;
        default: break;
    }
    if (done) tutorial->ShowInstruction(tutorial->x);
}

namespace TutorialObjects {

bool ShouldShow(int mode, int level) {
    if (mode != 0 || level != 0) return false;
    // A replay shows the lesson where its run had it, whatever the player (or a fresh folder) has seen.
    if (const ReplayRun* run = ReplayRecorder::playing) return run->lesson;
    return PlayerPrefs::GetInt(kShownKey, 0) == 0;
}

GameTutorial& Create(Transform* canvas) {
    using namespace SceneUi;
    GameObject& holder = SceneUi::Rect("GameTutorial", canvas, {10, 10}, {0, 0});
    auto* tutorial = holder.AddComponent<GameTutorial>();
    // Above the middle of the road, clear of the HUD's corners, the on-screen controls and the
    // split time that shows under the progress bar at each checkpoint.
    // Kept at its distance from the top, where the split is, so a large UI scale does not bring the
    // progress bar down under it.
    GameObject& panel = Anchor(Panel("MsgPanel", canvas, {640, 72}, {0, -240}), {0.5f, 1});
    panel.GetComponent<Image>()->raycastTarget = false;
    panel.SetActive(false);
    tutorial->MsgPanel = &panel;
    // The controls as the player bound them (ControlHint writes them in).
    const char* lines[] = {"Hold {throttle} to drive", "{left} and {right} steer", "{nitro} burns nitro: try it"};
    for (int i = 0; i < 3; ++i) {
        Text* t = Title("tutorialMessage_" + std::to_string(i + 1), &panel.transform(), lines[i], 26, {620, 60}, {0, 0},
                        glm::vec4(1));
        t->raycastTarget = false;
        t->gameObject().AddComponent<ControlHint>()->pattern = lines[i];
        t->gameObject().SetActive(false);
        tutorial->Instruction.emplace_back(&t->gameObject());
    }
    holder.AddComponent<TutorialSteps>()->tutorial = tutorial;
    // Once: a retry or a later visit to the level does not teach again. A replay's lesson is not
    // the player's.
    if (!ReplayRecorder::playing) {
        PlayerPrefs::SetInt(kShownKey, 1);
        PlayerPrefs::Save();
    }
    return *tutorial;
}

}  // namespace TutorialObjects
}  // namespace vorn
