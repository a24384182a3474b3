// The floor of the weekly run: the same week closed by a plain program of
// its own, so the benchmark measures the door's run against the work no run
// can avoid, on the same machine in the same run, and checks that both
// leave the same files behind.
//
// It shares no code with the door: its own reading of the configuration,
// its own 308-byte record layout, its own text layouts. Every input is read
// once; the records are scored in place in the one copy of pool.vpm, looked
// up through one hash table; the bulletins are ranked in memory. The files
// are written as the door's commit writes them: each one whole beside its
// old self and made durable, a journal naming them made durable, the
// directory made durable, then each put in place and the directory made
// durable again. No screen, no lock.
//
//   weekly_run_floor TOTAL HOME   (in the door directory: pool.cnf, pool.vpm,
//                                  users.vpm, results.tmp, teams.vpm,
//                                  weekly.vpm, high.vpm, cash.vpm, WEEKn;
//                                  TOTAL and HOME: the last game's total and
//                                  home score as the results were entered)
//
// It closes the week as the door does today, where the door settled what
// the old program left open or wrong: the tie-breaker guesses are cleared
// with the picks and the winner's tie-breaks use the guesses the week was
// scored on (none for a player without picks); a player without picks
// still has the week turned over (archived, next week's early picks
// carried in); a blank pick never wins; a name longer than the bulletins'
// column of 19 is cut to it; lastweek.vpm holds the winner's correct picks
// without the bonus.
//
// The season's ledger ledger.csv (when there is one) gives every name's
// games picked and correct picks of the weeks before; the winning
// percentage is the correct picks over the games picked, those weeks and
// this one, and the week's lines are added to the ledger.
//
// What it leaves out: the season's end (a run with no next week file),
// the Auto-Magic draw of results, the run log and the undo backup. A
// roster that names one player twice is scored twice, place by place; the
// door has not been compared with it on such a roster.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "weekly_run_floor: %s\n", what.c_str());
  std::exit(1);
}

std::string read_file(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(name + ": " + std::strerror(errno));
  std::string bytes;
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail(name + ": " + std::strerror(errno));
    if (got == 0) break;
    bytes.append(buffer.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

bool exists(const std::string& name) { return ::access(name.c_str(), F_OK) == 0; }

// The lines of a CR LF (or LF) text; a last line without its end counts.
std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view cut(std::string_view text, std::size_t most) {
  return text.substr(0, std::min(text.size(), most));
}

// A leading decimal integer after blanks, 0 when there is none.
long leading_number(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    if (value > 0xFFFFFFFFL) value %= 0x100000000L;
  }
  return negative ? -value : value;
}

std::int16_t low16(long value) {
  return static_cast<std::int16_t>(
      static_cast<std::uint16_t>(static_cast<unsigned long>(value) & 0xFFFFU));
}
std::int32_t low32(long value) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<unsigned long>(value) & 0xFFFFFFFFU));
}

