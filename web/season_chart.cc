#include "web/season_chart.h"

#include <algorithm>
#include <map>
#include <string>

#include "web/web_text.h"

namespace pool::web {

ChartData make_chart(const std::vector<week_files::LedgerWeek>& ledger) {
  ChartData chart;
  std::map<int, const week_files::LedgerWeek*> last_block;
  int first_week = 0;
  int previous = 0;
  for (const week_files::LedgerWeek& block : ledger) {
    if (!last_block.empty() && block.week < previous) {
      if (block.week <= first_week) {
        last_block.clear();  // a new season
      } else {
        // The sysop set the week back: the weeks from this one on are
        // scored again.
        last_block.erase(last_block.lower_bound(block.week), last_block.end());
      }
    }
    if (last_block.empty()) first_week = block.week;
    last_block[block.week] = &block;
    previous = block.week;
  }
  if (last_block.empty()) return chart;
  for (const auto& [week, block] : last_block) chart.weeks.push_back(week);

  std::vector<const week_files::LedgerLine*> leaders;
  for (const week_files::LedgerLine& line : last_block.rbegin()->second->lines) {
    if (line.rank >= 1 && line.rank <= 10) leaders.push_back(&line);
  }
  std::stable_sort(leaders.begin(), leaders.end(),
                   [](const auto* a, const auto* b) { return a->rank < b->rank; });
  std::map<std::string_view, std::size_t> leader_of;
  for (const week_files::LedgerLine* line : leaders) {
    if (leader_of.size() == 10 || leader_of.contains(line->name)) continue;
    leader_of.emplace(line->name, chart.leaders.size());
    chart.leaders.push_back({utf8_of(line->name), static_cast<int>(line->rank),
                             std::vector<std::int64_t>(chart.weeks.size())});
  }
  std::size_t w = 0;
  for (const auto& [week, block] : last_block) {
    for (const week_files::LedgerLine& line : block->lines) {
      const auto found = leader_of.find(line.name);
      if (found != leader_of.end()) chart.leaders[found->second].season_points[w] += line.points;
    }
    ++w;
  }
  for (ChartLeader& leader : chart.leaders) {
    for (std::size_t i = 1; i < leader.season_points.size(); ++i) {
      leader.season_points[i] += leader.season_points[i - 1];
    }
  }
  return chart;
}

namespace {

// One record of the ledger as the chart's scan sees it.
struct LedgerRecord {
  std::string_view text;  // without its line end
  int line_number = 0;    // the physical line it starts on
};

// The records of part of a ledger, split as its reader splits them (at a LF
// outside double quotes, a CR before it dropped), one at a time, without
// keeping them.
class RecordScanner {
 public:
  RecordScanner(std::string_view bytes, std::size_t from, int line_number)
      : bytes_(bytes), at_(from), line_number_(line_number) {}

  // The next record; false at the end or at a quote not closed before the
  // end (unclosed() then tells, and line_number() names its first line).
  bool next(LedgerRecord* record) {
    if (at_ >= bytes_.size()) return false;
    record->line_number = line_number_;
    // Up to the next LF; while the quotes before it are odd in number the
    // LF is inside a name, and the record goes on to the next one.
    std::size_t end = at_;
    std::size_t quotes = 0;
    int lines = 0;
    for (;;) {
      const std::size_t lf = bytes_.find('\n', end);
      const std::size_t stop = lf == std::string_view::npos ? bytes_.size() : lf;
      quotes += static_cast<std::size_t>(
          std::count(bytes_.begin() + static_cast<std::ptrdiff_t>(end),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(stop), '"'));
      end = stop;
      if (quotes % 2 == 0 || stop == bytes_.size()) break;
      ++lines;
      ++end;
    }
    if (quotes % 2 != 0) {
      unclosed_ = true;
      return false;
    }
    std::string_view text = bytes_.substr(at_, end - at_);
    if (text.ends_with('\r')) text.remove_suffix(1);
    record->text = text;
    at_ = end < bytes_.size() ? end + 1 : end;
    line_number_ += lines + 1;
    return true;
  }
  bool unclosed() const { return unclosed_; }
  std::size_t at() const { return at_; }
  int line_number() const { return line_number_; }

