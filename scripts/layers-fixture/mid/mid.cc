/*
 * Builds "mid on base" by appending base_name's result to a prefix.
 */
#include "mid/mid.h"

#include "base/base.h"

std::string mid_name() { return "mid on " + base_name(); }
