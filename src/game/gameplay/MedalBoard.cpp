/*
 * Works out the medal of a finished play, offers it to the records and fills whichever result
 * texts and badges are set. The time is remembered even on a level without medal times, which
 * changes nothing else on the panels.
 */
#include "game/gameplay/MedalBoard.h"

#include "engine/log/JoinText.h"
#include "engine/log/Log.h"
#include "engine/objects/GameObject.h"
#include "game/core/LevelRecords.h"

namespace vorn {

Medal MedalBoard::AtResult(int mode, int level, std::optional<double> seconds) {
    lastSeconds_ = seconds;
    lastMedal_ = Medal::None;
    if (!times) return Medal::None;
    LevelRecords& records = LevelRecords::Instance();
    // Read before the offer below, so the result line gets the medal held before this run.
    Medal held = Medals::FromKey(records.Get(mode, level).medal);
    if (seconds) {
        lastMedal_ = Medals::Earned(*times, *seconds);
        if (records.OfferMedal(mode, level, lastMedal_))
            Log::info(JoinText({"New medal ", Medals::Name(lastMedal_), " on level ", std::to_string(level + 1), " in ",
                                Medals::Clock(*seconds)}));
    }
    const std::string line = Medals::ResultLine(*times, seconds, held);
    for (const Ref<Text>* t : {&levelCompleteMedal, &gameCompleteMedal, &levelFailedMedal})
        if (*t) (*t)->text = line;
    const auto& sprite = medalSprites[static_cast<std::size_t>(lastMedal_)];
    for (const Ref<Image>* icon : {&levelCompleteMedalIcon, &gameCompleteMedalIcon, &levelFailedMedalIcon}) {
        Image* badge = icon->get();
        if (!badge) continue;
        // Set both ways, so a badge left from an earlier result disappears when this one earned no
        // medal.
        badge->gameObject().SetActive(lastMedal_ != Medal::None && sprite);
        if (lastMedal_ == Medal::None || !sprite) continue;
        badge->sprite = sprite;
        badge->color = Medals::Colour(lastMedal_);
    }
    return lastMedal_;
}

}  // namespace vorn
