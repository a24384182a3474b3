#pragma once
// The chart of the season's leaders: the season points, week by week, of the
// ten players ranked first after the latest run, from the season ledger
// (ledger.csv, week_files/season_ledger.h). Pure.

#include <string_view>
#include <vector>

#include "web/page_data.h"
#include "week_files/season_ledger.h"

namespace pool::web {

// The season is the ledger's weeks from the last start of a season on: a
// week numbered no higher than the first week of the season before it
// (week 1 after week 17) starts a new one, and any other week below the one
// before it was scored again after the sysop set the week back, which
// replaces that week and drops the weeks after it. Its week numbers in
// order; the leaders are the players ranked 1 to 10 in its latest week,
// best first; each one's season points are the sum of its week points up to
// each week (0 before its first).
ChartData make_chart(const std::vector<week_files::LedgerWeek>& ledger);

// The chart of the whole ledger's text. The leaders' lines are read through
// the ledger's reader, of the others only the week and the rank are taken:
// a damaged leader's line, a header that is not the ledger's, a quote not
// closed or a line without a week number gives no chart and the reader's
// error, naming file_name and the line.
ChartData chart_of_ledger(std::string_view bytes, std::string_view file_name);

}  // namespace pool::web
