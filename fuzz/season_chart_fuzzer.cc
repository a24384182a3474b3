// The leaders' chart of the board's web page, read from any ledger.csv
// bytes: never a crash; at most ten leaders, each with a figure for every
// week; a refused ledger names the file and a line. Where the ledger's own
// reader takes the bytes, the chart's scan (which reads only the leaders'
// lines through it) draws exactly the chart of the reader's weeks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "web/season_chart.h"
#include "week_files/season_ledger.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pool::fuzz::require;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pool::web::ChartData chart = pool::web::chart_of_ledger(bytes, "ledger.csv");
  if (!chart.error.empty()) {
    require(chart.error.starts_with("ledger.csv line "), "a refusal names the file and a line");
    require(chart.leaders.empty() && chart.weeks.empty(), "a refused ledger draws nothing");
  }
  require(chart.leaders.size() <= 10, "at most ten leaders");
  for (const pool::web::ChartLeader& leader : chart.leaders) {
    require(leader.season_points.size() == chart.weeks.size(), "a figure for every week");
    require(leader.rank >= 1 && leader.rank <= 10, "a leader is ranked 1 to 10");
  }

  std::vector<pool::week_files::LedgerWeek> weeks;
  std::string error;
  if (pool::week_files::parse_ledger(bytes, &weeks, &error)) {
    const pool::web::ChartData full = pool::web::make_chart(weeks);
    require(chart.error.empty(), "a ledger the reader takes gives a chart");
    require(chart.weeks == full.weeks, "the scan's weeks are the reader's");
    require(chart.leaders.size() == full.leaders.size(), "the scan's leaders are the reader's");
    for (std::size_t i = 0; i < full.leaders.size(); ++i) {
      require(chart.leaders[i].name == full.leaders[i].name &&
                  chart.leaders[i].rank == full.leaders[i].rank &&
                  chart.leaders[i].season_points == full.leaders[i].season_points,
              "each leader's line is the reader's");
    }
  }
  return 0;
}
