#pragma once
// The saved record of one vehicle; record i belongs to vehicle i of vehicle selection, which
// creates and refreshes the records from its designer values.
#include <string>

#include <nlohmann/json.hpp>

namespace vorn {

struct PlayerProps {
    std::string playerName;
    int playerHealth = 0;  // shown as speed
    int playerDamage = 0;  // shown as acceleration
    int playerRange = 0;  // shown as brake power
    bool isLocked = true;  // still to be bought

    bool operator==(const PlayerProps&) const = default;

    // The save file's object: these keys, in this order.
    nlohmann::ordered_json ToJson() const;
    // Overwrites the fields whose keys are present. All or nothing: on a value of the wrong type
    // (or a record that is not an object) nothing changes and *error says which.
    bool Overwrite(const nlohmann::ordered_json& record, std::string* error);
};

}  // namespace vorn
