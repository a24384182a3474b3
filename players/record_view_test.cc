#include "players/record_view.h"

#include <gtest/gtest.h>

#include <string>

#include "players/player_record.h"

namespace pool::players {
namespace {

// A record as a damaged or foreign writer may leave it: length bytes beyond
// their fields and bytes left over past each string's length.
std::string untidy_record() {
  PlayerRecord record = blank_record();
  record.name = "ANN";
  record.picks[0] = "V";
  record.cash = -5;
  record.season_points = 300;
  std::string bytes = encode_record(record);
  bytes[RecordLayout::name + 10] = 'Z';  // past the name's 3 characters
  bytes[RecordLayout::picks + 2] = 7;    // game B: length 7 in a field of 1
  bytes[RecordLayout::last_picks] = 0;   // game A: empty, its letter left
  bytes[RecordLayout::last_picks + 1] = 'Q';
  bytes[RecordLayout::played] = static_cast<char>(200);
  bytes[RecordLayout::next_picks + 26] = 0;  // game N: empty
  bytes[RecordLayout::next_picks + 27] = '\x01';
  return bytes;
}

TEST(RecordView, NormalizeWritesWhatEncodingTheDecodedRecordWrites) {
  std::string bytes = untidy_record();
  const std::string expected = encode_record(*decode_record(bytes));
  ASSERT_NE(bytes, expected);
  RecordView(bytes.data()).normalize();
  EXPECT_EQ(bytes, expected);
}

TEST(RecordView, ReadsAndWritesTheFieldsOfTheLayout) {
  std::string bytes = untidy_record();
  RecordView view(bytes.data());
  EXPECT_EQ(view.name(), "ANN");
  EXPECT_EQ(view.int32_at(RecordLayout::cash), -5);
  EXPECT_EQ(view.int16_at(RecordLayout::season_points), 300);
  EXPECT_EQ(view.letter_at(RecordLayout::picks, 0), "V");
  EXPECT_EQ(view.letter_at(RecordLayout::picks, 1), "H");  // the length taken as the field's 1
  EXPECT_EQ(view.letter_at(RecordLayout::last_picks, 0), "");
  EXPECT_TRUE(view.letter_is(RecordLayout::picks, 0, 'V'));
  EXPECT_FALSE(view.letter_is(RecordLayout::last_picks, 0, 'Q'));

  view.set_int32(RecordLayout::cash, -2147483647 - 1);
  view.set_int16(RecordLayout::week_points, -32768);
  view.set_wager(RecordLayout::wagers, 13, 123456789);
  view.set_letter(RecordLayout::next_picks, 13, 'T');
  const PlayerRecord record = *decode_record(bytes);
  EXPECT_EQ(record.cash, -2147483647 - 1);
  EXPECT_EQ(record.week_points, -32768);
  EXPECT_EQ(record.wagers[13], 123456789);
  EXPECT_EQ(record.next_picks[13], "T");
  EXPECT_EQ(record.season_points, 300);  // its neighbours untouched
  EXPECT_EQ(record.home_guess, 0);
}

}  // namespace
}  // namespace pool::players
