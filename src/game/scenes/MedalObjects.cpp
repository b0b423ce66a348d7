#include "game/scenes/MedalObjects.h"

#include "engine/objects/GameObject.h"
#include "game/scenes/LevelMedals.h"
#include "game/scenes/SceneUi.h"

namespace vorn::MedalObjects {

std::array<std::shared_ptr<Sprite>, 5> Sprites() {
    std::array<std::shared_ptr<Sprite>, 5> out;
    for (Medal m : {Medal::Bronze, Medal::Silver, Medal::Gold, Medal::Author})
        out[static_cast<std::size_t>(m)] = SceneUi::Shape(Medals::Shape(m));
    return out;
}

MedalBoard& Board(int mode, int level) {
    auto* board = GameObject::Create("MedalBoard").AddComponent<MedalBoard>();
    board->times = LevelMedals::For(mode, level);
    board->medalSprites = Sprites();
    return *board;
}

void ResultRow(Transform* content, const std::string& name, Ref<Text>& line, Ref<Image>& badge) {
    using namespace SceneUi;
    if (!content) return;
    // Above the trophy, right of WATCH REPLAY and clear of the rows under the title; the badge
    // stands beside the trophy.
    line = Label(name, content, "", 18, {440, 32}, {115, 262});
    line->color = glm::vec4(1);
    badge = Icon(name + "Icon", content, "circle", glm::vec4(1), {58, 58}, {-100, 200});
    badge->gameObject().SetActive(false);
}

}  // namespace vorn::MedalObjects
