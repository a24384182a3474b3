// A sysop trying the door before putting it into a board: a door directory
// laid out with poolsetup, the try-out listener (pooldoor --listen), and a
// real telnet client in a tmux terminal of 80 x 25, read back with tmux
// capture-pane. The main menu and the pick sheet must stand where the door
// draws them, in code page 437 (the telnet client under luit, which turns
// code page 437 into the terminal's UTF-8) and in UTF-8
// (POOLDOOR_CHARSET=utf8); the caller's week-1 picks reach pool.vpm.

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "players/player_record.h"
#include "testing/child_process.h"
#include "testing/door_fixture.h"
#include "testing/door_process.h"

namespace pool::setup {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using pool::testing::ChildProcess;
using pool::testing::exited_with;
using pool::testing::OutputReader;
using pool::testing::read_file;
using pool::testing::SpawnRequest;
using pool::testing::TempDir;
using pool::testing::write_file;
using ::testing::HasSubstr;

// "YYYY-MM-DD" days from today.
std::string date_from_today(int days) {
  using namespace std::chrono;
  const year_month_day day{floor<std::chrono::days>(system_clock::now()) + std::chrono::days(days)};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return text;
}

void lay_out_door() {
  testing::ProgramRun made = testing::run_program(
      {POOLSETUP_BINARY, "new", "--bbs", "Try BBS", "--sysop", "Sam Sysop", "--pool-type",
       "Pro Football", "--cycle", "0", "--level", "90", "door"});
  ASSERT_TRUE(exited_with(made.end, 0)) << made.err;
  std::string csv = "week,visitor,home,lock_date,lock_time\n";
  for (int week = 1; week <= 17; ++week) {
    for (int game = 0; game < 14; ++game) {
      csv += std::to_string(week) + ",Visitor " + std::to_string(game) + ",Home " +
             std::to_string((game + week) % 14) + "," + date_from_today(7 * week) + ",13:00\n";
    }
  }
  write_file("season.csv", csv);
  testing::ProgramRun scheduled =
      testing::run_program({POOLSETUP_BINARY, "schedule", "season.csv", "door"});
  ASSERT_TRUE(exited_with(scheduled.end, 0)) << scheduled.err;
}

// The try-out listener on a free loopback port.
class Listener {
 public:
  explicit Listener(std::vector<std::string> env, std::vector<std::string> options = {}) {
    std::vector<std::string> argv = {POOLDOOR_BINARY, "--listen", "127.0.0.1:0"};
    argv.insert(argv.end(), options.begin(), options.end());
    argv.push_back("door");
    env.push_back("PATH=/usr/bin:/bin");
    child_.emplace(
        SpawnRequest{argv, env, {{0, null_.get()}, {1, null_.get()}, {2, log_.write_end.get()}}});
    log_.write_end.close();
    if (!reader_.read_until("listening on 127.0.0.1:", 10s) || !reader_.read_until(" ", 2s)) {
      ADD_FAILURE() << "no listening line: " << reader_.bytes();
      return;
    }
    const std::string& log = reader_.bytes();
    const std::size_t at = log.find("127.0.0.1:") + 10;
    port_ = std::stoi(log.substr(at, log.find(' ', at) - at));
  }
  ~Listener() { stop(); }
  int port() const { return port_; }
  // Ctrl-C, as the sysop ends it; the log up to then.
  std::string stop() {
    if (child_ && !stopped_) {
      stopped_ = true;
      child_->send_signal(SIGINT);
      end_ = child_->wait(20s, &reader_);
      reader_.read_until_eof(2s);
    }
    return reader_.bytes();
  }
  const std::optional<pool::testing::ChildExit>& end() const { return end_; }
  OutputReader& log() { return reader_; }

 private:
  files::UniqueFd null_ = pool::testing::open_dev_null();
  pool::testing::Pipe log_ = pool::testing::make_pipe();
  OutputReader reader_{log_.read_end.get()};
  std::optional<ChildProcess> child_;
  std::optional<pool::testing::ChildExit> end_;
  int port_ = 0;
  bool stopped_ = false;
};

// A tmux server of the test's own, one terminal of 80 x 25.
class Terminal {
 public:
  explicit Terminal(const std::string& command)
      : socket_("pooldoor-test-" + std::to_string(::getpid())) {
    // The pane stays after the client ends, so its last words can be read.
    tmux({"new-session", "-d", "-x", "80", "-y", "25", "-s", "caller",
          "/bin/sh -c '" + command + "; echo telnet ended; sleep 600'"});
  }
  ~Terminal() { tmux({"kill-server"}); }

