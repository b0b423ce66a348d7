#pragma once
// The medals of one play in a gameplay scene. The level's medal times are designer-set (the
// scene builder reads them from the mode's medal file); at the result the controller hands over
// the time driven, and the board works out the medal the run earned, keeps it in the records file
// when it is better than the one held (a slower win never lowers it), and writes the result
// panels' line and badge: the medal earned and its time, and the next medal to chase with its
// time. A level without medal times shows no line and keeps nothing.
#include <array>
#include <memory>
#include <optional>

#include "engine/objects/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/Medals.h"

namespace vorn {

class MedalBoard final : public Behaviour {
public:
    // Designer-set.
    std::optional<MedalTimes> times;
    Ref<Text> levelCompleteMedal, gameCompleteMedal, levelFailedMedal;  // the result panels' line
    Ref<Image> levelCompleteMedalIcon, gameCompleteMedalIcon, levelFailedMedalIcon;  // the badge earned
    std::array<std::shared_ptr<Sprite>, 5> medalSprites;  // by Medal: none (unused), bronze .. author

    // The result of the play in mode and level: a win in `seconds`, or a failure (no seconds).
    // The medal the run earned (none for a failure, a win slower than bronze, or no times).
    Medal AtResult(int mode, int level, std::optional<double> seconds);

    Medal lastMedal() const { return lastMedal_; }
    std::optional<double> lastSeconds() const { return lastSeconds_; }

private:
    Medal lastMedal_ = Medal::None;
    std::optional<double> lastSeconds_;
};

}  // namespace vorn
