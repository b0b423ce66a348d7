/*
 * Turns a vehicle record into JSON and back. Both directions use the same five keys, so a renamed
 * or added field must change in both methods.
 */
#include "game/core/PlayerProps.h"

#include "game/core/JsonField.h"

namespace vorn {

nlohmann::ordered_json PlayerProps::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["playerName"] = playerName;
    j["playerHealth"] = playerHealth;
    j["playerDamage"] = playerDamage;
    j["playerRange"] = playerRange;
    j["isLocked"] = isLocked;
    return j;
}

bool PlayerProps::Overwrite(const nlohmann::ordered_json& record, std::string* error) {
    if (!record.is_object()) {
        if (error) *error = "a vehicle record is not an object";
        return false;
    }
    // Reads go into a copy, and the first failure ends the chain, so *this is replaced only after
    // each read has succeeded.
    PlayerProps next = *this;
    bool ok = JsonField::Read(record, "playerName", next.playerName, error) &&
        JsonField::Read(record, "playerHealth", next.playerHealth, error) &&
        JsonField::Read(record, "playerDamage", next.playerDamage, error) &&
        JsonField::Read(record, "playerRange", next.playerRange, error) &&
        JsonField::Read(record, "isLocked", next.isLocked, error);
    if (ok) *this = std::move(next);
    return ok;
}

}  // namespace vorn
