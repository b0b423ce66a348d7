/*
 * Builds an engine on a manual clock and runs one frame.
 */
#include <gtest/gtest.h>
#include "engine/Engine.h"
using namespace vorn;
TEST(Smoke, Frame) { ManualClock c; Engine e(c); e.RunFrame(); }