// Blanks in front up to width; a longer text stays whole.
void put_right(std::string& out, std::string_view text, std::size_t width) {
  if (text.size() < width) out.append(width - text.size(), ' ');
  out += text;
}
void put_right(std::string& out, long value, std::size_t width) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  put_right(out, std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// --- The configuration: 24 lines, the texts cut to their lengths. ---------

struct Config {
  std::array<std::string, 25> text;       // lines 1 to 24 as held
  long kept = 0;                          // line 2
  std::array<std::int16_t, 25> number{};  // lines 15 to 19
};

Config read_config(std::string_view bytes) {
  const std::vector<std::string_view> lines = split_lines(bytes);
  Config config;
  std::size_t at = 0;
  auto next_text = [&](std::size_t most) {
    return std::string(at < lines.size() ? cut(lines[at++], most) : std::string_view());
  };
  // A number skips empty lines before it, as the number reader skips line ends.
  auto next_number = [&]() -> long {
    while (at < lines.size() && lines[at].find_first_not_of(' ') == std::string_view::npos) ++at;
    if (at >= lines.size()) return 0;
    return leading_number(lines[at++]);
  };
  static constexpr std::array<std::size_t, 25> kLengths{0,   255, 0,   21,  255, 255, 255, 255, 255,
                                                        255, 255, 255, 255, 255, 25,  0,   0,   0,
                                                        0,   0,   255, 20,  8,   8,   255};
  for (int line = 1; line <= 24; ++line) {
    if (line == 2) {
      config.kept = low32(next_number());
    } else if (line >= 15 && line <= 19) {
      config.number[static_cast<std::size_t>(line)] = low16(next_number());
    } else {
      config.text[static_cast<std::size_t>(line)] =
          next_text(kLengths[static_cast<std::size_t>(line)]);
    }
  }
  return config;
}

constexpr const char* kConfigNotes[] = {
    "Line  1 - Door Driver Use HANDSHAKE,BIOS,INTERRUPT or PCBTRAP",
    "Line  2 - Number kept by the door",
    "Line  3 - BBS System Name",
    "Line  4 - Initial welcome screen.",
    "Line  5 - Closing screen",
    "Line  6 - Allow next week game picking early.",
    "Line  7 - Drive:\\Path\\ Bulletin Scores File",
    "Line  8 - Drive:\\Path\\ Bulletin of Cash Winners",
    "Line  9 - Drive:\\Path\\ Weekly Winners Bulletin",
    "Line 10 - Drive:\\Path\\ Special Sysop Bulletin",
    "Line 11 - Reset Users Picks to HOME or NULL after Maintenance.",
    "Line 12 - LOCKED or UNLOCKED",
    "Line 13 - Sysop Name",
    "Line 14 - Remote Maintenance User Name or NONAME",
    "Line 15 - Bonus points for the last game's exact total (poolsetup set bonus)",
    "Line 16 - Minimum number of Games for Winning Percentage",
    "Line 17 - Current Week Number, Start with 0 if new",
    "Line 18 - Number of games this week",
    "Line 19 - Cycle Manually (0) or Auto-Magic Mode (Every 1 - # of days)",
    "Line 20 - Week number starting at. 'NUMBER ONLY!!!'",
    "Line 21 - Type of Pool being run",
    "Line 22 - Date time to lock the door YYMMDDHH",
    "Line 23 - Current date time created by door",
    "Line 24 - Text - Day, time to lock the door",
};

std::string format_config(const Config& config) {
  std::string out;
  for (int line = 1; line <= 24; ++line) {
    if (line == 2) {
      out += std::to_string(config.kept);
    } else if (line >= 15 && line <= 19) {
      out += std::to_string(config.number[static_cast<std::size_t>(line)]);
    } else {
      out += config.text[static_cast<std::size_t>(line)];
    }
    out += "\r\n";
  }
  out += "\r\n" + std::string(64, '~') + "\r\n";
  out += "Settings of the pool door - change them with poolsetup set DIR KEY VALUE\r\n\r\n";
  for (const char* note : kConfigNotes) out += std::string(note) + "\r\n";
  return out + "\r\n";
}

// --- pool.vpm: records of 308 bytes, worked on where they lie. -------------

constexpr std::size_t kRecord = 308;
constexpr std::size_t kName = 0, kPicks = 26, kLastPicks = 54, kWagers = 82, kCash = 138,
                      kWeekWon = 142, kWeekLost = 146, kNextPicks = 150, kNextWagers = 178,
                      kNextTotal = 234, kNextHome = 236, kLastWagers = 238, kPlayed = 294,
                      kWeekPoints = 296, kTotalGuess = 298, kSeasonPoints = 300, kHomeGuess = 302,
                      kWeeksScored = 304, kGamesPlayed = 306;
// A team's season record, in the last three 16-bit slots.
constexpr std::size_t kTeamWins = 302, kTeamLosses = 304, kTeamTies = 306;

class Record {
 public:
  explicit Record(char* bytes) : p_(reinterpret_cast<unsigned char*>(bytes)) {}
  std::int16_t i16(std::size_t at) const {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p_[at] | (p_[at + 1] << 8)));
  }
  std::int32_t i32(std::size_t at) const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p_[at]) |
                                     (static_cast<std::uint32_t>(p_[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(p_[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(p_[at + 3]) << 24));
  }
  void set16(std::size_t at, long value) {
    const auto bits = static_cast<std::uint16_t>(static_cast<unsigned long>(value));
    p_[at] = static_cast<unsigned char>(bits & 0xFFU);
    p_[at + 1] = static_cast<unsigned char>(bits >> 8);
  }
  void set32(std::size_t at, long value) {
    const auto bits = static_cast<std::uint32_t>(static_cast<unsigned long>(value));
    for (std::size_t i = 0; i < 4; ++i)
      p_[at + i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFFU);
  }
  // A string of at most most characters after its length byte.
  std::string_view text(std::size_t at, std::size_t most) const {
    return {reinterpret_cast<const char*>(p_ + at + 1), std::min<std::size_t>(p_[at], most)};
  }
  void set_text(std::size_t at, std::string_view value) {
    p_[at] = static_cast<unsigned char>(value.size());
    std::memcpy(p_ + at + 1, value.data(), value.size());
  }
  std::string_view name() const { return text(kName, 25); }
  std::string_view pick(std::size_t at, int game) const {
    return text(at + 2 * static_cast<std::size_t>(game), 1);
  }
  void set_pick(std::size_t at, int game, std::string_view value) {
    set_text(at + 2 * static_cast<std::size_t>(game), value);
  }
  std::int32_t wager(std::size_t at, int game) const {
    return i32(at + 4 * static_cast<std::size_t>(game));
  }
  void set_wager(std::size_t at, int game, long value) {
    set32(at + 4 * static_cast<std::size_t>(game), value);
  }

 private:
  unsigned char* p_;
};

// A fresh record for a name: blanks, then the starting values.
std::string new_record(std::string_view name) {
  std::string bytes(kRecord, ' ');
  Record record(bytes.data());
  record.set_text(kName, cut(name, 25));
  for (int k = 0; k < 14; ++k) {
    record.set_pick(kPicks, k, "H");
    record.set_pick(kLastPicks, k, " ");
    record.set_pick(kNextPicks, k, " ");
    record.set_wager(kWagers, k, 0);
    record.set_wager(kNextWagers, k, 0);
    record.set_wager(kLastWagers, k, 0);
  }
  record.set_text(kPlayed, "N");
  record.set16(kNextTotal, 0);
  record.set16(kNextHome, 0);
  record.set32(kCash, 1000);
  record.set32(kWeekWon, 0);
  record.set32(kWeekLost, 0);
  for (std::size_t at = kWeekPoints; at <= kGamesPlayed; at += 2) record.set16(at, 0);
  return bytes;
}

// The records, and an open-addressed table of where each name's first
// record lies (the table holds record numbers; the names stay in the
// records). Free records ("*") are kept apart, first one first.
class PoolFile {
 public:
  explicit PoolFile(std::string bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() % kRecord != 0) fail("pool.vpm: its size is not a whole number of records");
    const std::size_t count = bytes_.size() / kRecord;
    grow(count);
    for (std::size_t n = 0; n < count; ++n) {
      if (at(n).name() == "*") {
        free_.push_back(n);
      } else {
        note(n);
      }
    }
  }
  // The record of that name, a new one when there is none (in the first
  // free record, else at the end).
  std::size_t find_or_enrol(std::string_view name) {
    if (name == "*" && next_free_ < free_.size()) return free_[next_free_];
    std::size_t slot = std::hash<std::string_view>{}(name)&mask_;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask_) {
      if (at(slots_[slot] - 1).name() == name) return slots_[slot] - 1;
    }
    std::size_t n = bytes_.size() / kRecord;
    const std::string fresh = new_record(name);
    if (next_free_ < free_.size()) {
      n = free_[next_free_++];
      bytes_.replace(n * kRecord, kRecord, fresh);
    } else {
      bytes_ += fresh;
    }
    if (2 * (++names_) > slots_.size()) {
      grow(names_);
      for (std::size_t m = 0; m < bytes_.size() / kRecord; ++m) {
        if (at(m).name() != "*" || m == n) note(m);
      }
    } else {
      slots_[slot] = n + 1;
    }
    return n;
  }
  Record at(std::size_t n) { return Record(bytes_.data() + n * kRecord); }
  const std::string& bytes() const { return bytes_; }

 private:
  void grow(std::size_t names) {
    std::size_t size = 16;
    while (size < 2 * names + 2) size *= 2;
    slots_.assign(size, 0);
    mask_ = size - 1;
    names_ = 0;
  }
  // Records the place of record n's name unless an earlier record has it.
  void note(std::size_t n) {
    const std::string_view name = at(n).name();
    std::size_t slot = std::hash<std::string_view>{}(name)&mask_;
    for (; slots_[slot] != 0; slot = (slot + 1) & mask_) {
      if (at(slots_[slot] - 1).name() == name) return;
    }
    slots_[slot] = n + 1;
    ++names_;
  }

  std::string bytes_;
  std::vector<std::size_t> slots_;  // record number + 1; 0: empty
  std::size_t mask_ = 0;
  std::size_t names_ = 0;
  std::vector<std::size_t> free_;
  std::size_t next_free_ = 0;
};

