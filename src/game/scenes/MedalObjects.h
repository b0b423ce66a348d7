#pragma once
// The medal objects of a gameplay scene: the MedalBoard with the level's times from the mode's
// medal file, and the medal line and badge of each result panel. And the badge sprites, one per
// medal, for every screen that shows medals.
#include <array>
#include <memory>
#include <string>

#include "engine/objects/Transform.h"
#include "engine/ui/Sprite.h"
#include "game/gameplay/MedalBoard.h"

namespace vorn::MedalObjects {

// By Medal: none (empty), then the shapes of bronze .. author (Medals::Shape).
std::array<std::shared_ptr<Sprite>, 5> Sprites();
// The board of level `level` of `mode`; without medal times (logged) it has none.
MedalBoard& Board(int mode, int level);
// The line and badge across the top of a result panel's card, in its content `content`: the line
// named `name`, the badge `name` + "Icon".
void ResultRow(Transform* content, const std::string& name, Ref<Text>& line, Ref<Image>& badge);

}  // namespace vorn::MedalObjects
