// The save file against what a kill, an older build or a huge record can leave: a backup that is
// the save itself, a save too large to load again, a balance near the 32-bit limit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "engine/storage/Files.h"
#include "game/core/SaveData.h"
#include "game/core/Vorn_SaveLoad.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

class SaveSafety : public test::GameFixture {
protected:
    std::string Path() const { return Vorn_SaveLoad::FilePath(); }
};

TEST_F(SaveSafety, ABackupSharingTheSavesInodeIsMadeAgainAtLoad) {
    SaveData::Instance().Coins = 40;
    Vorn_SaveLoad::SaveProgress();
    std::string backup = Vorn_SaveLoad::BackupPath();
    DeleteFile(backup);
    ASSERT_EQ(::link(Path().c_str(), backup.c_str()), 0);
    ASSERT_TRUE(SameFile(Path(), backup));

    SaveData::instance = std::make_shared<SaveData>();
    Vorn_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().Coins, 40);
    EXPECT_FALSE(SameFile(Path(), backup));
    EXPECT_EQ(ReadFile(backup), ReadFile(Path()));
    EXPECT_TRUE(engine.log.Contains("The backup " + backup +
                                    " was the same file as the saved game; it is a copy of its own again"));
    // Damage to the save is no longer damage to the backup.
    ASSERT_TRUE(WriteFileAtomic(Path(), "{broken", nullptr));
    EXPECT_NE(ReadFile(backup), "{broken");
}

TEST_F(SaveSafety, AStaleBackupTemporaryDoesNotSurviveAStart) {
    std::string stale = JoinPath(ParentFolder(Path()), TemporaryPrefix(Vorn_SaveLoad::BackupPath()) + "Ab12Cd");
    ASSERT_TRUE(WriteFileAtomic(stale, "half a backup", nullptr));
    Vorn_SaveLoad::LoadProgress();
    Vorn_SaveLoad::SaveProgress();
    EXPECT_FALSE(PathExists(stale));
    for (auto& name : folder.Entries()) EXPECT_EQ(name.find(".tmp."), std::string::npos) << name;
}

TEST_F(SaveSafety, ASaveTheLoaderWouldRefuseIsNotWrittenAndTheLastOneStays) {
    SaveData::Instance().Coins = 7;
    Vorn_SaveLoad::SaveProgress();
    auto before = ReadFile(Path());
    // A compact file under the limit whose indented rewrite is over it.
    SaveData::Instance().Players.assign(Vorn_SaveLoad::kMaxFileBytes / 90, PlayerProps{"Rover", 1, 2, 3, false});
    Vorn_SaveLoad::SaveProgress();
    EXPECT_EQ(ReadFile(Path()), before);
    bool logged = false;
    for (auto& l : engine.log.lines())
        logged |= l.text.starts_with("Saving the game failed (the new " + Path() + " would be ");
    EXPECT_TRUE(logged);
}

TEST(Coins, AddCoinsSaturatesInsteadOfWrappingRound) {
    struct Case {
        int start;
        long long add;
        int balance;
    };
    Case cases[] = {
        {0, 500, 500},
        {INT_MAX - 10, 100, INT_MAX},  // a reward past the limit
        {INT_MAX, INT_MAX, INT_MAX},  // doubling a huge reward
        {1000, 5000000000LL, INT_MAX},  // more than an int can say
        {100, -30, 70},  // a purchase
        {100, -300, 0},  // a spend never takes the balance below nothing
        {-5, -10, -5},  // a hand-edited negative balance is not pushed further
        {-5, 10, 5},
    };
    for (const Case& c : cases) {
        SaveData d;
        d.Coins = c.start;
        long long added = d.AddCoins(c.add);
        EXPECT_EQ(d.Coins, c.balance) << c.start << " + " << c.add;
        EXPECT_EQ(added, static_cast<long long>(c.balance) - c.start);
    }
    EXPECT_EQ(SaveData::SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SaveData::SaturatingAdd(INT_MIN, -1), INT_MIN);
}

}  // namespace
}  // namespace vorn
