#pragma once
// The stunt objects of a gameplay scene: the StuntBoard with the rules of content/stunts.json, its
// pop-up and running score on the HUD, and its sounds. The result panels' tally lines are made by
// the panels and handed to the board.
#include "engine/objects/Transform.h"
#include "game/gameplay/StuntBoard.h"

namespace vorn::StuntObjects {

// The board and its HUD elements under the canvas, its sounds under `sounds`.
StuntBoard& Board(Transform* canvas, Transform* sounds);

}  // namespace vorn::StuntObjects
