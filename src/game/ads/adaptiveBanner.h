#pragma once
// The size of the ad manager's second banner: the 300 × 250 box (still called adaptive) or the
// standard 320 × 50 strip.
namespace vorn {

enum class adaptiveBanner : int { Adaptive = 0, Banner = 1 };

}  // namespace vorn
