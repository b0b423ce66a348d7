// The save loader on any bytes in SavedGame.json (and in its backup): the load never crashes,
// always leaves a complete record, and always leaves a main file that loads cleanly.
#include "engine/storage/Files.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/SaveData.h"
#include "game/core/Vorn_SaveLoad.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine& engine = fuzz::SharedEngine();
    fuzz::ClearScratch();
    engine.dataFolder = fuzz::ScratchFolder();
    engine.log.Clear();
    Vorn_SaveLoad::Reset();
    std::string_view bytes = fuzz::Text(data, size);
    // The first byte picks where the input goes: the main file, the backup, or both.
    int where = size > 0 ? data[0] % 3 : 0;
    const std::string path = Vorn_SaveLoad::FilePath();
    if (where != 1) fuzz::Check(WriteFileAtomic(path, bytes, nullptr), "writing the input");
    if (where != 0) fuzz::Check(WriteFileAtomic(Vorn_SaveLoad::BackupPath(), bytes, nullptr), "writing the backup");
    if (where == 1) fuzz::Check(WriteFileAtomic(path, "{\"Coins\": tr", nullptr), "writing a broken main file");

    SaveData::instance = std::make_shared<SaveData>();
    Vorn_SaveLoad::LoadProgress();
    const SaveData loaded = SaveData::Instance();

    // Whatever was there, the main file now holds a save that loads cleanly, as the record.
    SaveData::instance = std::make_shared<SaveData>();
    engine.log.Clear();
    Vorn_SaveLoad::LoadProgress();
    fuzz::Check(engine.log.Contains("Game Load Successful --> " + path), "the file left behind loads");
    SaveData again = SaveData::Instance();
    again.hashOfSaveData = loaded.hashOfSaveData;
    fuzz::Check(again == loaded, "the file left behind holds the loaded record");
    return 0;
}
