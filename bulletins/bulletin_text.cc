#include "bulletins/bulletin_text.h"

#include <algorithm>
#include <array>

#include "files/text_reader.h"

namespace pool::bulletins {
namespace {

using files::append_line;
using files::TextReader;

constexpr std::size_t kTitleCut = 14;
constexpr std::size_t kLineChars = 255;
constexpr std::string_view kIndent = "          ";

constexpr std::string_view kPointsHeading1 =
    "                        Games      Winning     Last     Total";
constexpr std::string_view kPointsHeading2 =
    "               Name     Played    Percentage   Week     Points";
constexpr std::string_view kCashHeading1 =
    "                       Games    Winning    Last Week    Total";
constexpr std::string_view kCashHeading2 =
    "               Name    Played   Percent    Won  Lost    Money";
constexpr std::string_view kRule =
    "       --------------------------------------------------------";

// Scores line: @X0A, name, @X0B, games, @X0F, percent, @X0A, week, @X0C, total.
constexpr std::array<std::size_t, 10> kScoresFields = {4, 21, 4, 8, 4, 16, 4, 7, 4, 10};
enum ScoresField { s_name = 1, s_games = 3, s_percent = 5, s_week = 7, s_total = 9 };

// Cash line: @X0A, name, @X0B, games, @X0F, percent, @X0A, won, @X0C, lost,
// @X0D, money.
constexpr std::array<std::size_t, 12> kCashFields = {4, 21, 4, 6, 4, 12, 4, 7, 4, 7, 4, 10};
enum CashField { c_name = 1, c_games = 3, c_percent = 5, c_won = 7, c_lost = 9, c_money = 11 };

// Standings written before the door cut names to their column of 19 hold
// longer names whole: every later field is pushed along, and the ranking's
// cut at 72 characters took the end of the line (the colour before the
// scores' total, the last digits of the cash's Lost). Such a line is put
// back into the columns: the name cut to 19, the figures in their fields,
// and a Lost figure that lost digits left blank rather than shown wrong.
// Any other line is returned as it is.
constexpr std::size_t kNameChars = 19;
constexpr std::string_view kLineStart = "@X0A ";
constexpr std::string_view kGamesCode = " @X0B ";
constexpr std::size_t kScoresKeyChars = 8;
constexpr std::string_view kMoneyCodes = " @X0D  $";
constexpr std::size_t kFigureChars = 6;  // won and lost of the cash line

// Where the name of a line with a name over 19 characters ends (the games
// code), or npos.
std::size_t long_name_end(std::string_view line) {
  if (!line.starts_with(kLineStart)) return std::string_view::npos;
  const std::size_t end = line.find(kGamesCode, kLineStart.size());
  return end != std::string_view::npos && end > kLineStart.size() + kNameChars
             ? end
             : std::string_view::npos;
}

std::string name_in_column(std::string_view line, std::size_t name_end) {
  std::string name(line.substr(kLineStart.size(), name_end - kLineStart.size()));
  return std::string(kLineStart) + name.substr(0, kNameChars);
}

std::string fit_scores_line(std::string_view line) {
  const std::size_t name_end = long_name_end(line);
  if (name_end == std::string_view::npos || line.size() < kScoresKeyChars) {
    return std::string(line);
  }
  const std::string_view key = line.substr(line.size() - kScoresKeyChars);
  const std::string_view body = line.substr(0, line.size() - kScoresKeyChars);
  const std::size_t percent = body.find("@X0F", name_end);
  const std::size_t week = percent == std::string_view::npos ? percent : body.find("@X0A", percent);
  if (week == std::string_view::npos || week + 9 > body.size()) return std::string(line);
  return name_in_column(line, name_end) + std::string(body.substr(name_end, week + 9 - name_end)) +
         "  @X0C" + std::string(key);
}

std::string fit_cash_line(std::string_view line) {
  const std::size_t name_end = long_name_end(line);
  const std::size_t money = line.rfind(kMoneyCodes);
  if (name_end == std::string_view::npos || money == std::string_view::npos || money < name_end) {
    return std::string(line);
  }
  const std::string_view body = line.substr(0, money);
  const std::size_t percent = body.find("@X0F", name_end);
  const std::size_t won = percent == std::string_view::npos ? percent : body.find("@X0A ", percent);
  if (won == std::string_view::npos || won + 5 + kFigureChars > body.size()) {
    return std::string(line);
  }
  const std::size_t lost = won + 5 + kFigureChars + 4;  // after "@X0C"
  const std::string lost_figure = body.size() == lost + kFigureChars
                                      ? std::string(body.substr(lost))
                                      : std::string(kFigureChars, ' ');
  return name_in_column(line, name_end) +
         std::string(body.substr(name_end, won + 5 + kFigureChars - name_end)) + "@X0C" +
         lost_figure + std::string(line.substr(money));
}

std::string join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view piece : pieces) out.append(piece);
  return out;
}

