#include "game/scenes/TutorialObjects.h"

#include "engine/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/ReplayFile.h"
#include "game/gameplay/ReplayRecorder.h"
#include "game/presentation/ControlHint.h"
#include "game/scenes/SceneUi.h"

namespace vorn {

void TutorialSteps::Update() {
    // Only in normal time: a paused game is not the player acting, and completing a message sets
    // the time scale to 1, which must not end a slow-motion stretch.
    if (!tutorial || !tutorial->nextMsg || Time::timeScale() != 1) return;
    if (intro && !intro->handedOver()) return;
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

void TutorialSteps::LateUpdate() {
    if (!fade) return;
    bool other = intro && !intro->handedOver();
    for (const Ref<GameObject>& m : giveWayTo) {
        if (!m || !m->activeInHierarchy()) continue;
        // A caption or a count is up while it has something to say.
        const Text* t = m->GetComponent<Text>();
        if (!t || !t->text.empty()) other = true;
    }
    fade->alpha = other ? 0.0f : 1.0f;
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
    // Just under the split time that shows below the progress bar at each checkpoint, above the
    // road in the distance, clear of the HUD's corners; low enough only to keep clear of the
    // on-screen controls, which climb the sides at a large UI scale. Kept at its distance from the
    // top, where the split is, so a large UI scale does not bring the progress bar down under it.
    GameObject& panel = Anchor(Panel("MsgPanel", canvas, {640, 48}, {0, -214}), {0.5f, 1});
    panel.GetComponent<Image>()->raycastTarget = false;
    panel.SetActive(false);
    tutorial->MsgPanel = &panel;
    // The controls as the player bound them (ControlHint writes them in).
    const char* lines[] = {"Hold {throttle} to drive", "{left} and {right} steer", "{nitro} burns nitro: try it"};
    for (int i = 0; i < 3; ++i) {
        Text* t = Title("tutorialMessage_" + std::to_string(i + 1), &panel.transform(), lines[i], 24, {620, 44}, {0, 0},
                        glm::vec4(1));
        t->raycastTarget = false;
        t->gameObject().AddComponent<ControlHint>()->pattern = lines[i];
        t->gameObject().SetActive(false);
        tutorial->Instruction.emplace_back(&t->gameObject());
    }
    auto* steps = holder.AddComponent<TutorialSteps>();
    steps->tutorial = tutorial;
    steps->fade = panel.AddComponent<CanvasGroup>();
    // Once: a retry or a later visit to the level does not teach again. A replay's lesson is not
    // the player's.
    if (!ReplayRecorder::playing) {
        PlayerPrefs::SetInt(kShownKey, 1);
        PlayerPrefs::Save();
    }
    return *tutorial;
}

void GiveWay(GameTutorial& tutorial, const std::vector<GameObject*>& messages) {
    auto* steps = tutorial.GetComponent<TutorialSteps>();
    if (!steps) return;
    for (GameObject* m : messages)
        if (m) steps->giveWayTo.emplace_back(m);
}

void AfterHandOver(GameTutorial& tutorial, IntroCue* intro) {
    if (auto* steps = tutorial.GetComponent<TutorialSteps>()) steps->intro = intro;
}

}  // namespace TutorialObjects
}  // namespace vorn
