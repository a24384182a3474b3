/*
 * Declares mid_name and also passes on base_name's declaration through its include.
 */
#pragma once

#include <base/base.h>
#include <sys/stat.h>

#include <string>

std::string mid_name();
