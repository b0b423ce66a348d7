// The calendar: one claim per calendar day, days in order, the row starting over, a clock set back.
#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "services/dailyrewards/DailyRewardCalendar.h"
#include "support/GameFixture.h"

namespace vorn {
namespace {

class Calendar : public test::GameFixture {
protected:
    Calendar() {
        // The amount is ten times the day number, so a recorded claim shows whether day and reward
        // belong together.
        for (int i = 1; i <= DailyRewardCalendar::kDays; ++i) rewards.push_back({i * 10, "Coins", "shape:circle"});
        // The calendar asks for the day through this lambda, so a test moves the clock by changing
        // today.
        calendar = std::make_unique<DailyRewardCalendar>(rewards, [this] { return today; });
        calendar->onClaim = [this](int day, const DailyReward& r) { claims.emplace_back(day, r.amount); };
    }
    std::vector<DailyReward> rewards;
    std::int64_t today = 20000;
    std::unique_ptr<DailyRewardCalendar> calendar;
    std::vector<std::pair<int, int>> claims;
};

TEST_F(Calendar, OneClaimPerCalendarDayInOrder) {
    EXPECT_TRUE(calendar->Claim());
    EXPECT_FALSE(calendar->Claim()) << "the same day";
    today += 1;
    EXPECT_TRUE(calendar->Claim());
    today += 5;  // a gap keeps the row
    EXPECT_TRUE(calendar->Claim());
    EXPECT_EQ(claims, (std::vector<std::pair<int, int>>{{1, 10}, {2, 20}, {3, 30}}));
}

// Day 15 pays 150. The new object starts from stored progress, not from the old object, and can
// claim because the loop moves today on after the last claim too.
TEST_F(Calendar, RowStartsOverAfterDayFifteenAndSurvivesANewCalendarObject) {
    for (int i = 0; i < DailyRewardCalendar::kDays; ++i, ++today) ASSERT_TRUE(calendar->Claim());
    EXPECT_EQ(claims.back(), std::make_pair(15, 150));
    DailyRewardCalendar again(rewards, [this] { return today; });
    EXPECT_EQ(again.NextDay(), 1);
    EXPECT_TRUE(again.CanClaim());
}

// The claim is on day 20000. Day 19997 is refused although nothing was claimed on it; 20001 is
// later than the last claim and is allowed.
TEST_F(Calendar, AClockSetBackAllowsNoClaimUntilItCatchesUp) {
    ASSERT_TRUE(calendar->Claim());
    today -= 3;
    EXPECT_FALSE(calendar->CanClaim());
    today += 4;
    EXPECT_TRUE(calendar->CanClaim());
}

// 99 is more than the row's 15 days, and NextDay must still give a valid day number.
TEST_F(Calendar, BadStoredCountStartsTheRowOver) {
    PlayerPrefs::SetInt(DailyRewardCalendar::kClaimedKey, 99);
    EXPECT_EQ(calendar->NextDay(), 1);
}

TEST(CalendarContent, NeedsFifteenWellFormedDays) {
    std::string error;
    EXPECT_FALSE(DailyRewardCalendar::FromJson(nlohmann::json::parse(R"({"days": []})"), &error));
    EXPECT_NE(error.find("15"), std::string::npos);
    nlohmann::json ok{{"days", nlohmann::json::array()}};
    // Only amount and unit are given, so a day is well formed without the third field used in the
    // fixture.
    for (int i = 0; i < 15; ++i) ok["days"].push_back({{"amount", 5}, {"unit", "Coins"}});
    EXPECT_TRUE(DailyRewardCalendar::FromJson(ok, &error));
    ok["days"][3]["amount"] = "five";
    EXPECT_FALSE(DailyRewardCalendar::FromJson(ok, &error));
    // Messages count days from 1, so index 3 is reported as day 4.
    EXPECT_NE(error.find("day 4"), std::string::npos);
}

}  // namespace
}  // namespace vorn
