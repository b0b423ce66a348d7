#pragma once
// The daily-reward window of the main menu: the calendar's claim grants coins and, on days 2, 10
// and 15, vehicles. The calendar (services/dailyrewards) keeps the days; this window turns a claim
// into coins and unlocks in SaveData and writes them through its own delaySave.
//
// The calendar is given by the scene builder (rewards from content/); without one the claim
// button does nothing.
//
// A vehicle a day promises is unlocked even when the showroom was never opened: the records it
// would have made from its vehicles (given here too) are made first, the same way.
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/PlayerProperties.h"
#include "services/dailyrewards/DailyRewardCalendar.h"

namespace vorn {

class DailyRewardWindow final : public Behaviour {
public:
    std::unique_ptr<DailyRewardCalendar> calendar;
    Ref<Text> totalCoins;  // the window's two coin labels
    Ref<Text> totalCoinsHeader;
    Ref<GameObject> rewardPanel;
    Ref<Image> rewardImage;
    Ref<Text> rewardText;
    Ref<Text> dayText;  // "Day N" of the next claim
    Ref<Text> nextReward;  // what that claim gives: "+500", or the unit of a shown-only reward
    Ref<Button> ClaimReward;  // interactable while today's claim is open
    std::vector<PlayerProperties> vehicles;  // the showroom's vehicles, in its order

    void Start() override;
    // Bound to the claim button.
    void ClaimRewardBtn();
    void HideRewardPanel();
    // The calendar's claim callback.
    void OnClaim(int day, const DailyReward& reward);

private:
    void WriteCoins();
    void AddMissingRecords();
    void Refresh();
};

}  // namespace vorn