  void keys(const std::string& text) { tmux({"send-keys", "-t", "caller", "-l", text}); }
  void enter() { tmux({"send-keys", "-t", "caller", "Enter"}); }
  // The screen's 25 rows, each as its characters (UTF-8 decoded).
  std::vector<std::u32string> screen() {
    const std::string text = tmux({"capture-pane", "-p", "-t", "caller"});
    std::vector<std::u32string> rows(1);
    for (std::size_t i = 0; i < text.size();) {
      const auto byte = static_cast<unsigned char>(text[i]);
      const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
      char32_t c = extra == 0 ? byte : byte & (0x3F >> extra);
      for (int k = 1; k <= extra && i + k < text.size(); ++k) {
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
      i += static_cast<std::size_t>(extra) + 1;
      if (c == '\n') {
        rows.emplace_back();
      } else {
        rows.back().push_back(c);
      }
    }
    rows.resize(25);
    return rows;
  }
  // length characters from column (1-based) of row (1-based), in UTF-8.
  std::string at(int row, int column, int length) {
    std::u32string cells = screen()[static_cast<std::size_t>(row - 1)];
    cells.resize(std::max<std::size_t>(cells.size(), static_cast<std::size_t>(column + length)),
                 U' ');
    std::string out;
    for (char32_t c :
         cells.substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(length))) {
      if (c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
      }
    }
    return out;
  }
  std::string text() {
    std::string out;
    for (int row = 1; row <= 25; ++row) out += at(row, 1, 80) + "\n";
    return out;
  }
  // Waits until text shows anywhere on the screen.
  bool shows(const std::string& wanted, std::chrono::milliseconds timeout = 15s) {
    return eventually([&] { return text().find(wanted) != std::string::npos; }, timeout);
  }
  // Waits until wanted (plain ASCII) stands at row and column.
  bool holds(int row, int column, const std::string& wanted) {
    return eventually([&] { return at(row, column, static_cast<int>(wanted.size())) == wanted; },
                      15s);
  }

 private:
  template <typename Check>
  bool eventually(Check check, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      if (check()) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  std::string tmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"/usr/bin/tmux", "-u", "-L", socket_});
    const testing::ProgramRun run =
        testing::run_program(args, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "TERM=xterm-256color",
                                    "HOME=" + fs::current_path().string()});
    return run.out;
  }
  std::string socket_;
};

struct Charset {
  const char* name;
  std::vector<std::string> listener_env;
  std::string client;  // the telnet command; %PORT% is the listener's port
};

class TryOutThroughTelnet : public ::testing::TestWithParam<Charset> {};

