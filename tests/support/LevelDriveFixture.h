#pragma once
// Driving a shipped level in the real gameplay scene of its mode on the manual clock, as the
// level tests do: the scene loaded for a vehicle and a sky, the intro skipped once a driver holds
// the car, and the run stepped until it is won, lost, or out of time.
#include <functional>

#include "support/GameFixture.h"
#include "support/ShippedLevels.h"

namespace vorn {
struct Gameplay_Level_Props;
class Vorn_GameController;
}  // namespace vorn

namespace vorn::test {

class LevelDriveFixture : public GameFixture {
protected:
    // The game's scenes, and an analytics bridge whose readiness check has been answered.
    void SetUp() override;

    // The gameplay scene of c's mode loaded with that vehicle and sky (the special levels
    // bought), run until the player's car is in; sets gc and level. False (a test failure) when
    // the scene, its controller, the car or the level is missing.
    bool LoadLevel(const LevelCase& c, int vehicle, int sky);
    // The mode's gameplay scene loaded for c, without waiting for anything in it.
    bool LoadScene(const LevelCase& c, int vehicle);
    // Waits for the intro to start and skips it, which hands the car over to what drives it.
    bool SkipIntro();

    struct Drive {
        bool finished = false;
        double seconds = 0;  // of game time
    };
    // Runs frames until the player has won (ranked and rewarded), the fail or revive panel shows,
    // or the level's limit has passed: its time plus 5 s, or 240 s for a level without one.
    // eachFrame runs after every frame (the tests' traces).
    Drive DriveToTheEnd(const std::function<void()>& eachFrame);
    // What every driver must reach: first, within the chances and the time, and rewarded.
    void ExpectWonWithinTheLimitAndTheChances(const Drive& drive, int coinsBefore);

    Vorn_GameController* gc = nullptr;
    const Gameplay_Level_Props* level = nullptr;
};

}  // namespace vorn::test
