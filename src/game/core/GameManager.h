#pragma once
// The session record: what one scene decides and a later one needs (mode, level, vehicle, sky) and
// what gameplay objects share during a level. One per process, made on first access with every
// field zero or false; never saved, never replaced, so a pointer to it stays good for the run.
#include <memory>

#include <nlohmann/json.hpp>

namespace vorn {

class GameManager {
public:
    bool Initialized = false;  // the save file has been loaded into SaveData in this process
    // Environments 2–4 unlocked in this session: mode 0, mode 1, mode 3.
    bool SkyBox2UnLock = false;
    bool SkyBox3UnLock = false;
    bool SkyBox4UnLock = false;
    bool mode2SkyBox2UnLock = false;
    bool mode2SkyBox3UnLock = false;
    bool mode2SkyBox4UnLock = false;
    bool mode3SkyBox2UnLock = false;
    bool mode3SkyBox3UnLock = false;
    bool mode3SkyBox4UnLock = false;
    bool isFinished = false;  // the player's run in the current level is over
    int objectivesAchieved = 0;
    int SessionStatus = 0;  // 1 once a vehicle is chosen
    int selectedPlayer = 0;
    int selectedLevel = 0;  // 0-based within the mode
    int totalKills = 0;
    int selectedTexture = 0;
    int currentMode = 0;  // 0 GT stunts, 1 mega ramp, 2 impossible, 3 race
    bool stopPlaying = false;
    bool showStats = false;  // the level's time has run out
    int selectedSky = 0;
    int playerRank = 0;  // 1 = winner, race mode

    static inline std::unique_ptr<GameManager> instance;
    static GameManager& Instance();

    // Every field by name, in the order above (the state dump).
    nlohmann::ordered_json ToJson() const;
};

}  // namespace vorn
