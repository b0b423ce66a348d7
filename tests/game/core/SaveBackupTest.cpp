// The backup of the save file: every save keeps the file it replaces as SavedGame.json.bak, an
// unreadable save file gives way to the backup before a new game, and a run's leftovers go.
#include <gtest/gtest.h>

#include "engine/storage/Files.h"
#include "game/core/SaveData.h"
#include "game/core/Vorn_SaveLoad.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

class SaveBackup : public test::GameFixture {
protected:
    std::string BackupPath() const { return SavePath() + ".bak"; }
    // Changes one number of the live record and saves it, so the coins found in a file tell which
    // save wrote it.
    void SaveCoins(int coins) {
        SaveData::Instance().Coins = coins;
        Vorn_SaveLoad::SaveProgress();
    }
    // Gives -1 for a file that is missing, is not JSON or has no whole number of coins, which
    // keeps those cases apart from a real 0. The parse reports errors by a discarded value instead
    // of throwing, and the object check must come first because looking up a key in an array or a
    // number throws.
    int CoinsIn(const std::string& path) const {
        auto j = nlohmann::ordered_json::parse(ReadFile(path).value_or(""), nullptr, false);
        return j.is_object() && j["Coins"].is_number_integer() ? j["Coins"].get<int>() : -1;
    }
    // The prefix is joined to ".corrupt-" before the comparison, so counting for SavedGame.json
    // does not include files set aside from SavedGame.json.bak.
    int Aside(const std::string& prefix) const {
        int n = 0;
        for (auto& name : folder.Entries()) n += name.starts_with(prefix + ".corrupt-");
        return n;
    }
    bool LogContains(const std::string& part) const {
        for (auto& l : engine.log.lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SaveBackup, EverySaveKeepsTheFileItReplaces) {
    SaveCoins(1);
    EXPECT_FALSE(PathExists(BackupPath())) << "nothing to keep before the first save";
    SaveCoins(2);
    EXPECT_EQ(CoinsIn(SavePath()), 2);
    EXPECT_EQ(CoinsIn(BackupPath()), 1);
    SaveCoins(3);
    EXPECT_EQ(CoinsIn(SavePath()), 3);
    EXPECT_EQ(CoinsIn(BackupPath()), 2);
    for (auto& name : folder.Entries()) EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
}

// One way of damaging the files. The coins afterwards show where the record came from: 40 is the
// backup, 0 is a new game.
struct Damage {
    const char* name;
    std::string main;  // what the save file holds when the game starts
    bool backupUsable;
    int coinsAfter;  // what the game goes on with
};

class DamagedSaves : public SaveBackup, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaves, TheBackupComesBeforeANewGame) {
    const Damage& d = GetParam();
    // Two saves are needed, since the first one replaces nothing and so makes no backup.
    SaveCoins(40);
    SaveCoins(41);  // backup: 40
    if (!d.backupUsable) {
        ASSERT_TRUE(WriteFileAtomic(BackupPath(), "{\"Coins\": ", nullptr));
    }
    ASSERT_TRUE(WriteFileAtomic(SavePath(), d.main, nullptr));
    engine.log.Clear();
    // The live record still holds 41 here. A new one makes sure that the coins checked below come
    // from the load and not from memory.
    SaveData::instance = std::make_shared<SaveData>();
    Vorn_SaveLoad::LoadProgress();

    EXPECT_EQ(SaveData::Instance().Coins, d.coinsAfter);
    EXPECT_EQ(Aside("SavedGame.json"), 1) << "the damaged file is kept for a bug report";
    if (d.backupUsable) {
        EXPECT_TRUE(LogContains("and the backup " + BackupPath() + " is loaded instead"));
        EXPECT_TRUE(LogHas("Game Load Successful --> " + BackupPath()));
        // Writing the save file anew must not push the damaged file into the backup's place, as an
        // ordinary save would do with the file it replaces.
        EXPECT_EQ(CoinsIn(BackupPath()), 40) << "the backup stays the previous good file";
    } else {
        EXPECT_TRUE(LogContains("The backup " + BackupPath() + " cannot be used either"));
        EXPECT_TRUE(LogHas("New Game Creation Successful --> " + SavePath()));
        EXPECT_EQ(Aside("SavedGame.json.bak"), 1);
    }
    // Either way the save file is good again at once.
    EXPECT_EQ(CoinsIn(SavePath()), d.coinsAfter);
    // The first load has already rewritten the save file, so a second one must succeed from the
    // main path, whichever way the first went. Clearing the log keeps older lines from answering
    // for it.
    engine.log.Clear();
    Vorn_SaveLoad::LoadProgress();
    EXPECT_TRUE(LogHas("Game Load Successful --> " + SavePath()));
}

// Some of these fail to parse, such as the object without its closing brace. Others are
// well-formed JSON with the wrong content: coins given as text, or 100 arrays inside one another.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSaves,
                         ::testing::Values(Damage{"torn", R"({"Coins": 4)", true, 40},
                                           Damage{"wrong_type", R"({"Coins": "41"})", true, 40},
                                           Damage{"too_deep", std::string(100, '[') + std::string(100, ']'), true, 40},
                                           Damage{"zeroed", std::string(64, '\0'), true, 40},
                                           Damage{"both_damaged", "", false, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveBackup, AMissingSaveFileIsANewGameAndAResetTakesTheBackupToo) {
    SaveCoins(5);
    SaveCoins(6);
    ASSERT_TRUE(PathExists(BackupPath()));
    Vorn_SaveLoad::DeleteProgress();
    EXPECT_FALSE(PathExists(SavePath()));
    EXPECT_FALSE(PathExists(BackupPath())) << "a reset must not come back from the backup";
    SaveData::instance = std::make_shared<SaveData>();
    Vorn_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().Coins, 0);
    EXPECT_TRUE(LogHas("New Game Creation Successful --> " + SavePath()));
}

TEST_F(SaveBackup, ALoadRemovesTheTemporaryFilesOfAKilledRun) {
    // The real file says 9 and the leftovers below say 1, so the load is also shown not to take
    // its values from a leftover.
    SaveCoins(9);
    for (const char* name : {".SavedGame.json.tmp.a1B2c3", ".SavedGame.json.bak.tmp.123.4"})
        ASSERT_TRUE(WriteFileAtomic(folder / name, "{\"Coins\": 1", nullptr));
    ASSERT_TRUE(WriteFileAtomic(folder / ".other.tmp.keep", "x", nullptr));
    Vorn_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().Coins, 9);
    auto entries = folder.Entries();
    EXPECT_FALSE(entries.contains(".SavedGame.json.tmp.a1B2c3"));
    EXPECT_FALSE(entries.contains(".SavedGame.json.bak.tmp.123.4"));
    EXPECT_TRUE(entries.contains(".other.tmp.keep")) << "only the save file's own leftovers";
}

}  // namespace
}  // namespace vorn
