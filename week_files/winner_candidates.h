#pragma once
// winsort.vp1 and winsort.vp2: the work files of the weekly winner's
// tie-break. Three lines per candidate, in roster order: the name, the total
// points guess, the home score guess.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/status.h"

namespace pool::week_files {

struct WinnerCandidate {
  std::string name;  // up to 25 characters when read
  std::int16_t total_guess = 0;
  std::int16_t home_guess = 0;

  bool operator==(const WinnerCandidate&) const = default;
};

std::string format_winner_candidates(const std::vector<WinnerCandidate>& candidates);

// Pure: candidates up to the end of the text; an empty text has none. An
// error naming the line when a guess line is not a decimal number.
files::Status parse_winner_candidates(std::string_view bytes,
                                      std::vector<WinnerCandidate>* candidates);

}  // namespace pool::week_files
