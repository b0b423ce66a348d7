/*
 * Makes the session record on first access and dumps its fields to JSON; callers share the one
 * object and change its public fields directly.
 */
#include "game/core/GameManager.h"

namespace vorn {

GameManager& GameManager::Instance() {
    // ProcessRecords::Reset empties this pointer, so the next call builds a record with default
    // fields, and references taken before the reset no longer point at a live record.
    if (!instance) instance = std::make_unique<GameManager>();
    return *instance;
}

nlohmann::ordered_json GameManager::ToJson() const {
    // An ordered object keeps insertion order, so the sequence of assignments below is the order
    // of the dump.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["Initialized"] = Initialized;
    j["SkyBox2UnLock"] = SkyBox2UnLock;
    j["SkyBox3UnLock"] = SkyBox3UnLock;
    j["SkyBox4UnLock"] = SkyBox4UnLock;
    j["mode2SkyBox2UnLock"] = mode2SkyBox2UnLock;
    j["mode2SkyBox3UnLock"] = mode2SkyBox3UnLock;
    j["mode2SkyBox4UnLock"] = mode2SkyBox4UnLock;
    j["mode3SkyBox2UnLock"] = mode3SkyBox2UnLock;
    j["mode3SkyBox3UnLock"] = mode3SkyBox3UnLock;
    j["mode3SkyBox4UnLock"] = mode3SkyBox4UnLock;
    j["isFinished"] = isFinished;
    j["objectivesAchieved"] = objectivesAchieved;
    j["SessionStatus"] = SessionStatus;
    j["selectedPlayer"] = selectedPlayer;
    j["selectedLevel"] = selectedLevel;
    j["totalKills"] = totalKills;
    j["selectedTexture"] = selectedTexture;
    j["currentMode"] = currentMode;
    j["stopPlaying"] = stopPlaying;
    j["showStats"] = showStats;
    j["selectedSky"] = selectedSky;
    j["playerRank"] = playerRank;
    return j;
}

}  // namespace vorn
