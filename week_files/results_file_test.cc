#include "week_files/results_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/door_fixture.h"

namespace pool::week_files {
namespace {

using pool::testing::crlf_lines;

TEST(ResultsFile, TenGamesMakeElevenLinesAndReadBack) {
  const std::vector<std::string> results = {"H", "V", "T", "H", "H", "V", "V", "H", "T", "H"};
  const std::string bytes = format_results(results, 45);
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 11);
  EXPECT_TRUE(bytes.ends_with("T\r\nH\r\n45\r\n"));

  const WeekResults read = parse_results(bytes, 10);
  EXPECT_EQ(read.results, results);
  EXPECT_EQ(read.total_text, "45");
  EXPECT_EQ(read.total, 45);
}

TEST(ResultsFile, ReadingCases) {
  struct Row {
    const char* name;
    std::string bytes;
    int games;
    std::vector<std::string> results;
    std::string total_text;
    std::optional<std::int32_t> total;
  } const rows[] = {
      {"letters keep their first character", crlf_lines({"Home", "V", "7"}), 2, {"H", "V"}, "7", 7},
      {"empty file after the season reset", "", 2, {"", ""}, "", 0},
      {"fewer lines than games", crlf_lines({"H", "12"}), 3, {"H", "1", ""}, "", 0},
      {"total not a number", crlf_lines({"H", "4x"}), 1, {"H"}, "4x", std::nullopt},
      {"no games: the first line is the total", crlf_lines({"21"}), 0, {}, "21", 21},
      // Last week's results ask for 14 lines and stop at the total line.
      {"reading 14 lines",
       crlf_lines({"T", "H", "33"}),
       14,
       {"T", "H", "3", "", "", "", "", "", "", "", "", "", "", ""},
       "",
       0},
  };
  for (const Row& row : rows) {
    const WeekResults read = parse_results(row.bytes, row.games);
    EXPECT_EQ(read.results, row.results) << row.name;
    EXPECT_EQ(read.total_text, row.total_text) << row.name;
    EXPECT_EQ(read.total, row.total) << row.name;
  }
}

TEST(ResultsFile, EndOfResultLines) {
  struct Row {
    const char* result;
    bool ends;
  } const rows[] = {{"", true},   {"0", true},  {"4", true},  {"9", true},
                    {"H", false}, {"V", false}, {"T", false}, {" ", false}};
  for (const Row& row : rows) EXPECT_EQ(ends_result_lines(row.result), row.ends) << row.result;
}

TEST(ResultsFile, SlotsOfTheActualResultsLine) {
  const std::string dots = ".";
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<std::string> first_slots;  // the rest of the 14 hold "."
    std::string total;
  } const rows[] = {
      {"ten games",
       crlf_lines({"H", "V", "T", "H", "H", "V", "V", "H", "T", "H", "45"}),
       {"H", "V", "T", "H", "H", "V", "V", "H", "T", "H"},
       "45"},
      {"one game", crlf_lines({"V", "7"}), {"V"}, "7"},
      {"lines cut to 3 characters", crlf_lines({"Home", "1234"}), {"Hom"}, "123"},
      {"a lone line stays in slot 1", crlf_lines({"45"}), {"45"}, "."},
      {"empty file", "", {""}, "."},
  };
  for (const Row& row : rows) {
    const ResultSlots slots = parse_result_slots(row.bytes);
    for (std::size_t i = 0; i < slots.games.size(); ++i) {
      const std::string& want = i < row.first_slots.size() ? row.first_slots[i] : dots;
      EXPECT_EQ(slots.games[i], want) << row.name << ", slot " << i + 1;
    }
    EXPECT_EQ(slots.total, row.total) << row.name;
  }

  // More lines than slots: the last line still goes to the total slot.
  std::string many;
  for (int i = 0; i < 20; ++i) many += "H\r\n";
  many += "30\r\n";
  const ResultSlots slots = parse_result_slots(many);
  EXPECT_EQ(slots.games[13], "H");
  EXPECT_EQ(slots.total, "30");
}

}  // namespace
}  // namespace pool::week_files
