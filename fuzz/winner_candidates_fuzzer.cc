// winsort.vp1 and winsort.vp2, the weekly winner's tie-break: candidates
// read are written and read back the same; an error names the line whose
// word is not a number.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/text_lines.h"
#include "week_files/winner_candidates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pool::week_files;
  using pool::fuzz::require;
  const std::string_view bytes = pool::fuzz::as_text(data, size);
  std::vector<WinnerCandidate> read;
  pool::files::Status error;
  if ((error = parse_winner_candidates(bytes, &read)).ok()) {
    require(read.size() <= size, "no more candidates than the file holds bytes");
    for (const WinnerCandidate& candidate : read) {
      require(candidate.name.size() <= 25, "a name is at most 25 characters");
    }
    std::vector<WinnerCandidate> again;
    require((error = parse_winner_candidates(format_winner_candidates(read), &again)).ok(),
            "written candidates read");
    require(again == read, "written candidates read as the same candidates");
  } else {
    require(pool::fuzz::names_line_without_number(bytes, error.message()),
            "the error names the line that is not a number");
  }

  // The candidates the run writes, names as the roster holds them.
  FuzzedDataProvider provider(data, size);
  std::vector<WinnerCandidate> written(provider.ConsumeIntegralInRange<int>(0, 8));
  for (WinnerCandidate& candidate : written) {
    candidate.name = pool::fuzz::one_line(provider.ConsumeRandomLengthString(25));
    candidate.total_guess = provider.ConsumeIntegral<std::int16_t>();
    candidate.home_guess = provider.ConsumeIntegral<std::int16_t>();
  }
  std::vector<WinnerCandidate> back;
  require((error = parse_winner_candidates(format_winner_candidates(written), &back)).ok(),
          "the run's candidates read");
  require(back == written, "the run's candidates read as written");
  return 0;
}
