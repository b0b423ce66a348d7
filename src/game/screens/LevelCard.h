#pragma once
// One card of the level grid (on each child of the level selection's levelsContent). Every field
// is optional; level selection drives the number, status, colour, background, stars, best stunt score,
// the best medal won (a badge whose shape and letter tell the medal as well as its colour), the
// picture of the level (dimmed, under a lock, while the level is locked) and its difficulty (a
// word and number, and as many filled pips of five as its tier).
#include "engine/objects/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace vorn {

class LevelCard final : public Behaviour {
public:
    Ref<Button> levelBtn;
    Ref<Image> backgroundImage;
    Ref<Image> rendererImage;  // the level's picture; hidden when it has none
    Ref<GameObject> lockBadge;  // over the picture while the level is locked
    Ref<Text> levelNo;
    Ref<Text> levelStatus;
    Ref<GameObject> emptyStars;  // not driven
    Ref<GameObject> filledStars;
    Ref<Text> bestStunt;  // the level's best stunt score, when it has one
    Ref<GameObject> medalBadge;  // holds the two below (and a backing); hidden when no medal is won
    Ref<Image> medalIcon;  // the best medal won, hidden when none
    Ref<Text> medalLetter;  // its letter ("B", "S", "G", "A")
    Ref<Text> levelDifficulty;  // "HARD 8.3"; empty when the level cannot be rated
    Ref<GameObject> difficultyPips;  // five images: the tier's count filled, the rest rings
};

}  // namespace vorn
