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
#include <memory>
#include <string>

#include "CyclerMain.h"
#include "game/core/SaveData.h"
#include "game/core/Vorn_SaveLoad.h"

using namespace vorn;

namespace {

bool DigestValid(const SaveData& d) {
    SaveData reduced(d.GTLevelsUnlocked, d.MegaLevelsUnlocked, d.ImpossibleLevelsUnlocked, d.MultiplayerLevelsUnlocked,
                     d.LevelsUnlocked, d.EventsUnlocked, d.Coins, d.isSound, d.isMusic, d.isVibration,
                     d.isRightControls, d.Players);
    return !d.hashOfSaveData.empty() &&
        d.hashOfSaveData == Vorn_SaveLoad::HashGenerator(Vorn_SaveLoad::Serialise(reduced));
}

int Report(Engine& engine, const cycler::Found& found) {
    SaveData::instance = std::make_shared<SaveData>();
    Vorn_SaveLoad::LoadProgress();
    SaveData& d = SaveData::Instance();
    bool backup = false;
    for (auto& line : engine.log.lines()) backup |= line.text.find("backup") != std::string::npos;
    std::printf("loaded coins=%d prefs=%d digest=%s backup=%d aside=%d temps=%d\n", d.Coins,
                engine.prefs.GetInt("cycle", 0), DigestValid(d) ? "ok" : "bad", backup ? 1 : 0,
                cycler::CountEntries(found.dir, ".corrupt"), found.temps);
    return d.Coins;
}

void Write(Engine& engine, int n) {
    // The file changes length and content with every cycle, vehicle records included.
    SaveData& d = SaveData::Instance();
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
}

}  // namespace

int main(int argc, char** argv) { return cycler::Run(argc, argv, "vorn_save_cycler", Report, Write); }
