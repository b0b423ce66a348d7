/*
 * Turns a claim on the reward calendar into coins and unlocked vehicles in the save, and keeps the
 * window's labels in step. Start hooks OnClaim to the calendar, and ClaimRewardBtn asks the
 * calendar for the claim. OnClaim shows the reward and, for an amount of 1 or more, changes the
 * save and starts the delayed write.
 */
#include "game/screens/DailyRewardWindow.h"

#include "engine/Engine.h"
#include "game/core/DeferredSave.h"
#include "game/core/GameManager.h"
#include "game/core/SaveData.h"
#include "game/core/Vorn_SaveLoad.h"

namespace vorn {

void DailyRewardWindow::Start() {
    GameManager& gm = GameManager::Instance();
    // Progress is loaded here only if the shared flag is not yet set, and this comes before
    // WriteCoins reads the balance.
    if (!gm.Initialized) {
        gm.Initialized = true;
        Vorn_SaveLoad::LoadProgress();
    }
    if (calendar) calendar->onClaim = [this](int day, const DailyReward& r) { OnClaim(day, r); };
    WriteCoins();
    Refresh();
}

void DailyRewardWindow::WriteCoins() {
    std::string coins = std::to_string(SaveData::Instance().Coins);
    if (totalCoins) totalCoins->text = coins;
    if (totalCoinsHeader) totalCoinsHeader->text = coins;
}

void DailyRewardWindow::Refresh() {
    // Once today's reward is taken the card says when the next one comes, not a day that looks open.
    if (dayText)
        dayText->text = !calendar
            ? std::string()
            : "Day " + std::to_string(calendar->NextDay()) + (calendar->CanClaim() ? "" : " tomorrow");
    if (ClaimReward) ClaimReward->interactable = calendar && calendar->CanClaim();
    if (nextReward) {
        nextReward->text.clear();
        int day = calendar ? calendar->NextDay() : 0;
        // Days count from 1 and rewards from 0: with seven rewards, day 7 reads index 6, and day 8
        // leaves the label empty.
        if (day >= 1 && day <= static_cast<int>(calendar->rewards().size())) {
            const DailyReward& r = calendar->rewards()[static_cast<std::size_t>(day - 1)];
            std::string amount(1, '+');
            amount += std::to_string(r.amount);
            nextReward->text = r.amount >= 1 ? amount : r.unit;
        }
    }
}

void DailyRewardWindow::ClaimRewardBtn() {
    if (!calendar || !calendar->Claim()) {
        Engine::Current().log.Info("Daily reward already claimed today");
        return;
    }
    Refresh();
}

void DailyRewardWindow::HideRewardPanel() {
    if (rewardPanel) rewardPanel->SetActive(false);
}

// As the showroom makes them on opening: one record per vehicle it lacks, from the designer values.
void DailyRewardWindow::AddMissingRecords() {
    auto& records = SaveData::Instance().Players;
    // Starting at the present size leaves existing records as they are: with 2 records and 5
    // vehicles, only indices 2 to 4 are added.
    for (std::size_t i = records.size(); i < vehicles.size(); ++i) {
        records.push_back(vehicles[i].NewRecord());
    }
}

void DailyRewardWindow::OnClaim(int day, const DailyReward& reward) {
    if (rewardPanel) rewardPanel->SetActive(true);
    if (rewardImage) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = reward.sprite;
        sprite->path = reward.sprite;
        rewardImage->sprite = reward.sprite.empty() ? nullptr : sprite;
    }
    // An amount below 1 marks a reward that is only shown: it ends here without coins, unlock or
    // save, whatever the day.
    if (reward.amount < 1) {
        if (rewardText) rewardText->text = "You got " + reward.unit + "!";
        return;
    }
    SaveData& save = SaveData::Instance();
    auto& players = save.Players;
    // Must come before the unlocks, which only touch records that exist.
    if (day == 15 || day == 10 || day == 2) AddMissingRecords();
    if (day == 15) {
        for (auto& p : players) p.isLocked = false;
    } else if (day == 10) {
        if (players.size() >= 5) players[3].isLocked = false;
    } else if (day == 2) {
        if (players.size() >= 3) players[1].isLocked = false;
    }
    save.AddCoins(reward.amount);
    WriteCoins();
    Refresh();
    if (rewardText) rewardText->text = "You got " + std::to_string(reward.amount) + " " + reward.unit + "!";
    // Started last, when the unlocks and the coins are both in SaveData.
    StartRoutine(DeferredSave::delaySave(), "delaySave");
}

}  // namespace vorn
