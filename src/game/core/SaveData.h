#pragma once
// The single saved record: progress, settings and vehicle records of the player.
//
// One instance per process, reached through SaveData::Instance(); every screen reads and changes
// it in memory and asks for a write through its delaySave routine (Vorn_SaveLoad writes the whole
// record to SavedGame.json). The instance may be replaced by a fresh new-game record (the splash
// screen at start-up, a reset of the save), so code that keeps it past the current call keeps the
// shared pointer and reads Instance() again after anything that may have replaced it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/PlayerProps.h"

namespace vorn {

class SaveData {
public:
    // Serialised in this order.
    int LevelsUnlocked = 1;  // no game path raises it
    int EventsUnlocked = 0;  // special levels bought with coins
    int SelectedAvatar = 0;
    int GTLevelsUnlocked = 1;  // unlocked-level counts per mode: a count, so 1 opens the first level
    int MegaLevelsUnlocked = 1;
    int ImpossibleLevelsUnlocked = 1;
    int MultiplayerLevelsUnlocked = 1;
    std::string ProfileName;  // unset: written as ""
    bool ProfileCreated = false;
    bool isSound = true;
    bool isMusic = true;
    bool isVibration = true;
    bool isRightControls = true;  // true: touch buttons on the right; false: steering wheel on the left
    int Coins = 0;
    std::vector<PlayerProps> Players;
    std::string hashOfSaveData;  // SHA-256 of the reduced record, written by every save

    // Not serialised. Made on first access as a new-game record.
    static inline std::shared_ptr<SaveData> instance;
    static SaveData& Instance();

    // The new-game record.
    SaveData() = default;
    // New-game values, then the counters, coins, settings and vehicle records given. The record the
    // save digest is computed over: the profile, the avatar and the digest keep their new-game values.
    SaveData(int gtLevels, int megaLevels, int impossibleLevels, int multiplayerLevels, int levelsUnlocked,
             int eventsUnlocked, int coins, bool soundOn, bool musicOn, bool vibrationOn, bool rightControls,
             std::vector<PlayerProps> _players);

    bool operator==(const SaveData&) const = default;

    // The one way coins are added (rewards, offers, daily gifts, doubling) and spent: the balance
    // saturates at the 32-bit limit, kMaxCoins (the daily reward's cap), and at 0 when spending,
    // instead of wrapping round. Returns what was actually added (negative for a spend).
    static constexpr int kMaxCoins = 2147483647;
    long long AddCoins(long long amount);
    // a + b held within an int: for running totals of rewards shown beside the balance.
    static int SaturatingAdd(int a, long long b);

    // The save file's object: every field's key in the order above, hashOfSaveData last.
    nlohmann::ordered_json ToJson() const;
    // Applies a loaded object over this record: each present key replaces its field (a present
    // Players array replaces the whole list, each record starting from a new PlayerProps), absent
    // keys keep their values, unknown keys are ignored. All or nothing: when any present value has
    // the wrong type nothing changes and *error says which.
    bool Overwrite(const nlohmann::ordered_json& object, std::string* error);
};

}  // namespace vorn
