// The best medal of each level in the records file beside the save: a better medal replaces a
// lesser one, a lesser or the same never lowers it, and what was kept before is the backup.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/Files.h"
#include "game/core/LevelRecords.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

// Offers medals to LevelRecords and reads the result back through a reopened instance and from the
// JSON itself. An offer returns true only when it raises the medal kept for that mode and level.
// Both are zero-based in the calls, so mode 2, level 4 is "impossible", "5" in the file.
class MedalRecords : public test::GameFixture {
protected:
    std::string Path() const { return folder / "records.json"; }
    nlohmann::ordered_json Read(const std::string& path) const {
        return nlohmann::ordered_json::parse(ReadFile(path).value_or(""), nullptr, false);
    }
    LevelRecords& Reopen() {
        LevelRecords::Reset();
        return LevelRecords::Instance();
    }
};

struct MedalOffer {
    Medal medal;
    bool better;
    const char* kept;
};

TEST_F(MedalRecords, ABetterMedalReplacesALesserOneAndNothingLowersIt) {
    // The rows run in order on one level, so each starts from the medal the rows before it left;
    // moving one changes what the later ones expect.
    const MedalOffer medalOffers[] = {
        {Medal::None, false, ""},         {Medal::Silver, true, "silver"}, {Medal::Bronze, false, "silver"},
        {Medal::Silver, false, "silver"}, {Medal::None, false, "silver"},  {Medal::Author, true, "author"},
        {Medal::Gold, false, "author"},
    };
    for (const MedalOffer& o : medalOffers) {
        // The instance is fetched anew for each row because Reopen below replaces it.
        EXPECT_EQ(LevelRecords::Instance().OfferMedal(2, 4, o.medal), o.better) << Medals::Key(o.medal);
        // Kept across runs, in the file.
        EXPECT_EQ(Reopen().Get(2, 4).medal, o.kept) << Medals::Key(o.medal);
    }
    auto doc = Read(Path());
    EXPECT_EQ(doc["modes"]["impossible"]["5"]["medal"], "author");
    // Only silver and author were accepted, so the backup holds silver. It also shows that the
    // refused gold wrote nothing: another write would have moved "author" into the backup.
    EXPECT_EQ(Read(Path() + ".bak")["modes"]["impossible"]["5"]["medal"], "silver");
    // Only that level of that mode.
    EXPECT_EQ(Reopen().Get(2, 3).medal, "");
    EXPECT_EQ(Reopen().Get(0, 4).medal, "");
    EXPECT_FALSE(PathExists(SavePath())) << "medals never go into the save";
}

TEST_F(MedalRecords, KeepTheStuntScoreBesideThem) {
    LevelRecords& r = LevelRecords::Instance();
    EXPECT_TRUE(r.OfferStuntScore(0, 0, 900));
    EXPECT_TRUE(r.OfferMedal(0, 0, Medal::Bronze));
    EXPECT_TRUE(r.OfferMedal(0, 0, Medal::Gold));
    LevelRecord got = Reopen().Get(0, 0);
    EXPECT_EQ(got.bestStuntScore, 900);
    EXPECT_EQ(got.medal, "gold");
}

TEST_F(MedalRecords, AMedalOfALaterBuildStays) {
    std::string error;
    // FromKey turns "platinum" into None, so comparing by that alone would let the author medal
    // overwrite it. The offer must be refused and the text kept as it is.
    ASSERT_TRUE(WriteFileAtomic(Path(), R"({"format": 1, "modes": {"gt": {"1": {"medal": "platinum"}}}})", &error));
    LevelRecords& r = Reopen();
    EXPECT_FALSE(r.OfferMedal(0, 0, Medal::Author));
    EXPECT_EQ(Reopen().Get(0, 0).medal, "platinum");
}

TEST_F(MedalRecords, NoLevelOrModeOutOfRange) {
    LevelRecords& r = LevelRecords::Instance();
    EXPECT_FALSE(r.OfferMedal(4, 0, Medal::Gold));
    EXPECT_FALSE(r.OfferMedal(-1, 0, Medal::Gold));
    EXPECT_FALSE(r.OfferMedal(0, -1, Medal::Gold));
    // A refused offer must not even create the file.
    EXPECT_FALSE(PathExists(Path()));
}

}  // namespace
}  // namespace vorn
