#pragma once
// last.vpm: the scored week's results as sentences, one line per game in
// schedule order, then one empty line. Read by last week's results.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pool::week_files {

inline constexpr std::size_t kResultSentenceChars = 70;  // written and read cut to this

// The game's sentence with both names upper-cased, cut to its first 70
// characters. Nothing when result is not "H", "V" or "T" (only its first
// character counts; week 0 passes "0", which matches none).
std::optional<std::string> format_result_sentence(std::string_view result, std::string_view visitor,
                                                  std::string_view home);

struct GameResult {
  std::string result;  // "H", "V", "T" or anything else (no line)
  std::string visitor;
  std::string home;
};

// The whole file: a line for every game with a known result, then "".
std::string format_result_sentences(const std::vector<GameResult>& games);

// Pure: the first count lines, each cut to 70 characters ("" past the end).
std::vector<std::string> parse_result_sentences(std::string_view bytes, int count);

}  // namespace pool::week_files
