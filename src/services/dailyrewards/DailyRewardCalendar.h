#pragma once
// The daily-reward calendar: a row of numbered days (15 here), one claim per calendar day. The
// player claims day 1 on the first visit, day 2 on a later calendar day, and so on; after the last
// day the row starts over at day 1. Missing a day does not reset the row: the next claim is simply
// the next day of it. Its state (the days claimed in this row and the calendar day of the last
// claim) lives in the per-user storage, so it survives restarts and is not part of the save file.
//
// The calendar day comes from an injectable source (days since 1970-01-01 in the device's local
// time) so tests run on a date of their own. A date earlier than the last claim (a clock set back)
// allows no claim until the calendar has caught up again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn {

// One day's reward: an amount (below 1 means a reward that is only shown, not counted), the unit
// text of the message and the sprite path of the reward picture.
struct DailyReward {
    int amount = 0;
    std::string unit;
    std::string sprite;
};

class DailyRewardCalendar {
public:
    static constexpr int kDays = 15;
    static constexpr std::string_view kClaimedKey = "DailyRewardsClaimed";  // days claimed in this row
    static constexpr std::string_view kLastClaimKey = "DailyRewardsLastClaim";  // calendar day, or absent
    using DateSource = std::function<std::int64_t()>;
    // Called after a claim is recorded: the claimed day (1-based) and its reward.
    using ClaimHandler = std::function<void(int day, const DailyReward& reward)>;

    // rewards holds one entry per day; a calendar with fewer than kDays rewards claims nothing.
    explicit DailyRewardCalendar(std::vector<DailyReward> rewards, DateSource today = {});

    // Today's local calendar day on the device.
    static std::int64_t SystemDate();
    // The day (1-based) the next claim gets.
    int NextDay() const;
    bool CanClaim() const;
    // Records the claim of NextDay() and runs onClaim; false (and nothing changes) when today's
    // claim is already made or the calendar is unusable.
    bool Claim();
    const std::vector<DailyReward>& rewards() const { return rewards_; }

    ClaimHandler onClaim;

    // The rewards of a content object {"days": [{"amount", "unit", "sprite"}, ...]} with exactly
    // kDays entries; empty, with *error, otherwise.
    static std::optional<std::vector<DailyReward>> FromJson(const nlohmann::json& object, std::string* error);

private:
    std::int64_t Today() const;
    std::vector<DailyReward> rewards_;
    DateSource today_;
};

}  // namespace vorn
