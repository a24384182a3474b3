#pragma once
// The page's figures as JSON for a board's own web modules, every table
// whole: docs/standings.schema.json is its schema. Pure.

#include <string>

#include "web/page_data.h"

namespace pool::web {

inline constexpr int kJsonFormat = 1;

std::string format_standings_json(const PageData& data);

}  // namespace pool::web