// Lines 1 to 3 of an input: the title of line 2.
std::string read_title(TextReader& input) {
  input.read_line(kLineChars);
  std::string title = title_of(input.read_line(kLineChars));
  input.read_line(kLineChars);
  return title;
}

// The reset goes at the end of the last line, before its CR LF.
void end_with_reset(std::string& file) {
  const std::size_t at = file.ends_with("\r\n") ? file.size() - 2 : file.size();
  file.insert(at, kReset);
}

void skip_headings(TextReader& input) {
  for (int i = 0; i < 3; ++i) input.read_line(kLineChars);
}

}  // namespace

std::string title_of(std::string_view line) {
  return line.size() > kTitleCut ? std::string(line.substr(kTitleCut)) : std::string();
}

std::vector<std::string> cut_fields(std::string_view line, std::span<const std::size_t> lengths) {
  std::vector<std::string> fields;
  fields.reserve(lengths.size());
  for (std::size_t length : lengths) {
    const std::size_t take = std::min(length, line.size());
    fields.emplace_back(line.substr(0, take));
    line.remove_prefix(take);
  }
  return fields;
}

Rankings read_rankings(std::string_view scores_bulletin, std::string_view cash_bulletin) {
  Rankings out;
  TextReader scores(scores_bulletin);
  TextReader cash(cash_bulletin);
  out.points_title = read_title(scores);
  out.cash_title = read_title(cash);
  skip_headings(scores);
  skip_headings(cash);
  while (!scores.at_end()) {
    std::vector<std::string> f =
        cut_fields(fit_scores_line(scores.read_line(kLineChars)), kScoresFields);
    out.points.push_back({std::move(f[s_name]), std::move(f[s_games]), std::move(f[s_percent]),
                          std::move(f[s_week]), std::move(f[s_total])});
  }
  while (!cash.at_end()) {
    std::vector<std::string> f = cut_fields(fit_cash_line(cash.read_line(kLineChars)), kCashFields);
    out.cash.push_back({std::move(f[c_name]), std::move(f[c_games]), std::move(f[c_percent]),
                        std::move(f[c_won]), std::move(f[c_lost]), std::move(f[c_money])});
  }
  return out;
}

Bulletins make_bulletins(std::string_view scores_bulletin, std::string_view cash_bulletin) {
  return make_bulletins(read_rankings(scores_bulletin, cash_bulletin));
}

Bulletins make_bulletins(const Rankings& rankings) {
  Bulletins out;
  for (std::string* file : {&out.ascii_points, &out.ansi_points, &out.ascii_cash, &out.ansi_cash}) {
    append_line(*file, "");
  }
  append_line(out.ascii_points, join({kIndent, rankings.points_title}));
  append_line(out.ansi_points, join({kIndent, kYellow, rankings.points_title}));
  append_line(out.ascii_points, "");
  append_line(out.ansi_points, "");
  append_line(out.ascii_cash, join({kIndent, rankings.cash_title}));
  append_line(out.ansi_cash, join({kIndent, kYellow, rankings.cash_title}));
  append_line(out.ascii_cash, "");
  append_line(out.ansi_cash, "");

  append_line(out.ascii_points, kPointsHeading1);
  append_line(out.ascii_points, kPointsHeading2);
  append_line(out.ascii_points, join({kRule, " "}));
  append_line(out.ansi_points, join({kBlue, kPointsHeading1}));
  append_line(out.ansi_points, join({kBlue, kPointsHeading2}));
  append_line(out.ansi_points, join({kMagenta, kRule}));
  append_line(out.ascii_cash, kCashHeading1);
  append_line(out.ascii_cash, kCashHeading2);
  append_line(out.ascii_cash, join({kRule, " "}));
  append_line(out.ansi_cash, join({kBlue, kCashHeading1}));
  append_line(out.ansi_cash, join({kBlue, "               Name    Played   Percent    ", kGreen,
                                   "Won  ", kRed, "Lost    ", kBlue, "Money"}));
  append_line(out.ansi_cash, join({kMagenta, kRule, " "}));

  for (const PointsLine& p : rankings.points) {
    append_line(out.ascii_points, join({p.name, p.games, p.percent, p.week, p.total}));
    append_line(out.ansi_points, join({kGreen, p.name, kCyan, p.games, kWhite, p.percent, kGreen,
                                       p.week, kRed, p.total}));
  }
  for (const CashLine& c : rankings.cash) {
    append_line(out.ascii_cash, join({c.name, c.games, c.percent, c.won, c.lost, c.money}));
    append_line(out.ansi_cash, join({kGreen, c.name, kCyan, c.games, kWhite, c.percent, kGreen,
                                     c.won, kRed, c.lost, kMagenta, c.money}));
  }
  // The board's next screen starts in its own colours, not in the last
  // piece's.
  for (std::string* file : {&out.ansi_points, &out.ansi_cash}) end_with_reset(*file);
  return out;
}

}  // namespace pool::bulletins