// --- The standings. ---------------------------------------------------------

struct Entry {
  std::int32_t key;
  std::uint32_t line;  // which text
};

// The partition sort the door's ranking has always used (its order of
// equal keys is part of the bulletins): pivot the middle key, exchange
// from both ends, then each side in turn; the larger side by looping.
void partition_sort(std::vector<Entry>& entries, long low, long high) {
  while (low < high) {
    long i = low, j = high;
    const std::int32_t pivot = entries[static_cast<std::size_t>((low + high) / 2)].key;
    do {
      while (entries[static_cast<std::size_t>(i)].key < pivot) ++i;
      while (pivot < entries[static_cast<std::size_t>(j)].key) --j;
      if (i <= j) {
        std::swap(entries[static_cast<std::size_t>(i)], entries[static_cast<std::size_t>(j)]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - low < high - i) {
      if (low < j) partition_sort(entries, low, j);
      low = i;
    } else {
      if (i < high) partition_sort(entries, i, high);
      high = j;
    }
  }
}

// The winning percentage with two decimals, after blanks up to width: the
// correct picks over the games picked.
void put_percentage(std::string& out, long correct, long picked, std::int16_t minimum,
                    std::size_t width) {
  double value = 0;
  if (picked > 0 && picked >= minimum) {
    value = static_cast<double>(std::min(std::max(correct, 0L), picked)) /
            static_cast<double>(picked) * 100.0;
  }
  char text[400];
  const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
  put_right(out, std::string_view(text, static_cast<std::size_t>(end - text)), width);
}

// A name's games picked and correct picks in the season's ledger.
struct Picks {
  long picked = 0;
  long correct = 0;
};

// ledger.csv: a header line, then per line the week, the name in double
// quotes ("" for a quote, one ' in front when it would start a formula),
// then picked, correct and six more figures. Only the two counts are kept.
std::unordered_map<std::string, Picks> read_ledger(std::string_view text) {
  std::unordered_map<std::string, Picks> picks;
  std::size_t at = text.find('\n');
  at = at == std::string_view::npos ? text.size() : at + 1;
  while (at < text.size()) {
    const std::size_t quote = text.find('"', at);
    if (quote == std::string_view::npos) fail("ledger.csv: a line without a name");
    std::string name;
    std::size_t i = quote + 1;
    for (; i < text.size(); ++i) {
      if (text[i] != '"') {
        name += text[i];
      } else if (i + 1 < text.size() && text[i + 1] == '"') {
        name += '"';
        ++i;
      } else {
        break;
      }
    }
    if (!name.empty() && name[0] == '\'') name.erase(0, 1);
    // After the closing quote: ",picked,correct,..."
    long figures[2] = {0, 0};
    std::size_t field = i + 2;
    for (long& figure : figures) {
      const auto [end, fault] =
          std::from_chars(text.data() + field, text.data() + text.size(), figure);
      if (fault != std::errc()) fail("ledger.csv: a count that is no number");
      field = static_cast<std::size_t>(end - text.data()) + 1;
    }
    Picks& sum = picks[name];
    sum.picked += figures[0];
    sum.correct += figures[1];
    const std::size_t end = text.find('\n', field);
    at = end == std::string_view::npos ? text.size() : end + 1;
  }
  return picks;
}

// The name without its trailing blanks, as the ledger keeps it.
std::string_view cut_blanks(std::string_view name) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return name;
}

// One ledger line with CR LF.
std::string ledger_line(int week, std::string_view name, long picked, long correct, long bonus,
                        long points, long won, long lost, long cash, long rank) {
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  std::string out = std::to_string(week) + ",\"";
  if (!name.empty() && std::string_view("=+-@'\t\r").find(name[0]) != std::string_view::npos) {
    out += '\'';
  }
  for (const char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  for (const long figure : {picked, correct, bonus, points, won, lost, cash, rank}) {
    out += ',';
    out += std::to_string(figure);
  }
  out += "\r\n";
  return out;
}

// Lines of text kept end to end in one buffer.
class Lines {
 public:
  void reserve(std::size_t lines, std::size_t bytes) {
    ends_.reserve(lines);
    text_.reserve(bytes);
  }
  void add(std::string_view line) {
    text_ += line;
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
  }
  std::string_view operator[](std::size_t n) const {
    const std::uint32_t begin = n == 0 ? 0 : ends_[n - 1];
    return std::string_view(text_).substr(begin, ends_[n] - begin);
  }
  std::size_t size() const { return ends_.size(); }

 private:
  std::string text_;
  std::vector<std::uint32_t> ends_;
};

// The ranked bulletin: its six heading lines, then the lines highest key
// first; texts holds each player's line cut to 72 characters. With a
// leader (the scores bulletin), the lines that carry the leader's name in
// their name column come first, the rest after them in ranked order.
std::string ranked(bool points, int week, const Lines& texts, std::vector<Entry> entries,
                   const std::string* leader, std::vector<std::uint32_t>* order = nullptr) {
  partition_sort(entries, 0, static_cast<long>(entries.size()) - 1);
  std::string out = "\r\n";
  if (points) {
    out += "         @X0E         Current Player Standing's   Week " + std::to_string(week) +
           "\r\n\r\n"
           "         @X09               Games      Winning     Last     Total \r\n"
           "         @X09      Name     Played    Percentage   Week     Points \r\n";
  } else {
    out += "         @X0E          Top Cash Money Winner's    Week " + std::to_string(week) +
           "\r\n\r\n"
           "         @X09              Games    Winning    Last Week    Total \r\n"
           "         @X09      Name    Played   Percent    @X0AWon  @X0CLost   @X09 Money\r\n";
  }
  out += "@X0D       --------------------------------------------------------\r\n";
  out.reserve(out.size() + entries.size() * 84);
  auto leads = [&](std::string_view text) {
    std::string_view piece = text.substr(std::min<std::size_t>(4, text.size()), 20);
    while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
    return piece == *leader;
  };
  for (int pass = leader ? 0 : 1; pass < 2; ++pass) {
    for (std::size_t n = entries.size(); n-- > 0;) {
      // Ranked order reads the texts all over their buffer: a few ahead
      // are fetched while this one is copied.
      if (n >= 16) __builtin_prefetch(texts[entries[n - 16].line].data());
      const std::string_view text = texts[entries[n].line];
      if (leader && leads(text) != (pass == 0)) continue;
      if (order) order->push_back(entries[n].line);
      const std::size_t begin = out.size();
      out += text;
      if (points) {
        put_right(out, static_cast<long>(entries[n].key), 8);
      } else {
        out += " @X0D  $";
        put_right(out, static_cast<long>(entries[n].key), 5);
      }
      // The leader's move keeps 85 characters of a line.
      if (leader && out.size() - begin > 85) out.resize(begin + 85);
      out += "\r\n";
    }
  }
  return out;
}

// Nearest total guess at or under the actual one (a 0 is under every
// total); only when every guess went over, the smallest excess. The
// candidates kept, in order.
template <typename Guess>
std::vector<std::size_t> closest(const std::vector<std::size_t>& candidates, Guess guess,
                                 long actual) {
  bool all_over = !candidates.empty();
  for (const std::size_t c : candidates) {
    const long g = guess(c);
    if (g == 0 || g <= actual) all_over = false;
  }
  long minimum = 100;
  for (const std::size_t c : candidates) {
    const long g = guess(c);
    if (all_over) {
      minimum = std::min(minimum, g - actual);
    } else if (g <= actual) {
      minimum = std::min(minimum, actual - g);
    }
  }
  std::vector<std::size_t> kept;
  for (const std::size_t c : candidates) {
    const long g = guess(c);
    if (all_over ? g - actual == minimum : (g <= actual && actual - g == minimum))
      kept.push_back(c);
  }
  return kept;
}

// --- Writing: each file whole beside itself, then all put in place. --------

void sync_fd(int fd, const std::string& name) {
  if (::fsync(fd) != 0) fail(name + ": " + std::strerror(errno));
}

void write_durably(const std::string& name, std::string_view bytes) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) fail(name + ": " + std::strerror(errno));
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) fail(name + ": " + std::strerror(errno));
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  sync_fd(fd, name);
  if (::close(fd) != 0) fail(name + ": " + std::strerror(errno));
}

