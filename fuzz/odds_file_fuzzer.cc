// odds.vpm, the teams' won games of an Auto-Magic week. Odds read are
// written and read back the same; an error names the line whose word is
// not a number.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_lines.h"
#include "week_files/odds_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::week_files;
  using pool::fuzz::require;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  std::vector<GameOdds> odds;
  pool::files::Status error;
  if (!(error = parse_odds_file(bytes, &odds)).ok()) {
    require(pool::fuzz::names_line_without_number(bytes, error.message()),
            "the error names the line that is not a number");
    return 0;
  }
  require(odds.size() <= size, "no more games than the file holds bytes");
  std::vector<std::int16_t> wins;
  for (const GameOdds& game : odds) {
    wins.push_back(game.visitor_wins);
    wins.push_back(game.home_wins);
  }
  std::vector<GameOdds> again;
  require((error = parse_odds_file(format_odds_file(wins), &again)).ok(), "written odds read");
  require(again == odds, "written odds read as the same odds");
  return 0;
}
