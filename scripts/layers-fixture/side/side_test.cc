/*
 * Checks base_name's exact text directly, without going through side_name.
 */
#include <gtest/gtest.h>

#include "base/base.h"

TEST(Side, StandsOnTheBase) { EXPECT_EQ(base_name(), "base"); }