void sync_directory() {
  const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) fail(std::string(".: ") + std::strerror(errno));
  sync_fd(fd, ".");
  ::close(fd);
}

// Each file is written whole beside its old self as soon as it is made
// (and its memory let go); commit then names them all in a journal and
// puts them in place.
class Staging {
 public:
  void stage(const std::string& name, std::string_view bytes) {
    write_durably(name + ".flr", bytes);
    journal_ += "P " + name + "\n";
    names_.push_back(name);
  }
  void commit(const std::vector<std::string>& removed) {
    for (const std::string& name : removed) journal_ += "R " + name + "\n";
    write_durably("floor.jnl.tmp", journal_ + "end\n");
    sync_directory();
    if (::rename("floor.jnl.tmp", "floor.jnl") != 0) fail("floor.jnl: rename");
    sync_directory();
    for (const std::string& name : names_) {
      if (::rename((name + ".flr").c_str(), name.c_str()) != 0) fail(name + ": rename");
    }
    for (const std::string& name : removed) ::unlink(name.c_str());
    sync_directory();
    ::unlink("floor.jnl");
    sync_directory();
  }

 private:
  std::string journal_ = "floor journal\n";
  std::vector<std::string> names_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) fail("usage: weekly_run_floor TOTAL HOME");
  const long last_game_total = low16(leading_number(argv[1]));
  const long last_game_home_score = low16(leading_number(argv[2]));

  Config config = read_config(read_file("pool.cnf"));
  const std::int16_t week = config.number[17];
  const int games = std::min<int>(std::max<int>(config.number[18], 0), 14);
  const long bonus = config.number[15];
  const std::int16_t minimum = config.number[16];
  const bool reset_home = config.text[11] == "HOME";

  PoolFile pool(read_file("pool.vpm"));
  const std::string roster_text = read_file("users.vpm");
  std::vector<std::string_view> roster = split_lines(roster_text);
  for (std::string_view& name : roster) name = cut(name, 25);
  const std::string results_text = read_file("results.tmp");
  const std::vector<std::string_view> results = split_lines(results_text);
  auto result_line = [&](std::size_t n) {
    return n < results.size() ? results[n] : std::string_view();
  };
  const std::string teams_text = read_file("teams.vpm");
  const std::string weekly_text = read_file("weekly.vpm");
  std::string high = exists("high.vpm") ? read_file("high.vpm") : std::string();
  std::string ledger = exists("ledger.csv") ? read_file("ledger.csv") : std::string();
  std::unordered_map<std::string, Picks> season_picks = read_ledger(ledger);
  if (ledger.empty()) ledger = "week,name,picked,correct,bonus,points,won,lost,cash,rank\r\n";
  if (ledger.back() != '\n') ledger += "\r\n";
  std::string cash_leader;
  bool cash_changed = false, high_changed = false;
  std::string next_week_name = "WEEK" + std::to_string(week + 1);
  if (!exists(next_week_name)) next_week_name = "week" + std::to_string(week + 1);
  const std::string next_week_text = read_file(next_week_name);

  // The listing of the picks as they stand before scoring.
  std::string view =
      "@X0E                   Listing of all player picks for Week " + std::to_string(week) +
      "\r\n\r\n" +
      "@X0D                Name      Wins Played A B C D E F G H I J K L M N PTS/HOME\r\n";
  Lines view_lines;
  view_lines.reserve(roster.size(), roster.size() * 98);
  std::vector<std::size_t> place_of;  // each roster name's record
  place_of.reserve(roster.size());
  std::string listed;
  for (const std::string_view name : roster) {
    place_of.push_back(pool.find_or_enrol(name));
    const Record record = pool.at(place_of.back());
    listed = "$RED$";
    listed.reserve(100);
    put_right(listed, record.name(), 25);
    listed += "$WHITE$";
    put_right(listed, record.i16(kSeasonPoints), 4);
    listed += "$BLUE$";
    put_right(listed, record.text(kPlayed, 1), 5);
    listed += "$GREEN$";
    const bool none = record.pick(kPicks, 0) == " ";
    for (int k = 0; k < 14; ++k) {
      put_right(listed, none || k >= games ? std::string_view(".") : record.pick(kPicks, k),
                k == 0 ? 5 : 2);
    }
    put_right(listed, record.i16(kTotalGuess), 4);
    put_right(listed, record.i16(kHomeGuess), 3);
    listed.resize(std::min<std::size_t>(listed.size(), 100));
    view_lines.add(listed);
  }

  // The scoring walk, in roster order.
  const long actual_total = leading_number(result_line(static_cast<std::size_t>(games)));
  std::int16_t week_high = 0;
  std::int16_t best_points = 0;
  std::int32_t best_cash = 1000;
  std::string winners_line;
  Lines score_texts, cash_texts;
  std::vector<Entry> score_keys, cash_keys;
  score_texts.reserve(roster.size(), roster.size() * 72);
  cash_texts.reserve(roster.size(), roster.size() * 72);
  score_keys.reserve(roster.size());
  cash_keys.reserve(roster.size());
  // This week's picks kept as last week's, then the new week's picks (next
  // week's early ones when there are); the guesses go with the picks they
  // were made for.
  auto turn_week_over = [reset_home](Record& record) {
    for (int k = 0; k < 14; ++k) {
      record.set_pick(kLastPicks, k, record.pick(kPicks, k));
      record.set_wager(kLastWagers, k, record.wager(kWagers, k));
      record.set_pick(kPicks, k, reset_home ? "H" : " ");
      record.set_wager(kWagers, k, 0);
    }
    record.set16(kTotalGuess, 0);
    record.set16(kHomeGuess, 0);
    if (record.pick(kNextPicks, 0) != " ") {
      for (int k = 0; k < 14; ++k) {
        record.set_pick(kPicks, k, record.pick(kNextPicks, k));
        record.set_wager(kWagers, k, record.wager(kNextWagers, k));
        record.set_wager(kNextWagers, k, 0);
      }
      record.set16(kTotalGuess, record.i16(kNextTotal));
      record.set16(kHomeGuess, record.i16(kNextHome));
      record.set_text(kPlayed, "Y");
      record.set_pick(kNextPicks, 0, " ");
    }
  };
  // The guesses each roster place's week was scored on (none, 0, when it
  // was not scored): the winner's tie-breaks are decided on them.
  std::vector<std::pair<long, long>> guesses(roster.size());
  std::vector<long> picks_right(roster.size(), 0);  // without the bonus
  // Each place's ledger line but its rank: week, name, picked, correct,
  // bonus, points, won, lost, cash.
  struct LedgerWeek {
    std::string name;
    long picked = 0, correct = 0, bonus = 0, points = 0, won = 0, lost = 0, cash = 0;
  };
  std::vector<LedgerWeek> ledger_weeks(roster.size());
  for (std::size_t place = 0; place < roster.size(); ++place) {
    Record record = pool.at(place_of[place]);
    LedgerWeek& line = ledger_weeks[place];
    line.name = std::string(record.name());
    record.set_text(kPlayed, "N");
    if (record.pick(kPicks, 0) == " ") {
      // No picks, nothing scored; the week still turns over.
      record.set16(kWeekPoints, 0);
      if (games > 0) turn_week_over(record);
    } else if (games == 0) {
      record.set32(kWeekWon, 0);
      record.set32(kWeekLost, 0);
    } else {
      record.set16(kGamesPlayed, record.i16(kGamesPlayed) + games);
      std::int64_t won = 0, lost = 0, cash = record.i32(kCash);
      long correct = 0;
      for (int k = 0; k < games; ++k) {
        const std::string_view result = cut(result_line(static_cast<std::size_t>(k)), 1);
        const std::int32_t wager = record.wager(kWagers, k);
        const std::string_view pick = record.pick(kPicks, k);
        if (!pick.empty() && pick != " " && result == pick) {
          ++correct;
          won += wager;
          cash += 2 * static_cast<std::int64_t>(wager);
          if (wager > 10) {
            won -= 10;
            cash -= 10;
            record.set_wager(kWagers, k, static_cast<long>(wager) - 10);
          }
        } else {
          lost += wager;
        }
      }
      record.set32(kWeekWon, static_cast<long>(won));
      record.set32(kWeekLost, static_cast<long>(lost));
      record.set32(kCash, static_cast<long>(cash));
      const long right = correct;
      if (actual_total == record.i16(kTotalGuess)) correct += bonus;
      record.set16(kSeasonPoints, record.i16(kSeasonPoints) + correct);
      record.set16(kWeekPoints, correct);
      for (int k = 0; k < games; ++k) {
        if (!record.pick(kPicks, k).empty() && record.pick(kPicks, k) != " ") ++line.picked;
      }
      line.correct = right;
      line.points = static_cast<std::int16_t>(correct);
      line.bonus = line.points - right;
      line.won = record.i32(kWeekWon);
      line.lost = record.i32(kWeekLost);
      const std::int16_t scored = record.i16(kWeekPoints);
      if (week_high < scored) week_high = scored;
      winners_line.clear();
      put_right(winners_line, record.name(), 24);
      put_right(winners_line, scored, 5);
      put_right(winners_line, record.i16(kSeasonPoints), 5);
      winners_line += "\r\n";
      guesses[place] = {record.i16(kTotalGuess), record.i16(kHomeGuess)};
      picks_right[place] = right;
      turn_week_over(record);
    }
    record.set16(kWeeksScored, record.i16(kWeeksScored) + 1);
    line.cash = record.i32(kCash);
    Picks& picks = season_picks[std::string(cut_blanks(line.name))];
    picks.picked += line.picked;
    picks.correct += line.correct;

    const std::int16_t played = record.i16(kGamesPlayed);
    const std::int16_t season = record.i16(kSeasonPoints);
    // A name longer than its column of 19 is cut to it, so the columns
    // after it stay in line.
    const std::string_view column_name = cut(record.name(), 19);
    std::string text = "@X0A ";
    put_right(text, column_name, 19);
    text += " @X0B ";
    put_right(text, played, 7);
    text += "@X0F";
    put_percentage(text, picks.correct, picks.picked, minimum, 12);
    text += "%   @X0A";
    put_right(text, record.i16(kWeekPoints), 5);
    text += "  @X0C ";
    text.resize(std::min<std::size_t>(text.size(), 72));
    score_keys.push_back({season, static_cast<std::uint32_t>(score_texts.size())});
    score_texts.add(text);
    text = "@X0A ";
    put_right(text, column_name, 19);
    text += " @X0B ";
    put_right(text, played, 5);
    text += "@X0F";
    put_percentage(text, picks.correct, picks.picked, minimum, 10);
    text += "% @X0A ";
    put_right(text, record.i32(kWeekWon), 6);
    text += "@X0C";
    put_right(text, record.i32(kWeekLost), 6);
    text.resize(std::min<std::size_t>(text.size(), 72));
    cash_keys.push_back({record.i32(kCash), static_cast<std::uint32_t>(cash_texts.size())});
    cash_texts.add(text);

    if (season > best_points) {
      best_points = season;
      high = std::string(record.name()) + "\r\n" + std::to_string(season) + "\r\n";
      high_changed = true;
    }
    if (record.i32(kCash) > best_cash) {
      best_cash = record.i32(kCash);
      cash_leader = std::string(record.name()) + "\r\n" +
                    std::to_string(low32(static_cast<long>(best_cash) - 1000)) + "\r\n";
      cash_changed = true;
    }
  }

  // The weekly winner: the week's best score, then the tie-breakers.
  std::vector<std::size_t> candidates;
  for (std::size_t n = 0; n < roster.size(); ++n) {
    if (pool.at(place_of[n]).i16(kWeekPoints) == week_high) candidates.push_back(n);
  }
  candidates = closest(
      candidates, [&](std::size_t c) { return guesses[c].first; }, last_game_total);
  candidates = closest(
      candidates, [&](std::size_t c) { return guesses[c].second; }, last_game_home_score);
  std::string winner = "NO ONE", lastweek;
  if (!candidates.empty()) {
    winner = std::string(pool.at(place_of[candidates.front()]).name());
    // lastweek.vpm is shown as the winner's correct picks: the bonus is
    // left out there.
    lastweek = winner + "\r\n" + std::to_string(picks_right[candidates.front()]) + "\r\n";
    if (week == 1) {
      high = winner + "\r\n" + std::to_string(week_high) + "\r\n";
      high_changed = true;
    }
  }

  Staging staging;
  const std::vector<std::string_view> high_lines = split_lines(high);
  const std::string leader(cut(high_lines.empty() ? std::string_view() : high_lines[0], 25));
  std::vector<std::uint32_t> points_order;
  points_order.reserve(roster.size());
  staging.stage(config.text[7],
                ranked(true, week, score_texts, std::move(score_keys), &leader, &points_order));
  std::vector<long> rank(roster.size(), 0);
  for (std::size_t n = 0; n < points_order.size(); ++n)
    rank[points_order[n]] = static_cast<long>(n + 1);
  for (std::size_t place = 0; place < roster.size(); ++place) {
    const LedgerWeek& line = ledger_weeks[place];
    ledger += ledger_line(week, line.name, line.picked, line.correct, line.bonus, line.points,
                          line.won, line.lost, line.cash, rank[place]);
  }
  ledger_weeks = {};
  staging.stage("ledger.csv", ledger);
  ledger = std::string();
  staging.stage(config.text[8], ranked(false, week, cash_texts, std::move(cash_keys), nullptr));
  score_texts = Lines();
  cash_texts = Lines();

  std::string weekly;
  for (const std::string_view line : split_lines(weekly_text)) {
    weekly += cut(line, 100);
    weekly += "\r\n";
  }
  weekly += "@X0A";
  put_right(weekly, winner, 34);
  weekly += "@X0B";
  put_right(weekly, week, 10);
  weekly += "@X0C";
  put_right(weekly, week_high, 10);
  weekly += "\r\n";

  // The teams' records and the week's results in words.
  const std::vector<std::string_view> teams = split_lines(teams_text);
  std::string last, points;
  std::size_t result_at = 0;
  for (std::size_t at = 0; at + 2 < teams.size(); at += 4) {
    const std::string_view letter =
        week == 0 ? std::string_view("0") : cut(result_line(result_at++), 1);
    const std::string visitor = upper(teams[at]), home = upper(teams[at + 2]);
    Record away = pool.at(pool.find_or_enrol(visitor));
    if (letter == "V") away.set16(kTeamWins, away.i16(kTeamWins) + 1);
    if (letter == "H") away.set16(kTeamLosses, away.i16(kTeamLosses) + 1);
    if (letter == "T") away.set16(kTeamTies, away.i16(kTeamTies) + 1);
    away.set_pick(kPicks, 0, "A");
    Record host = pool.at(pool.find_or_enrol(home));
    if (letter == "H") host.set16(kTeamWins, host.i16(kTeamWins) + 1);
    if (letter == "V") host.set16(kTeamLosses, host.i16(kTeamLosses) + 1);
    if (letter == "T") host.set16(kTeamTies, host.i16(kTeamTies) + 1);
    host.set_pick(kPicks, 0, "A");
    std::string sentence;
    if (letter == "H") {
      sentence =
          "@X0A" + home + " @X0E defeated @X0C " + visitor + " @X0E at home......................";
    } else if (letter == "V") {
      sentence =
          "@X0A" + visitor + " @X0E defeated @X0C " + home + " @X0E on the road..................";
    } else if (letter == "T") {
      sentence =
          "@X0A" + visitor + " @X0E and @X0C " + home + " @X0E tied...............................";
    }
    if (!sentence.empty()) last += std::string(cut(sentence, 70)) + "\r\n";
  }
  const std::string total_text(cut(result_line(result_at), 3));
  last += "\r\n";
  points = week == 0
               ? "    @X0CNo Games Scheduled!\r\n"
               : "@X0ETotal score in the last game was @X0C" + total_text + " @X0EPoints.\r\n";

  // The next week's games, each team with its record as it now stands.
  const std::vector<std::string_view> next = split_lines(next_week_text);
  auto next_line = [&](std::size_t n) { return n < next.size() ? next[n] : std::string_view(); };
  config.number[17] = static_cast<std::int16_t>(week + 1);
  config.number[18] = low16(leading_number(next_line(0)));
  config.text[22] = std::string(cut(next_line(1), 8));
  config.text[24] = std::string(cut(next_line(2), 255));
  config.text[12] = "UNLOCKED";
  std::string teams_out;
  for (long n = 0; n < 2L * config.number[18]; ++n) {
    const std::string_view name = cut(next_line(3 + static_cast<std::size_t>(n)), 25);
    const Record team = pool.at(pool.find_or_enrol(upper(name)));
    teams_out += std::string(name) + "\r\n(" + std::to_string(team.i16(kTeamWins)) + "-" +
                 std::to_string(team.i16(kTeamLosses)) + "-" + std::to_string(team.i16(kTeamTies)) +
                 ")\r\n";
  }

  // Last week's listing with the results and each player's score.
  std::array<std::string, 15> slot;
  slot.fill(".");
  for (std::size_t n = 0; n + 1 < results.size() && n < 14; ++n)
    slot[n] = std::string(cut(results[n], 3));
  if (!results.empty()) slot[14] = std::string(cut(results.back(), 3));
  std::string viewold(view);
  put_right(viewold, "@X0CACTUAL RESULTS@X0A", 33);
  put_right(viewold, slot[0], 14);
  for (std::size_t n = 1; n < 14; ++n) put_right(viewold, slot[n], 2);
  put_right(viewold, slot[14], 4);
  viewold += "/";
  put_right(viewold, last_game_home_score, 2);
  viewold += "@X0C WINS\r\n";
  viewold.reserve(viewold.size() + roster.size() * 110);
  for (std::size_t n = 0; n < roster.size(); ++n) {
    viewold += view_lines[n];
    viewold += "@X0C  ";
    viewold += std::to_string(pool.at(place_of[n]).i16(kWeekPoints));
    viewold += "\r\n";
  }

  view_lines = Lines();
  staging.stage("viewold.vpm", viewold);
  viewold = std::string();
  staging.stage("pool.vpm", pool.bytes());
  staging.stage(config.text[9], weekly);
  staging.stage("weekly.vpm", weekly);
  staging.stage("lastweek.vpm", lastweek);
  if (high_changed) staging.stage("high.vpm", high);
  if (cash_changed) staging.stage("cash.vpm", cash_leader);
  if (!winners_line.empty()) staging.stage("winners.vpm", winners_line);
  staging.stage("results.vpm", results_text);
  staging.stage("last.vpm", last);
  staging.stage("points.vpm", points);
  staging.stage("teams.vpm", teams_out);
  staging.stage("pool.cnf", format_config(config));
  staging.commit({"results.tmp", "view.vpm"});
  return 0;
}