TEST_P(TryOutThroughTelnet, MainMenuAndPickSheetStandInPlace) {
  TempDir dir;
  lay_out_door();
  Listener listener(GetParam().listener_env, {"--nodes", "2"});
  ASSERT_NE(listener.port(), 0);
  std::string client = GetParam().client;
  client.replace(client.find("%PORT%"), 6, std::to_string(listener.port()));
  Terminal terminal(client);

  // The welcome screen; the first visit starts the season, every step a pause.
  ASSERT_TRUE(terminal.shows("Vexlowpickmaster - Version 3.0")) << terminal.text();
  for (int pause = 0; pause < 12 && !terminal.shows("What's your play?", 500ms); ++pause) {
    terminal.enter();
  }
  ASSERT_TRUE(terminal.shows("What's your play?")) << terminal.text();

  // The main menu's box: rows 2 to 19, frame in columns 3 and 71, the
  // shadow in column 73 and along row 20, the prompt on row 24.
  EXPECT_EQ(terminal.at(2, 3, 1), "┌") << terminal.text();
  EXPECT_EQ(terminal.at(2, 71, 1), "┐");
  EXPECT_EQ(terminal.at(19, 3, 1), "└");
  EXPECT_EQ(terminal.at(19, 71, 1), "┘");
  EXPECT_EQ(terminal.at(10, 73, 1), "█");
  EXPECT_EQ(terminal.at(20, 4, 3), "▀▀▀");
  EXPECT_EQ(terminal.at(5, 11, 17), "Current Champion:");
  EXPECT_EQ(terminal.at(9, 6, 25), "(P) Pick This Weeks Games");
  EXPECT_EQ(terminal.at(9, 36, 27), "(R) Rankings of all Players");
  EXPECT_EQ(terminal.at(12, 48, 7), "Try BBS");
  EXPECT_EQ(terminal.at(14, 6, 29), "Deadline for Game Picking is ");
  EXPECT_THAT(terminal.at(24, 1, 80), HasSubstr("What's your play?"));

  // The pick sheet: the title from column 12 of row 3, bars in columns 1,
  // 57, 62 and 79, game A on row 6 (letter in column 5, visitor from 8),
  // the prompt from column 21 of row 1.
  terminal.keys("P");
  terminal.enter();
  ASSERT_TRUE(terminal.shows("Select (Game Letter)")) << terminal.text();
  EXPECT_EQ(terminal.at(3, 12, 25), "Pro Football Games Week 1") << terminal.text();
  EXPECT_EQ(terminal.at(3, 57, 6), "│Bets│");
  for (int column : {1, 57, 62, 79}) {
    EXPECT_EQ(terminal.at(6, column, 1), "│") << "column " << column;
  }
  EXPECT_EQ(terminal.at(6, 5, 1), "A");
  EXPECT_EQ(terminal.at(6, 8, 9), "Visitor 0");
  EXPECT_EQ(terminal.at(19, 5, 1), "N");
  EXPECT_EQ(terminal.at(1, 21, 43), "Select (Game Letter) (T)ie (W)ager (Q)uit >");

  // Week 1 played: game A to the visitor (H, then V), the tie-breakers.
  terminal.keys("A");
  terminal.enter();
  // The pick cell from column 65 of the game's row.
  ASSERT_TRUE(terminal.holds(6, 65, "Visitor 0")) << terminal.text();
  terminal.keys("Q");
  terminal.enter();
  ASSERT_TRUE(terminal.shows("Tie Breaker")) << terminal.text();
  terminal.keys("45");
  terminal.enter();
  ASSERT_TRUE(terminal.shows("Double Tie Breaker")) << terminal.text();
  terminal.keys("24");
  terminal.enter();
  ASSERT_TRUE(terminal.shows("What's your play?")) << terminal.text();
  terminal.keys("Q");
  terminal.enter();
  ASSERT_TRUE(terminal.shows("telnet ended")) << terminal.text();
  EXPECT_THAT(terminal.text(), HasSubstr("Connection closed by foreign host."));

  const std::string log = listener.stop();
  EXPECT_TRUE(exited_with(listener.end(), 0)) << log;
  EXPECT_THAT(log, HasSubstr("node 1: 127.0.0.1:"));
  EXPECT_THAT(log, HasSubstr("as Guest 1"));
  EXPECT_THAT(log, HasSubstr("node 1: the door ended with exit code 0"));

  // The guest's record: the picks and the tie-breakers of week 1.
  const std::string pool = read_file("door/pool.vpm");
  bool found = false;
  for (std::size_t at = 0; at + players::kRecordSize <= pool.size(); at += players::kRecordSize) {
    const std::optional<players::PlayerRecord> record =
        players::decode_record(std::string_view(pool).substr(at, players::kRecordSize));
    ASSERT_TRUE(record);
    if (record->name != "GUEST 1") continue;
    found = true;
    EXPECT_EQ(record->picks[0], "V");
    EXPECT_EQ(record->picks[1], "H");
    EXPECT_EQ(record->total_guess, 45);
    EXPECT_EQ(record->home_guess, 24);
  }
  EXPECT_TRUE(found) << "no record for GUEST 1";
  EXPECT_EQ(read_file("door/users.vpm"), "GUEST 1\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, TryOutThroughTelnet,
    ::testing::Values(
        Charset{"cp437",
                {"POOLDOOR_DELAYS=off"},
                "/usr/local/bin/luit -encoding CP437 -- /usr/bin/telnet 127.0.0.1 %PORT%"},
        Charset{"utf8",
                {"POOLDOOR_DELAYS=off", "POOLDOOR_CHARSET=utf8"},
                "/usr/bin/telnet 127.0.0.1 %PORT%"}),
    [](const ::testing::TestParamInfo<Charset>& param_info) {
      return std::string(param_info.param.name);
    });

// Sockets of our own: the node limit, and loopback only unless told.
int connect_to(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

TEST(TryOutListener, TurnsAwayACallerWhenEveryNodeIsBusy) {
  TempDir dir;
  lay_out_door();
  Listener listener({"POOLDOOR_DELAYS=off"}, {"--nodes", "1"});
  ASSERT_NE(listener.port(), 0);
  files::UniqueFd first(connect_to(listener.port()));
  ASSERT_TRUE(first);
  OutputReader first_screen(first.get());
  ASSERT_TRUE(first_screen.read_until("Press (Enter) to continue", 15s)) << first_screen.bytes();
  files::UniqueFd second(connect_to(listener.port()));
  ASSERT_TRUE(second);
  OutputReader second_screen(second.get());
  EXPECT_TRUE(second_screen.read_until_eof(10s));
  EXPECT_EQ(second_screen.bytes(), "All 1 nodes are busy; try again later.\r\n");
  // The first caller hangs up; the node is free for the next.
  first.close();
  ASSERT_TRUE(listener.log().read_until("node 1: the door ended", 15s)) << listener.log().bytes();
  files::UniqueFd third(connect_to(listener.port()));
  OutputReader third_screen(third.get());
  EXPECT_TRUE(third_screen.read_until("Press (Enter) to continue", 15s)) << third_screen.bytes();
}

TEST(TryOutListener, RefusesAnAddressOtherMachinesReachUnlessAllowed) {
  TempDir dir;
  lay_out_door();
  const testing::ProgramRun refused =
      testing::run_program({POOLDOOR_BINARY, "--listen", "0.0.0.0:0", "door"});
  EXPECT_TRUE(exited_with(refused.end, 2));
  EXPECT_THAT(refused.err, HasSubstr("not a loopback address: --allow-remote"));
  const testing::ProgramRun no_dir =
      testing::run_program({POOLDOOR_BINARY, "--listen", "127.0.0.1:0", "nowhere"});
  EXPECT_TRUE(exited_with(no_dir.end, 1));
  EXPECT_THAT(no_dir.err, HasSubstr("holds no pool.cnf"));
}

}  // namespace
}  // namespace pool::setup
