#include "game/scenes/StuntObjects.h"

#include "engine/objects/GameObject.h"
#include "game/scenes/SceneSounds.h"
#include "game/scenes/SceneUi.h"

namespace vorn::StuntObjects {

StuntBoard& Board(Transform* canvas, Transform* sounds) {
    using namespace SceneUi;
    GameObject& go = GameObject::Create("StuntBoard");
    // The rules are read before the board wakes: it makes its scorer from them.
    go.SetActive(false);
    auto* board = go.AddComponent<StuntBoard>();
    board->rules = StuntRules::FromContentFile();

    // The running score, under the level badge.
    Anchor(Icon("stuntScoreBack", canvas, "pill", {0.02f, 0.04f, 0.1f, 0.55f}, {230, 44}, {135, -100}), {0, 1});
    Anchor(Icon("stuntScoreIcon", canvas, "star", kGold, {30, 30}, {42, -100}), {0, 1});
    board->stuntScore =
        Anchor(Title("stuntScore", canvas, "STUNTS 0", 24, {190, 40}, {150, -100}, glm::vec4(1)), {0, 1});

    // The pop-up, high in the middle where the road ahead is sky: below the progress bar, the
    // split time and the caption that a checkpoint after a landing shows, above the car. Kept at
    // its distance from the top as they are, so none of them comes over another.
    GameObject& popup = Anchor(SceneUi::Rect("stuntPopup", canvas, {900, 88}, {0, -302}), {0.5f, 1});
    board->stuntPopup = &popup;
    board->stuntName = Title("stuntName", &popup.transform(), "", 38, {900, 48}, {0, 20}, kGold);
    board->stuntPoints = Title("stuntPoints", &popup.transform(), "", 30, {900, 40}, {0, -24}, glm::vec4(1));

    if (sounds) {
        board->stuntSFX = SceneSounds::Effect("stuntSFX", sounds, "stunt");
        board->stuntLostSFX = SceneSounds::Effect("stuntLostSFX", sounds, "crash");
    }
    go.SetActive(true);
    return *board;
}

}  // namespace vorn::StuntObjects
