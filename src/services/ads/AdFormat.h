#pragma once
// The kinds of ad the networks serve. The names are the ones the simulation settings and the
// `state` output use.
#include <array>
#include <optional>
#include <string_view>

namespace vorn {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

inline constexpr std::size_t kAdFormatCount = 5;
inline constexpr std::array<AdFormat, kAdFormatCount> kAllAdFormats = {
    AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::RewardedInterstitial, AdFormat::AppOpen};

constexpr std::string_view AdFormatName(AdFormat f) {
    switch (f) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
        case AdFormat::RewardedInterstitial: return "rewarded_interstitial";
        case AdFormat::AppOpen: return "app_open";
    }
    return "unknown";
}

constexpr std::optional<AdFormat> AdFormatFromName(std::string_view name) {
    for (AdFormat f : kAllAdFormats)
        if (AdFormatName(f) == name) return f;
    return std::nullopt;
}

constexpr std::size_t IndexOf(AdFormat f) { return static_cast<std::size_t>(f); }

}  // namespace vorn
