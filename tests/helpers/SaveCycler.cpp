// A small game process for the kill harness: it starts like the game does (data folder, per-user
// store, the save file loaded over a new-game record), reports what it found, then saves a new
// state over and over until it is killed.
//
//   vorn_save_cycler DIR check    load, report, exit
//   vorn_save_cycler DIR cycle    load, report, then save forever
//   vorn_save_cycler DIR once     load, report, save one new state, exit
//
// Report line: "loaded coins=N prefs=N digest=ok|bad backup=0|1 aside=N temps=N".
// Each finished cycle prints "saved N" after both the save file and the store hold N.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/storage/Files.h"
#include "engine/time/Clock.h"
#include "game/core/SaveData.h"
#include "game/core/Vorn_SaveLoad.h"

using namespace vorn;

namespace {

int CountEntries(const std::string& dir, const std::string& part) {
    int n = 0;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().filename().string().find(part) != std::string::npos) ++n;
    return n;
}

bool DigestValid(const SaveData& d) {
    SaveData reduced(d.GTLevelsUnlocked, d.MegaLevelsUnlocked, d.ImpossibleLevelsUnlocked, d.MultiplayerLevelsUnlocked,
                     d.LevelsUnlocked, d.EventsUnlocked, d.Coins, d.isSound, d.isMusic, d.isVibration,
                     d.isRightControls, d.Players);
    return !d.hashOfSaveData.empty() &&
        d.hashOfSaveData == Vorn_SaveLoad::HashGenerator(Vorn_SaveLoad::Serialise(reduced));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 ||
        (std::strcmp(argv[2], "check") != 0 && std::strcmp(argv[2], "cycle") != 0 &&
         std::strcmp(argv[2], "once") != 0)) {
        std::fprintf(stderr, "usage: vorn_save_cycler DIR check|cycle|once\n");
        return 2;
    }
    const std::string dir = argv[1];
    // Counted before the engine opens anything: what the killed run left behind.
    const int temps = CountEntries(dir, ".tmp.");

    ManualClock clock;
    Engine engine(clock);
    engine.log.SetEcho(false);
    engine.UseDataFolder(dir);
    SaveData::instance = std::make_shared<SaveData>();
    Vorn_SaveLoad::LoadProgress();
    SaveData& d = SaveData::Instance();

    bool backup = false;
    for (auto& line : engine.log.lines()) backup |= line.text.find("backup") != std::string::npos;
    std::printf("loaded coins=%d prefs=%d digest=%s backup=%d aside=%d temps=%d\n", d.Coins,
                engine.prefs.GetInt("cycle", 0), DigestValid(d) ? "ok" : "bad", backup ? 1 : 0,
                CountEntries(dir, ".corrupt"), temps);
    std::fflush(stdout);
    if (std::strcmp(argv[2], "check") == 0) return 0;
    const bool once = std::strcmp(argv[2], "once") == 0;

    for (int n = d.Coins + 1;; ++n) {
        // The file changes length and content with every cycle, vehicle records included.
        d.Coins = n;
        d.ProfileName = std::string(static_cast<std::size_t>(n % 13), 'A' + n % 26);
        d.Players.resize(static_cast<std::size_t>(n % 5));
        for (std::size_t i = 0; i < d.Players.size(); ++i) {
            d.Players[i].playerName = "Car " + std::to_string(n);
            d.Players[i].playerHealth = n + static_cast<int>(i);
            d.Players[i].isLocked = (n + i) % 2 == 0;
        }
        Vorn_SaveLoad::SaveProgress();
        engine.prefs.SetInt("cycle", n);
        std::printf("saved %d\n", n);
        std::fflush(stdout);
        if (once) return 0;
    }
}
