#pragma once
// The layouts of the cross-promotion panel: Banner shows the icon and the name, Frame the icon only.
namespace vorn {

enum class Promo : int { Banner = 0, Frame = 1 };

}  // namespace vorn
