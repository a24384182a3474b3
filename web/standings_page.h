#pragma once
// The board's web page of the pool: one self-contained HTML5 file (its CSS
// inline, no script, no outside font or image), read as well on a phone as
// on a wide screen. Pure.

#include <cstddef>
#include <string>

#include "web/page_data.h"

namespace pool::web {

// The rows of each table the page shows at most; a larger board's page says
// how many there are and that the JSON holds them all.
inline constexpr std::size_t kPageRows = 100;

// json_name: the JSON file written beside the page, named on the page when a
// table is cut ("" for none).
std::string format_standings_page(const PageData& data, const std::string& json_name);

}  // namespace pool::web
