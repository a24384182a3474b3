/*
 * Returns the fixed text that the mid and side functions build on.
 */
#include "base/base.h"

#include <string>

std::string base_name() { return "base"; }
