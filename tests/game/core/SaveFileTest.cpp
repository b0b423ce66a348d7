// The save file: its first-start content, the digest, loading over the live record, and what
// happens to files that cannot be used and writes that fail.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>

#include "engine/storage/Files.h"
#include "game/core/SaveData.h"
#include "game/core/Vorn_SaveLoad.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Runs the loading, saving and deleting of Vorn_SaveLoad against a real file and checks the three
// places where the outcome shows: the disk, the live SaveData record and the log. A test puts a
// text on disk or a record in SaveData::instance, makes the call, then reads the file back or
// looks at the record. Loading works on top of whatever the live record holds, so tests that
// depend on its starting values replace the instance first. The last test does without this
// fixture and its folder, and so resets the shared state itself.
class SaveFile : public test::GameFixture {
protected:
    // For messages that go on with a reason in brackets, whose wording the tests leave open.
    bool LogStartsWith(const std::string& prefix) const {
        for (auto& l : engine.log.lines())
            if (l.text.starts_with(prefix)) return true;
        return false;
    }
    // Returns bare names; join them with folder to read the files.
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> out;
        for (auto& name : folder.Entries())
            if (name.starts_with("SavedGame.json.corrupt-")) out.push_back(name);
        return out;
    }
    // A record whose values mostly differ from those of a new game, so that a value kept from it
    // can be told from a default. Tests compare against it by calling it again, so it must return
    // the same record each time.
    static SaveData Sample() {
        SaveData d;
        d.Coins = 1234;
        d.GTLevelsUnlocked = 4;
        // Characters outside ASCII, one of them four bytes long in UTF-8, make sure that names are
        // written and read as UTF-8.
        d.ProfileName = "ZOË 🚗";
        d.ProfileCreated = true;
        d.SelectedAvatar = 2;
        d.isMusic = false;
        // One vehicle is unlocked and one locked, and the quotes in the second name have to be
        // escaped in the file.
        d.Players = {PlayerProps{"Rover", 3, 4, 5, false}, PlayerProps{"Dune \"Cat\"", 1, 2, 3, true}};
        return d;
    }
};

TEST_F(SaveFile, FirstStartWritesEveryKeyInOrderWithNewGameValuesAndADigest) {
    SaveData::instance = std::make_shared<SaveData>();
    Vorn_SaveLoad::LoadProgress();
    EXPECT_TRUE(LogHas("New Game Creation Successful --> " + SavePath()));

    auto file = SavedFile();
    ASSERT_TRUE(file.is_object()) << SavedText();
    std::vector<std::string> keys;
    for (auto& [k, v] : file.items()) keys.push_back(k);
    // The order is part of the format, since the digest is taken over the text of the record and
    // moving a key would change it.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"LevelsUnlocked", "EventsUnlocked", "SelectedAvatar", "GTLevelsUnlocked",
                                        "MegaLevelsUnlocked", "ImpossibleLevelsUnlocked", "MultiplayerLevelsUnlocked",
                                        "ProfileName", "ProfileCreated", "isSound", "isMusic", "isVibration",
                                        "isRightControls", "Coins", "Players", "hashOfSaveData"}));
    for (const char* k : {"LevelsUnlocked", "GTLevelsUnlocked", "MegaLevelsUnlocked", "ImpossibleLevelsUnlocked",
                          "MultiplayerLevelsUnlocked"})
        EXPECT_EQ(file[k], 1) << k;
    for (const char* k : {"EventsUnlocked", "SelectedAvatar", "Coins"}) EXPECT_EQ(file[k], 0) << k;
    for (const char* k : {"isSound", "isMusic", "isVibration", "isRightControls"}) EXPECT_EQ(file[k], true) << k;
    // The comparison with 1 above would also hold for 1.0, so the integer type needs a check of
    // its own.
    EXPECT_TRUE(file["LevelsUnlocked"].is_number_integer());
    EXPECT_EQ(file["ProfileName"], "");
    EXPECT_EQ(file["ProfileCreated"], false);
    EXPECT_EQ(file["Players"], nlohmann::ordered_json::array());
    EXPECT_TRUE(std::regex_match(file["hashOfSaveData"].get<std::string>(), std::regex("[0-9a-f]{64}")));
    // Saving also stores the digest in the live record, not just in the file.
    EXPECT_EQ(file["hashOfSaveData"], SaveData::Instance().hashOfSaveData);
    // Indented for reading.
    EXPECT_NE(SavedText().find("\n  \"Coins\": 0,\n"), std::string::npos) << SavedText();
}

