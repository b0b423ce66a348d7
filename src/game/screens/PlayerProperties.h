#pragma once
// One vehicle of vehicle selection (designer-set); its array index is the vehicle index
// everywhere, and saved record i belongs to it.
#include <string>

#include "engine/objects/GameObject.h"
#include "engine/objects/Ref.h"
#include "game/core/PlayerProps.h"
#include "game/screens/UnlockType.h"

namespace vorn {

struct PlayerProperties {
    std::string playerName;
    int playerHealth = 0;  // speed: the label shows it plus 100
    int playerDamage = 0;  // acceleration
    int playerRange = 0;  // brake power
    Ref<GameObject> playerObject;  // showroom model
    bool isLocked = true;  // default of a new saved record; the saved state replaces it on opening
    UnlockType unlockType = UnlockType::withCoins;
    int unlockCoins = 0;
    bool updateNow = false;  // push the designer name and stats into the saved record on opening

    // The saved record a new player starts with for this vehicle.
    PlayerProps NewRecord() const {
        PlayerProps r;
        r.playerName = playerName;
        r.playerHealth = playerHealth;
        r.playerDamage = playerDamage;
        r.playerRange = playerRange;
        r.isLocked = isLocked;
        return r;
    }
};

}  // namespace vorn
