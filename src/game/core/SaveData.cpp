/*
 * Keeps the player's record in memory and converts it to and from JSON. Instance() hands out one
 * shared object, and AddCoins changes its balance within fixed bounds. ToJson builds the object
 * that the save code both writes and hashes. Overwrite goes the other way: it fills a copy from a
 * parsed object and replaces the record only after each value present has been accepted.
 */
#include "game/core/SaveData.h"

#include <algorithm>
#include <climits>

#include "game/core/JsonField.h"

namespace vorn {

SaveData& SaveData::Instance() {
    // The pointer is tested on each call, so clearing it makes the next access build a new-game
    // record. The test takes no lock.
    if (!instance) instance = std::make_shared<SaveData>();
    return *instance;
}

// The mode counts come first here, while the fields start with LevelsUnlocked. Seven neighbouring
// ints and four bools convert silently, so a swapped argument still compiles and ends up in the
// wrong field.
SaveData::SaveData(int gtLevels, int megaLevels, int impossibleLevels, int multiplayerLevels, int levelsUnlocked,
                   int eventsUnlocked, int coins, bool soundOn, bool musicOn, bool vibrationOn, bool rightControls,
                   std::vector<PlayerProps> _players)
    : LevelsUnlocked(levelsUnlocked),
      EventsUnlocked(eventsUnlocked),
      GTLevelsUnlocked(gtLevels),
      MegaLevelsUnlocked(megaLevels),
      ImpossibleLevelsUnlocked(impossibleLevels),
      MultiplayerLevelsUnlocked(multiplayerLevels),
      isSound(soundOn),
      isMusic(musicOn),
      isVibration(vibrationOn),
      isRightControls(rightControls),
      Coins(coins),
      Players(std::move(_players)) {}

int SaveData::SaturatingAdd(int a, long long b) {
    // b is clipped first so that a + b cannot overflow a long long either.
    constexpr long long kLimit = 1LL << 40;
    // With a at 2147483600 and b at 100 the sum is 2147483700, which the last clamp brings down to
    // 2147483647.
    long long sum = static_cast<long long>(a) + std::clamp(b, -kLimit, kLimit);
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

// Returns the change that took effect, which can be smaller than the amount asked for. Spending 50
// from a balance of 30 leaves 0 and returns -30; spending 10 from a balance of -5 leaves -5 and
// returns 0.
long long SaveData::AddCoins(long long amount) {
    long long before = Coins;
    long long after = static_cast<long long>(SaturatingAdd(Coins, amount));
    // kMaxCoins equals the int limit that SaturatingAdd already holds to, so this line matters
    // only if the cap is lowered.
    if (amount > 0) after = std::min<long long>(after, kMaxCoins);
    // A spend never takes the balance below nothing; a balance already below (a file edited by
    // hand) is not pushed further down.
    if (amount < 0) after = std::max<long long>(after, std::min<long long>(before, 0));
    Coins = static_cast<int>(after);
    return after - before;
}

nlohmann::ordered_json SaveData::ToJson() const {
    // The ordered type keeps keys as inserted. The digest is taken over this text, so moving or
    // renaming a key changes the digest of an otherwise equal record.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["LevelsUnlocked"] = LevelsUnlocked;
    j["EventsUnlocked"] = EventsUnlocked;
    j["SelectedAvatar"] = SelectedAvatar;
    j["GTLevelsUnlocked"] = GTLevelsUnlocked;
    j["MegaLevelsUnlocked"] = MegaLevelsUnlocked;
    j["ImpossibleLevelsUnlocked"] = ImpossibleLevelsUnlocked;
    j["MultiplayerLevelsUnlocked"] = MultiplayerLevelsUnlocked;
    j["ProfileName"] = ProfileName;
    j["ProfileCreated"] = ProfileCreated;
    j["isSound"] = isSound;
    j["isMusic"] = isMusic;
    j["isVibration"] = isVibration;
    j["isRightControls"] = isRightControls;
    j["Coins"] = Coins;
    nlohmann::ordered_json players = nlohmann::ordered_json::array();
    for (const PlayerProps& p : Players) players.push_back(p.ToJson());
    j["Players"] = std::move(players);
    j["hashOfSaveData"] = hashOfSaveData;
    return j;
}

bool SaveData::Overwrite(const nlohmann::ordered_json& object, std::string* error) {
    if (!object.is_object()) {
        if (error) *error = "it is not a JSON object";
        return false;
    }
    SaveData next = *this;
    using JsonField::Read;
    // The chain stops at the first Read that fails, so the error names that key and later ones are
    // not looked at.
    bool ok = Read(object, "LevelsUnlocked", next.LevelsUnlocked, error) &&
        Read(object, "EventsUnlocked", next.EventsUnlocked, error) &&
        Read(object, "SelectedAvatar", next.SelectedAvatar, error) &&
        Read(object, "GTLevelsUnlocked", next.GTLevelsUnlocked, error) &&
        Read(object, "MegaLevelsUnlocked", next.MegaLevelsUnlocked, error) &&
        Read(object, "ImpossibleLevelsUnlocked", next.ImpossibleLevelsUnlocked, error) &&
        Read(object, "MultiplayerLevelsUnlocked", next.MultiplayerLevelsUnlocked, error) &&
        Read(object, "ProfileName", next.ProfileName, error) &&
        Read(object, "ProfileCreated", next.ProfileCreated, error) && Read(object, "isSound", next.isSound, error) &&
        Read(object, "isMusic", next.isMusic, error) && Read(object, "isVibration", next.isVibration, error) &&
        Read(object, "isRightControls", next.isRightControls, error) && Read(object, "Coins", next.Coins, error) &&
        Read(object, "hashOfSaveData", next.hashOfSaveData, error);
    if (!ok) return false;
    // Without this key the current list stays; an empty array clears it.
    if (auto it = object.find("Players"); it != object.end()) {
        if (!it->is_array()) {
            if (error) *error = "\"Players\" is not a list";
            return false;
        }
        std::vector<PlayerProps> players;
        players.reserve(it->size());
        for (const auto& record : *it) {
            PlayerProps p;
            std::string why;
            if (!p.Overwrite(record, &why)) {
                // The failing record is not yet in the list, so its size is the zero-based index:
                // a bad third record is reported as number 2.
                if (error) *error = "vehicle record " + std::to_string(players.size()) + ": " + why;
                return false;
            }
            players.push_back(std::move(p));
        }
        next.Players = std::move(players);
    }
    *this = std::move(next);
    return true;
}

}  // namespace vorn