TEST_F(SaveFile, DigestIgnoresProfileAndAvatarButCoversCountersCoinsSettingsAndVehicles) {
    struct Change {
        const char* what;
        std::function<void(SaveData&)> apply;
        bool changesDigest;
    };
    // Each change must give a value other than the one in Sample(), or a row that expects a new
    // digest would fail for no reason and one that expects the old digest would prove nothing.
    const Change changes[] = {
        {"ProfileName", [](SaveData& d) { d.ProfileName = "ACE"; }, false},
        {"ProfileCreated", [](SaveData& d) { d.ProfileCreated = false; }, false},
        {"SelectedAvatar", [](SaveData& d) { d.SelectedAvatar = 5; }, false},
        {"Coins", [](SaveData& d) { d.Coins += 1; }, true},
        {"GTLevelsUnlocked", [](SaveData& d) { d.GTLevelsUnlocked = 5; }, true},
        {"EventsUnlocked", [](SaveData& d) { d.EventsUnlocked = 1; }, true},
        {"isVibration", [](SaveData& d) { d.isVibration = false; }, true},
        {"vehicle unlocked", [](SaveData& d) { d.Players[1].isLocked = false; }, true},
        {"vehicle stat", [](SaveData& d) { d.Players[0].playerRange = 9; }, true},
        {"vehicle name", [](SaveData& d) { d.Players[0].playerName = "Rover2"; }, true},
        {"vehicle added", [](SaveData& d) { d.Players.push_back(PlayerProps{}); }, true},
    };
    SaveData::instance = std::make_shared<SaveData>(Sample());
    Vorn_SaveLoad::SaveProgress();
    const std::string base = SavedFile()["hashOfSaveData"];
    for (const Change& c : changes) {
        // Starts again from the sample so that changes do not add up and each digest differs from
        // the base by one change at most.
        SaveData::instance = std::make_shared<SaveData>(Sample());
        c.apply(SaveData::Instance());
        Vorn_SaveLoad::SaveProgress();
        std::string digest = SavedFile()["hashOfSaveData"];
        // Checks both directions at once: a covered field must change the digest and an ignored
        // one must not.
        EXPECT_EQ(digest != base, c.changesDigest) << c.what;
    }
}

// Recomputes the digest outside the program, which pins down the exact text it covers: the record
// in file order, indented by two spaces, in unescaped UTF-8, with the avatar, profile and digest
// fields set back to their empty values. Needs python3 on the path; without it the command fails
// and so does the test.
TEST_F(SaveFile, DigestMatchesPythonHashlibOverTheReducedRecord) {
    const char* script = R"(import hashlib, json, sys
record = json.load(open(sys.argv[1], encoding="utf-8"))
stored = record["hashOfSaveData"]
record.update({"SelectedAvatar": 0, "ProfileName": "", "ProfileCreated": False, "hashOfSaveData": ""})
text = json.dumps(record, indent=2, ensure_ascii=False)
print("ok" if hashlib.sha256(text.encode("utf-8")).hexdigest() == stored else "mismatch " + stored)
)";
    std::string scriptPath = folder / "digest.py";
    ASSERT_TRUE(WriteFileAtomic(scriptPath, script, nullptr));
    SaveData::instance = std::make_shared<SaveData>(Sample());
    Vorn_SaveLoad::SaveProgress();

    // The paths stand in single quotes for the shell, and error output is joined to the normal
    // output so that a Python traceback appears in the failure message.
    std::string cmd = "python3 '" + scriptPath + "' '" + SavePath() + "' 2>&1";
    FILE* p = ::popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ASSERT_EQ(::pclose(p), 0) << out;
    // The script also exits with 0 after a mismatch, so the printed word decides.
    EXPECT_EQ(out, "ok\n");
}

