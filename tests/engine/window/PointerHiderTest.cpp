// The mouse pointer hides only while the game asks and the mouse is still, and returns on a move.
#include <gtest/gtest.h>

#include "engine/window/PointerHider.h"

namespace vorn {
namespace {

TEST(PointerHider, HidesWhenIdleWhileAskedAndShowsOnAMove) {
    PointerHider p;
    EXPECT_TRUE(p.Visible(false, 100)) << "menus always show it";
    EXPECT_FALSE(p.Visible(true, 100)) << "driving, never moved";
    p.Moved(100);
    EXPECT_TRUE(p.Visible(true, 100 + PointerHider::kIdleSeconds - 0.01));
    EXPECT_FALSE(p.Visible(true, 100 + PointerHider::kIdleSeconds + 0.01));
    EXPECT_TRUE(p.Visible(false, 200)) << "a menu brings it back";
    p.Moved(300);
    EXPECT_TRUE(p.Visible(true, 300)) << "a move brings it back at once";
}

}  // namespace
}  // namespace vorn
