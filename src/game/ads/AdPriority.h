#pragma once
// The network tried first for interstitials and rewarded videos.
namespace vorn {

enum class AdPriority : int { Primary = 0, Secondary = 1 };

}  // namespace vorn
