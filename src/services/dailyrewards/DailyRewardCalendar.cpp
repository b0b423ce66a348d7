/*
 * Keeps the player's place in a row of daily rewards as two numbers in PlayerPrefs: how many days
 * are claimed and the day of the last claim. CanClaim compares that day with today, NextDay turns
 * the count into the next day number, and Claim uses both before it stores the new state and calls
 * onClaim. FromJson builds the reward list the constructor takes.
 */
#include "services/dailyrewards/DailyRewardCalendar.h"

#include <chrono>
#include <ctime>

#include "engine/storage/KeyValueStore.h"

namespace vorn {

DailyRewardCalendar::DailyRewardCalendar(std::vector<DailyReward> rewards, DateSource today)
    : rewards_(std::move(rewards)), today_(std::move(today)) {}

std::int64_t DailyRewardCalendar::SystemDate() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Counts local calendar dates, so the number changes at local midnight. tm counts years from
    // 1900 and months from 0: 124, 4, 1 is 2024-05-01, which gives 19844.
    std::chrono::year_month_day ymd{std::chrono::year(local.tm_year + 1900),
                                    std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                    std::chrono::day(static_cast<unsigned>(local.tm_mday))};
    return std::chrono::sys_days(ymd).time_since_epoch().count();
}

std::int64_t DailyRewardCalendar::Today() const { return today_ ? today_() : SystemDate(); }

int DailyRewardCalendar::NextDay() const {
    int claimed = PlayerPrefs::GetInt(kClaimedKey, 0);
    // A stored count outside the row (edited storage) starts the row over rather than indexing past it.
    if (claimed < 0 || claimed >= kDays) claimed = 0;
    // A stored 14 gives day 15. Once 15 is stored, the check above turns it into 0 and the next
    // claim is day 1.
    return claimed + 1;
}

bool DailyRewardCalendar::CanClaim() const {
    if (static_cast<int>(rewards_.size()) < kDays) return false;
    if (!PlayerPrefs::HasKey(kLastClaimKey)) return true;
    // Strictly later: after a claim on day 19844, 19844 is refused and 19845 allowed.
    return Today() > PlayerPrefs::GetInt(kLastClaimKey, 0);
}

bool DailyRewardCalendar::Claim() {
    if (!CanClaim()) return false;
    int day = NextDay();
    PlayerPrefs::SetInt(kClaimedKey, day);
    PlayerPrefs::SetInt(kLastClaimKey, static_cast<int>(Today()));
    // Saved before the handler runs, so the handler already sees the claim recorded. The index
    // below is in range because CanClaim requires kDays rewards.
    PlayerPrefs::Save();
    if (onClaim) onClaim(day, rewards_[static_cast<std::size_t>(day - 1)]);
    return true;
}

// Stops at the first problem and returns no partial row.
std::optional<std::vector<DailyReward>> DailyRewardCalendar::FromJson(const nlohmann::json& object,
                                                                      std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<std::vector<DailyReward>> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (!object.is_object() || !object.contains("days") || !object["days"].is_array())
        return fail("needs a \"days\" array");
    const auto& days = object["days"];
    if (days.size() != kDays)
        return fail("needs " + std::to_string(kDays) + " days, has " + std::to_string(days.size()));
    std::vector<DailyReward> rewards;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const auto& d = days[i];
        std::string where = "day " + std::to_string(i + 1);
        if (!d.is_object()) return fail(where + " is not an object");
        if (!d.contains("amount") || !d["amount"].is_number_integer())
            return fail(where + ": \"amount\" must be an integer");
        if (!d.contains("unit") || !d["unit"].is_string()) return fail(where + ": \"unit\" must be a text");
        DailyReward r;
        auto amount = d["amount"].get<std::int64_t>();
        // Checked on the 64-bit value, before it is narrowed to int.
        if (amount > 1000000 || amount < -1000000) return fail(where + ": \"amount\" is out of range");
        r.amount = static_cast<int>(amount);
        r.unit = d["unit"].get<std::string>();
        // The sprite is optional; when it is missing or not a text it stays empty and the day is
        // still accepted.
        if (d.contains("sprite") && d["sprite"].is_string()) r.sprite = d["sprite"].get<std::string>();
        rewards.push_back(std::move(r));
    }
    return rewards;
}

}  // namespace vorn
