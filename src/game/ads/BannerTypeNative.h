#pragma once
// The size of a screen's own banner (NativeBanner): the 300 × 250 box or the 320 × 50 strip.
namespace vorn {

enum class BannerTypeNative : int { Adaptive = 0, Banner = 1 };

}  // namespace vorn