 private:
  std::string_view bytes_;
  std::size_t at_;
  int line_number_;
  bool unclosed_ = false;
};

// The leading decimal digits of text as a number (week and rank fields), or
// -1 when text does not start with one.
int leading_number(std::string_view text) {
  int value = -1;
  for (char c : text) {
    if (c < '0' || c > '9' || value > 100000) break;
    value = (value < 0 ? 0 : value * 10) + (c - '0');
  }
  return value;
}

// The name field of a record as written (quotes and all), between the
// first comma and the eighth comma from the end, with the one ' a
// spreadsheet's guard puts after the opening quote dropped (the reader drops
// it too): two records hold one name exactly when these are equal. "" when
// there is none.
std::string normal_name(std::string_view text) {
  const std::size_t first = text.find(',');
  std::size_t end = text.size();
  for (int i = 0; i < 8 && end != std::string_view::npos && end > 0; ++i) {
    end = text.rfind(',', end - 1);
  }
  if (first == std::string_view::npos || end == std::string_view::npos || end <= first) return "";
  std::string name(text.substr(first + 1, end - first - 1));
  if (name.starts_with("\"'")) name.erase(1, 1);
  return name;
}

ChartData chart_error(std::string error, std::string_view file_name) {
  // The reader names ledger.csv; a ledger found under another letter case
  // is named as it is on the disk.
  const std::string_view ledger_name = week_files::kLedgerFile;
  if (error.starts_with(ledger_name)) error.replace(0, ledger_name.size(), file_name);
  ChartData chart;
  chart.error = std::move(error);
  return chart;
}

}  // namespace

// A ledger of a large board holds a line per player per week: only the
// lines of the ten leaders are read through the ledger's reader (which
// checks them); of the others the scan takes the week and the rank.
ChartData chart_of_ledger(std::string_view bytes, std::string_view file_name) {
  std::string error;
  // The full reading of one record, its error named as the reader names it.
  const auto parse = [&](const LedgerRecord& record, week_files::LedgerLine* line) {
    std::string why;
    if (week_files::parse_ledger_line(record.text, line, &why)) return true;
    error = std::string(week_files::kLedgerFile) + " line " + std::to_string(record.line_number) +
            ": " + why;
    return false;
  };
  const auto unclosed = [&](int line_number) {
    return chart_error(std::string(week_files::kLedgerFile) + " line " +
                           std::to_string(line_number) +
                           ": a name's double quote is not closed before the end of the file",
                       file_name);
  };

  // The header, then each run of records of one week (a block): its week
  // and its first record.
  struct Block {
    int week;
    std::size_t from;
  };
  std::vector<Block> blocks;
  RecordScanner all(bytes, 0, 1);
  LedgerRecord record;
  if (!all.next(&record)) return all.unclosed() ? unclosed(1) : ChartData{};
  if (record.text != week_files::kLedgerHeader) {
    std::vector<week_files::LedgerWeek> unused;
    week_files::parse_ledger(bytes.substr(0, record.text.size()), &unused, &error);
    return chart_error(error, file_name);
  }
  // Every record's place, kept so the leaders' lines are found without
  // splitting the ledger again.
  struct Place {
    std::size_t from;
    std::uint32_t size;
    std::int32_t line_number;
  };
  std::vector<Place> places;
  places.reserve(bytes.size() / 48);
  for (std::size_t from = all.at(); all.next(&record); from = all.at()) {
    int week = leading_number(record.text);
    if (week < 0) {
      // No digits first: a minus sign, or damage.
      week_files::LedgerLine line;
      if (!parse(record, &line)) return chart_error(error, file_name);
      week = line.week;
    }
    if (blocks.empty() || blocks.back().week != week) {
      blocks.push_back({week, places.size()});
    }
    places.push_back({from, static_cast<std::uint32_t>(record.text.size()), record.line_number});
  }
  if (all.unclosed()) return unclosed(all.line_number());
  if (blocks.empty()) return {};
  const auto record_at = [&](std::size_t i) {
    return LedgerRecord{bytes.substr(places[i].from, places[i].size), places[i].line_number};
  };

  // The leaders: ranked 1 to 10 in the last block, their name fields as
  // written.
  std::vector<std::string> leaders;
  for (std::size_t i = blocks.back().from; i < places.size(); ++i) {
    const std::string_view text = record_at(i).text;
    const int rank = leading_number(text.substr(text.rfind(',') + 1));
    if (rank >= 1 && rank <= 10) leaders.push_back(normal_name(text));
  }
  std::vector<week_files::LedgerWeek> ledger;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    ledger.push_back({static_cast<std::int16_t>(blocks[b].week), {}});
    const std::size_t to = b + 1 < blocks.size() ? blocks[b + 1].from : places.size();
    for (std::size_t i = blocks[b].from; i < to; ++i) {
      const LedgerRecord one = record_at(i);
      // The name field follows the week's comma, its guard dropped; a
      // leader's is followed by the comma of the picked count.
      const std::size_t comma = one.text.find(',');
      std::string_view rest =
          comma == std::string_view::npos ? std::string_view() : one.text.substr(comma + 1);
      const bool guarded = rest.starts_with("\"'");
      if (guarded) rest.remove_prefix(2);
      const bool leader = std::any_of(leaders.begin(), leaders.end(), [&](std::string_view name) {
        if (guarded) {
          if (!name.starts_with('"')) return false;
          name.remove_prefix(1);
        }
        return rest.size() > name.size() && rest[name.size()] == ',' && rest.starts_with(name);
      });
      if (!leader) continue;
      week_files::LedgerLine line;
      if (!parse(one, &line)) return chart_error(error, file_name);
      ledger.back().lines.push_back(std::move(line));
    }
  }
  return make_chart(ledger);
}

}  // namespace pool::web