TEST_F(SaveFile, HashGeneratorIsLowercaseSha256OfTheUtf8Text) {
    EXPECT_EQ(Vorn_SaveLoad::HashGenerator(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Vorn_SaveLoad::HashGenerator("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// The digest is not compared on loading: a wrong one is accepted and kept as it stands, and an
// unknown key is passed over. Fields missing from a vehicle take the values of a new one, here 0
// for each stat.
TEST_F(SaveFile, AHandEditedFileLoadsWithItsValuesAndAnyDigest) {
    WriteSave(R"({"Coins": 5000, "MegaLevelsUnlocked": 3, "hashOfSaveData": "not-a-digest",
                  "Players": [{"playerName": "Bus", "isLocked": false}], "unknownKey": [1, 2]})");
    SaveData::instance = std::make_shared<SaveData>();
    Vorn_SaveLoad::LoadProgress();
    SaveData& d = SaveData::Instance();
    EXPECT_TRUE(LogHas("Game Load Successful --> " + SavePath()));
    EXPECT_EQ(d.Coins, 5000);
    EXPECT_EQ(d.MegaLevelsUnlocked, 3);
    EXPECT_EQ(d.hashOfSaveData, "not-a-digest");
    ASSERT_EQ(d.Players.size(), 1u);
    EXPECT_EQ(d.Players[0], (PlayerProps{"Bus", 0, 0, 0, false}));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(SaveFile, AMissingKeyKeepsTheInMemoryValueAndAPresentListReplacesTheList) {
    WriteSave(R"({"Coins": 7, "Players": [{"playerName": "Solo"}]})");
    SaveData::instance = std::make_shared<SaveData>(Sample());
    // A new record has music on, so false after the load shows that the value in memory was kept
    // and not set to the default.
    SaveData::Instance().isMusic = false;
    Vorn_SaveLoad::LoadProgress();
    SaveData& d = SaveData::Instance();
    EXPECT_FALSE(d.isMusic);
    EXPECT_EQ(d.Coins, 7);
    EXPECT_EQ(d.GTLevelsUnlocked, 4);
    ASSERT_EQ(d.Players.size(), 1u);
    // The first sample vehicle is unlocked. Had the loaded entry been merged into it, isLocked
    // would be false here.
    EXPECT_TRUE(d.Players[0].isLocked) << "a loaded record starts from a new vehicle record";
}

// The name becomes the test name unchanged, so it may hold only letters, digits and underscores.
struct BadFile {
    const char* name;
    std::string content;
};

// SaveFile already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class UnusableSaveFiles : public SaveFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnusableSaveFiles, AreKeptAsideWhileANewGameGoesOn) {
    const std::string bad = GetParam().content;
    WriteSave(bad);
    SaveData::instance = std::make_shared<SaveData>();
    // Keeps hold of the object from before the load, to show below that loading fills the same
    // record and does not swap in another, which would leave other holders with a stale one.
    std::shared_ptr<SaveData> live = SaveData::instance;
    Vorn_SaveLoad::LoadProgress();

    // The player's file is kept, byte for byte, under a dated name.
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(SavedGame\.json\.corrupt-\d{8}T\d{6}Z)"))) << aside[0];
    // The fallback is "?" and not an empty text, because one case is an empty file and a failed
    // read would otherwise pass for it.
    EXPECT_EQ(ReadFile(folder / aside[0]).value_or("?"), bad);
    EXPECT_TRUE(LogStartsWith("The saved game " + SavePath() + " cannot be used ("));

    // The game goes on with the new-game record and a fresh, loadable file.
    EXPECT_EQ(SaveData::instance, live);
    SaveData fresh;
    // Saving the new game has filled in the digest, so it is copied over before the comparison;
    // every other compared field must equal a new record.
    fresh.hashOfSaveData = live->hashOfSaveData;
    EXPECT_EQ(*live, fresh);
    EXPECT_EQ(SavedFile()["Coins"], 0);
    // Cleared so that the success message can come only from the second load, which reads the file
    // the first one wrote.
    engine.log.Clear();
    Vorn_SaveLoad::LoadProgress();
    EXPECT_TRUE(LogHas("Game Load Successful --> " + SavePath()));
}

// Cut in half for the truncated case: 33 of its 67 characters remain, which end inside the
// playerName key. The coins before the cut are complete, yet the file must still be refused as a
// whole.
const std::string kValid = R"({"Coins": 100, "Players": [{"playerName": "A", "isLocked": false}]})";

// The cases cover text that does not parse, JSON whose top level is no object, and single values
// of the wrong type or range. Nothing is converted: "100" is no number, 0 is no false, and
// 3000000000 is above the 32-bit limit of 2147483647.
INSTANTIATE_TEST_SUITE_P(Files, UnusableSaveFiles,
                         ::testing::Values(BadFile{"not_json", "{{{ coins"}, BadFile{"empty", ""},
                                           BadFile{"truncated", kValid.substr(0, kValid.size() / 2)},
                                           BadFile{"array", "[1, 2]"}, BadFile{"null", "null"},
                                           BadFile{"coins_text", R"({"Coins": "100"})"},
                                           BadFile{"coins_fraction", R"({"Coins": 1.5})"},
                                           BadFile{"coins_beyond_32_bits", R"({"Coins": 3000000000})"},
                                           BadFile{"setting_number", R"({"isMusic": 0})"},
                                           BadFile{"name_null", R"({"ProfileName": null})"},
                                           BadFile{"players_object", R"({"Players": {"playerName": "A"}})"},
                                           BadFile{"vehicle_lock_text", R"({"Players": [{"isLocked": "no"}]})"},
                                           BadFile{"vehicle_not_object", R"({"Players": [3]})"},
                                           BadFile{"bad_utf8", "{\"ProfileName\": \"\xff\xfe\"}"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SaveFile, AWrongValueHalfWayChangesNothingInMemory) {
    // The two good values stand before the bad one, so a loader that applied keys as it read them
    // would already have set 999 coins.
    WriteSave(R"({"Coins": 999, "GTLevelsUnlocked": 9, "isSound": "loud"})");
    SaveData::instance = std::make_shared<SaveData>(Sample());
    Vorn_SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance().Coins, Sample().Coins);
    EXPECT_EQ(SaveData::Instance().GTLevelsUnlocked, Sample().GTLevelsUnlocked);
    EXPECT_EQ(AsideFiles().size(), 1u);
}

TEST_F(SaveFile, ASaveFileThatIsAFolderIsMovedAsideToo) {
    ASSERT_TRUE(CreateDirectories(SavePath()));
    // A file inside shows that the folder is moved with its content, not emptied or replaced.
    ASSERT_TRUE(WriteFileAtomic(SavePath() + "/inside", "kept", nullptr));
    Vorn_SaveLoad::LoadProgress();
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(folder / (aside[0] + "/inside")).value_or(""), "kept");
    EXPECT_TRUE(SavedFile().is_object());
}

// Saves without loading first, since a load would move the folder aside and the write would then
// succeed.
TEST_F(SaveFile, AFailedWriteLeavesTheOldFileAndSaysSo) {
    // A folder in the file's place makes the final rename fail, the way a broken disk would.
    ASSERT_TRUE(CreateDirectories(SavePath()));
    ASSERT_TRUE(WriteFileAtomic(SavePath() + "/inside", "kept", nullptr));
    SaveData::Instance().Coins = 10;
    Vorn_SaveLoad::SaveProgress();
    EXPECT_TRUE(LogStartsWith("Saving the game failed ("));
    EXPECT_EQ(ReadFile(SavePath() + "/inside").value_or(""), "kept");
    // The new content goes to a temporary file before the rename, and that file must be removed
    // when the rename fails.
    for (auto& name : folder.Entries()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

TEST_F(SaveFile, SavingReplacesTheWholeFileWithTheStateOfTheMoment) {
    SaveData::Instance().Coins = 1;
    Vorn_SaveLoad::SaveProgress();
    SaveData::Instance().Coins = 2;
    SaveData::Instance().Players.push_back(PlayerProps{"X", 1, 1, 1, true});
    Vorn_SaveLoad::SaveProgress();
    auto file = SavedFile();
    EXPECT_EQ(file["Coins"], 2);
    EXPECT_EQ(file["Players"].size(), 1u);
    // The compact dump fixes the key order within a vehicle too, which the digest depends on as
    // much as on the outer keys.
    EXPECT_EQ(file["Players"][0].dump(),
              R"({"playerName":"X","playerHealth":1,"playerDamage":1,"playerRange":1,"isLocked":true})");
}

// Deleting touches neither the live record nor the log, so the 5 coins stay in memory and the next
// save would write them again.
TEST_F(SaveFile, DeleteRemovesTheFileOnlyAndIsQuietWithoutOne) {
    std::size_t before = engine.log.lines().size();
    Vorn_SaveLoad::DeleteProgress();
    EXPECT_EQ(engine.log.lines().size(), before);
    SaveData::Instance().Coins = 5;
    Vorn_SaveLoad::SaveProgress();
    ASSERT_TRUE(PathExists(SavePath()));
    // Counted again after the save, so that only lines from the delete can make a difference.
    std::size_t lines = engine.log.lines().size();
    Vorn_SaveLoad::DeleteProgress();
    EXPECT_FALSE(PathExists(SavePath()));
    EXPECT_EQ(SaveData::Instance().Coins, 5);
    EXPECT_EQ(engine.log.lines().size(), lines);
}

TEST_F(SaveFile, ValueConstructorKeepsTheNewGameProfileAvatarAndDigest) {
    std::vector<PlayerProps> players{PlayerProps{"P", 1, 2, 3, false}};
    // The numbers 2 to 8 all differ, so swapped arguments are noticed. LevelsUnlocked comes fifth,
    // after the four mode counters. The settings are false because a new record has them on.
    SaveData d(2, 3, 4, 5, 6, 7, 8, false, false, false, false, players);
    EXPECT_EQ(d.GTLevelsUnlocked, 2);
    EXPECT_EQ(d.MegaLevelsUnlocked, 3);
    EXPECT_EQ(d.ImpossibleLevelsUnlocked, 4);
    EXPECT_EQ(d.MultiplayerLevelsUnlocked, 5);
    EXPECT_EQ(d.LevelsUnlocked, 6);
    EXPECT_EQ(d.EventsUnlocked, 7);
    EXPECT_EQ(d.Coins, 8);
    EXPECT_FALSE(d.isSound || d.isMusic || d.isVibration || d.isRightControls);
    EXPECT_EQ(d.Players, players);
    EXPECT_EQ(d.SelectedAvatar, 0);
    EXPECT_EQ(d.ProfileName, "");
    EXPECT_FALSE(d.ProfileCreated);
    EXPECT_EQ(d.hashOfSaveData, "");
}

TEST(SaveFileWithoutFolder, KeepsProgressInMemoryAndSaysSoOnce) {
    test::EngineHarness h;
    // Whether the message has been given is remembered outside the record, so it is reset here to
    // make the count independent of tests that ran before.
    Vorn_SaveLoad::Reset();
    SaveData::instance = std::make_shared<SaveData>();
    Vorn_SaveLoad::LoadProgress();
    Vorn_SaveLoad::SaveProgress();
    Vorn_SaveLoad::SaveProgress();
    std::size_t said = 0;
    // Adds 1 for each matching line, as true counts as 1. One load and two saves must give a
    // single line between them.
    for (auto& l : h.engine.log.lines()) said += l.text.starts_with("The saved game cannot be kept");
    EXPECT_EQ(said, 1u);
    // The digest is still computed when nothing can be written: 64 hex digits of SHA-256.
    EXPECT_EQ(SaveData::Instance().hashOfSaveData.size(), 64u);
    // Both are static and outlive the test, so they are put back for whatever runs next in the
    // same process.
    Vorn_SaveLoad::Reset();
    SaveData::instance.reset();
}

}  // namespace
}  // namespace vorn
