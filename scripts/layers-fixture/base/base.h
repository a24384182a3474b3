/*
 * Declares base_name, which takes nothing and returns its string by value.
 */
#pragma once

#include <string>

std::string base_name();
