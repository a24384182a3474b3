/*
 * Builds "side on base" by appending base_name's result to a prefix.
 */
#include <base/base.h>

#include <string>

std::string side_name() { return "side on " + base_name(); }
