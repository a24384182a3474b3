// The built pooldoor program, started the ways boards start it: on a
// pseudo-terminal, on pipes, on an inherited telnet socket, with each kind of
// drop file, and hung up on in the ways callers hang up. Every wait has a
// deadline and a door still running at the end is killed, so a door that
// hangs fails its test instead of the run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "door/testing/visit_directory_fixture.h"
#include "players/player_record.h"
#include "services/telnet_codec.h"
#include "testing/child_process.h"
#include "testing/door_process.h"

namespace pool::door::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view kAnsiQuestion = "Do you have an Ansi Driver Loaded?";
constexpr std::string_view kClosingText = "GOOD-BYE SCREEN";

// Telnet bytes.
const std::string kWillEcho = "\xFF\xFB\x01";
const std::string kWillSga = "\xFF\xFB\x03";
const std::string kDoEcho = "\xFF\xFD\x01";
const std::string kDoSga = "\xFF\xFD\x03";
const std::string kDoBinary("\xFF\xFD\x00", 3);
const std::string kDoTimingMark = "\xFF\xFD\x06";

// The descriptor number the board gives the door for the caller's socket.
constexpr int kSocketFd = 5;

std::vector<std::string> door_args(std::initializer_list<std::string> rest) {
  std::vector<std::string> args{POOLDOOR_BINARY};
  args.insert(args.end(), rest);
  return args;
}

// The door's whole environment: no locale, so nothing picks UTF-8 unasked.
std::vector<std::string> door_env(std::initializer_list<std::string> extra = {}) {
  std::vector<std::string> env{"POOLDOOR_DELAYS=off"};
  env.insert(env.end(), extra);
  return env;
}

pool::testing::DoorProcess start_on_pipes(const std::vector<std::string>& args,
                                          const std::vector<std::string>& env) {
  return pool::testing::DoorProcess(
      pool::testing::DoorLaunch{args, env, pool::testing::DoorLine::pipes});
}

// A pseudo-terminal in the kernel's default (cooked, echoing) mode, 80 x 25,
// as the door's controlling terminal on descriptors 0, 1 and 2.
pool::testing::DoorProcess start_on_pty(const std::vector<std::string>& args,
                                        const std::vector<std::string>& env) {
  return pool::testing::DoorProcess(pool::testing::DoorLaunch{args, env});
}

// The caller's socket at descriptor kSocketFd, standard input /dev/null,
// standard output a pipe the test reads (the log), standard error /dev/null.
pool::testing::DoorProcess start_on_socket(const std::vector<std::string>& args,
                                           const std::vector<std::string>& env,
                                           bool board_keeps_copy) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    throw std::system_error(errno, std::generic_category(), "socketpair");
  }
  files::UniqueFd peer(pair[0]);
  files::UniqueFd door_end(pair[1]);
  pool::testing::DoorProcess door(pool::testing::DoorLaunch{args,
                                                            env,
                                                            pool::testing::DoorLine::detached,
                                                            pool::testing::DoorErrors::nowhere,
                                                            {{kSocketFd, door_end.get()}}});
  door.talk_on(std::move(peer));
  if (board_keeps_copy) door.board_copy = std::move(door_end);
  return door;
}

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string join_lines(const std::vector<std::string>& lines, std::string_view ending) {
  std::string text;
  for (const std::string& line : lines) text += line + std::string(ending);
  return text;
}

std::string door32_sys(int comm_type, int handle, const std::string& name, int emulation,
                       std::string_view ending = "\r\n") {
  return join_lines({std::to_string(comm_type), std::to_string(handle), "38400", "Test BBS 1.0",
                     "1", name, name, "20", "60", std::to_string(emulation), "1"},
                    ending);
}

// The 52-line GAP form with an ANSI caller.
std::string door_sys(const std::string& name, std::string_view ending = "\r\n") {
  std::vector<std::string> lines(52);
  lines[0] = "COM1:";
  lines[1] = "38400";
  lines[2] = "8";
  lines[3] = "1";
  lines[4] = "38400";
  lines[5] = lines[6] = lines[7] = lines[8] = "Y";
  lines[9] = name;
  lines[10] = "Springfield";
  lines[11] = lines[12] = "555-1212";
  lines[13] = "SECRET";
  lines[14] = "15";
  lines[15] = "7";
  lines[16] = "01/01/24";
  lines[17] = "1800";
  lines[18] = "30";
  lines[19] = "GR";
  lines[20] = "25";
  lines[21] = "N";
  return join_lines(lines, ending);
}

// PCBoard's binary record: blank-padded text, little-endian numbers.
std::string pcboard_sys(const std::string& first_name, const std::string& full_name) {
  std::string bytes(128, ' ');
  auto put = [&](std::size_t offset, std::string_view text) {
    bytes.replace(offset, text.size(), text);
  };
  put(0, "-1");
  put(2, " 0");
  put(4, " 0");
  put(6, " 0");
  put(11, "Y");
  put(13, "38400");
  put(18, "Local");
  put(25, first_name.substr(0, 15));
  put(40, "SECRET");
  put(84, full_name.substr(0, 25));
  bytes[109] = 30;  // minutes remaining, low byte
  bytes[110] = 0;
  put(111, "1");
  return bytes;
}

std::string dorinfo_def(const std::string& first, const std::string& last,
                        std::string_view ending) {
  return join_lines({"Test BBS", "Sam", "Sysop", "COM0", "LOCAL", "0", first, last, "Springfield",
                     "1", "20", "30", ""},
                    ending);
}

// The only record of pool.vpm, decoded; nothing when the file holds other
// than one whole record.
std::optional<players::PlayerRecord> only_player() {
  const std::string bytes = pool::testing::read_file("pool.vpm");
  if (bytes.size() != players::kRecordSize) return std::nullopt;
  return players::decode_record(bytes);
}

class PooldoorProcessTest : public VisitTest {};

TEST_F(PooldoorProcessTest, LocalSessionOnATerminalIsRawAndRestored) {
  install();
  enrol("SAM SYSOP");
  pool::testing::DoorProcess door = start_on_pty(door_args({"pool.cnf", ".", "LOCAL"}), door_env());
  ASSERT_TRUE(door.reach_menu("\r"));

  termios during{};
  ASSERT_EQ(::tcgetattr(door.terminal.get(), &during), 0);
  EXPECT_EQ(during.c_lflag & (ECHO | ICANON | ISIG), 0u) << "the terminal is not raw";
  // The sysop (configuration line 13) has full rights.
  EXPECT_THAT(door.output(), HasSubstr("Door Maintenance"));

  const std::size_t typed_at = door.output().size();
  door.type("Q\r");
  ASSERT_TRUE(door.screen->read_until(kClosingText, pool::testing::kProcessLimit))
      << pool::testing::printable(door.output());
  ASSERT_TRUE(exited_with(door.finish(), 0));

  const std::string after = door.output().substr(typed_at);
  EXPECT_EQ(std::count(after.begin(), after.end(), 'Q'), 1)
      << "echo: " << pool::testing::printable(after);
  termios restored{};
  ASSERT_EQ(::tcgetattr(door.terminal.get(), &restored), 0);
  EXPECT_TRUE(same_settings(restored, door.original)) << "terminal settings not restored";
  // The sysop is the returning player, not a new one.
  EXPECT_EQ(pool::testing::read_file("users.vpm"), pool::testing::crlf_lines({"SAM SYSOP"}));
}

// A name holding the byte 0x9B (code page 437's cent sign, a CSI control to
// a terminal that is not code page 437) is shown as a character whatever
// the line takes: raw to a code page 437 caller, as U+00A2 in UTF-8, as "?"
// on a local console not known to be code page 437, and in UTF-8 in the
// sysop's console log. The byte never reaches a line that may take it as a
// control.
TEST_F(PooldoorProcessTest, ANameHoldingAControlByteIsShownAsCharacters) {
  const std::string name =
      "ACE\x9B"
      "BOY";
  const struct {
    const char* label;
    bool local;
    std::vector<std::string> env;
    std::string shown;  // the greeting as the line carries it
    bool raw_byte;      // 0x9B itself may be on the line
  } rows[] = {
      {"code page 437 caller", false, door_env(), "Dear " + name, true},
      {"UTF-8 caller", false, door_env({"POOLDOOR_CHARSET=utf8"}),
       "Dear ACE\xC2\xA2"
       "BOY",
       false},
      {"local console, no locale", true, door_env(), "Dear ACE?BOY", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    pool::testing::TempDir fresh;
    config.sysop_name = name;
    install();
    std::filesystem::create_directory("node1");
    pool::testing::write_file("node1/DOOR32.SYS", door32_sys(0, -1, name, 1));
    pool::testing::DoorProcess door =
        row.local ? start_on_pty(door_args({"pool.cnf", ".", "LOCAL"}), row.env)
                  : start_on_pipes(door_args({"pool.cnf", "node1"}), row.env);
    ASSERT_TRUE(door.reach_menu("\r"));
    door.type("Q\r");
    ASSERT_TRUE(exited_with(door.finish(), 0));
    EXPECT_THAT(door.output(), HasSubstr(row.shown)) << pool::testing::printable(door.output());
    if (!row.raw_byte) {
      EXPECT_EQ(door.output().find('\x9B'), std::string::npos);
    }
    EXPECT_EQ(pool::testing::read_file("users.vpm"), pool::testing::crlf_lines({name}))
        << "the name is stored as given";
  }

  // Refused as a team's name: the report in the console log.
  pool::testing::TempDir fresh;
  install();
  pool::testing::write_file("teams.all", pool::testing::crlf_lines({name}));
  std::filesystem::create_directory("node1");
  pool::testing::write_file("node1/DOOR32.SYS", door32_sys(0, -1, name, 1));
  pool::testing::DoorProcess door = start_on_pipes(door_args({"pool.cnf", "node1"}), door_env());
  ASSERT_TRUE(door.see(pool::testing::kPressEnter));
  door.type("\r");
  ASSERT_TRUE(exited_with(door.finish(), 0));
  const std::string log = pool::testing::read_file("$console.log");
  EXPECT_THAT(log, HasSubstr("\"ACE\xC2\xA2"
                             "BOY\" cannot be a player's name"))
      << log;
  EXPECT_EQ(log.find('\x9B'), std::string::npos);
}

TEST_F(PooldoorProcessTest, TelnetSocketNamedInDoor32Sys) {
  install();
  enrol("TEST CALLER");
  pool::testing::write_file("closing.ans",
                            pool::testing::crlf_lines({"@X0AGOOD-BYE SCREEN \xFF END"}));
  std::filesystem::create_directory("node1");
  pool::testing::write_file("node1/DOOR32.SYS", door32_sys(2, kSocketFd, "Test Caller", 1));

  pool::testing::DoorProcess door =
      start_on_socket(door_args({"pool.cnf", "node1"}), door_env(), false);
  // The telnet opening comes before the first screen (which starts with ESC).
  ASSERT_TRUE(door.screen->read_until("\x1b[", pool::testing::kProcessLimit))
      << pool::testing::printable(door.output());
  const std::string opening = door.output().substr(0, door.screen->mark());
  EXPECT_THAT(opening, HasSubstr(kWillEcho));
  EXPECT_THAT(opening, HasSubstr(kWillSga));

  door.type(kDoEcho + kDoSga + kDoBinary);
  ASSERT_TRUE(door.reach_menu(std::string("\r\0", 2)));
  // A protocol command just before the key must not reach the line.
  door.type(kDoTimingMark + "Q\r\n");
  ASSERT_TRUE(door.screen->read_until("GOOD-BYE SCREEN \xFF\xFF END", pool::testing::kProcessLimit))
      << pool::testing::printable(door.output());
  ASSERT_TRUE(exited_with(door.finish(), 0));

  ASSERT_TRUE(door.log_reader->read_until_eof(pool::testing::kProcessLimit));
  EXPECT_EQ(door.log_reader->bytes(), "") << "screens went to standard output";
}

// A caller's terminal that breaks a subnegotiation off, or never ends one,
// leaves the caller a keyboard: the Q and Enter after it leave the door.
TEST_F(PooldoorProcessTest, TelnetKeysAfterABrokenSubnegotiation) {
  const struct {
    const char* label;
    std::string bytes;  // sent at the menu, before "Q" CR LF
  } cases[] = {
      {"a stray command inside it", std::string("\xFF\xFA\x18\xFF\x0e", 5)},
      {"a compression start broken off", std::string("\xFF\xFA\x56\xFF\x0e", 5)},
      {"no IAC SE, keys up to the limit",
       std::string("\xFF\xFA\x18", 3) +
           std::string(services::TelnetCodec::kSubnegotiationLimit, 'x')},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    pool::testing::TempDir fresh;
    install();
    enrol("TEST CALLER");
    std::filesystem::create_directory("node1");
    pool::testing::write_file("node1/DOOR32.SYS", door32_sys(2, kSocketFd, "Test Caller", 1));

    pool::testing::DoorProcess door =
        start_on_socket(door_args({"pool.cnf", "node1"}), door_env(), false);
    door.type(kDoEcho + kDoSga + kDoBinary);
    ASSERT_TRUE(door.reach_menu(std::string("\r\0", 2)));
    door.type(row.bytes + "Q\r\n");
    ASSERT_TRUE(door.screen->read_until(kClosingText, pool::testing::kProcessLimit))
        << pool::testing::printable(door.output());
    ASSERT_TRUE(exited_with(door.finish(), 0));
  }
}

TEST_F(PooldoorProcessTest, StdioWithDoorSys) {
  install();
  enrol("TEST CALLER");
  std::filesystem::create_directory("node1");
  pool::testing::write_file("node1/DOOR.SYS", door_sys("Test Caller"));

  pool::testing::DoorProcess door = start_on_pipes(door_args({"pool.cnf", "node1"}), door_env());
  ASSERT_TRUE(door.reach_menu("\r"));
  door.type("Q\r");
  ASSERT_TRUE(door.screen->read_until(kClosingText, pool::testing::kProcessLimit))
      << pool::testing::printable(door.output());
  ASSERT_TRUE(door.screen->read_until("Returning to system.  Please wait...",
                                      pool::testing::kProcessLimit));
  ASSERT_TRUE(exited_with(door.finish(), 0));
  EXPECT_EQ(pool::testing::read_file("users.vpm"), pool::testing::crlf_lines({"TEST CALLER"}));
}

struct DropFileCase {
  const char* label;
  const char* file_name;
  std::string bytes;
  const char* player;  // the caller's name as the door enrols it
};

std::ostream& operator<<(std::ostream& out, const DropFileCase& row) { return out << row.label; }

TEST_F(PooldoorProcessTest, EachDropFileStartsTheDoor) {
  const DropFileCase cases[] = {
      {"DOOR32.SYS, stdio", "DOOR32.SYS", door32_sys(0, -1, "Door Thirty", 1), "DOOR THIRTY"},
      {"door32.sys, LF", "door32.sys", door32_sys(0, -1, "lower thirty", 1, "\n"), "LOWER THIRTY"},
      {"DOOR.SYS", "DOOR.SYS", door_sys("Gap Caller"), "GAP CALLER"},
      {"door.sys, LF", "door.sys", door_sys("Gap Lower", "\n"), "GAP LOWER"},
      {"pcboard.sys", "pcboard.sys", pcboard_sys("BOARD", "BOARD CALLER"), "BOARD CALLER"},
      {"DORINFO1.DEF", "DORINFO1.DEF", dorinfo_def("Dora", "Info", "\r\n"), "DORA INFO"},
      {"dorinfo1.def, LF", "dorinfo1.def", dorinfo_def("Dot", "Lower", "\n"), "DOT LOWER"},
  };
  for (const DropFileCase& row : cases) {
    SCOPED_TRACE(row.label);
    pool::testing::TempDir fresh;
    install();
    std::filesystem::create_directory("node");
    pool::testing::write_file(std::filesystem::path("node") / row.file_name, row.bytes);

    pool::testing::DoorProcess door = start_on_pipes(door_args({"pool.cnf", "node"}), door_env());
    ASSERT_TRUE(door.reach_menu("\r")) << row;
    EXPECT_THAT(door.output(), HasSubstr(std::string("Dear ") + row.player)) << row;
    door.type("Q\r");
    ASSERT_TRUE(exited_with(door.finish(), 0)) << row;
    EXPECT_EQ(pool::testing::read_file("users.vpm"), pool::testing::crlf_lines({row.player}))
        << row;
    std::optional<players::PlayerRecord> record = only_player();
    ASSERT_TRUE(record) << row;
    EXPECT_EQ(record->name, row.player) << row;
  }
}

TEST_F(PooldoorProcessTest, StartFailuresExitWith99) {
  constexpr const char* kUsage = "Usage:   pooldoor CONFIG_FILE SYSTEM_DIR [LOCAL]";
  struct Case {
    const char* label;
    std::vector<std::string> args;
    const char* console;  // in standard error, or in $console.log for a remote session
    bool remote;
    const char* log;     // in $door.err
    const char* screen;  // on the caller's line; nullptr: nothing at all
  } cases[] = {
      {"no drop file, not LOCAL", door_args({"pool.cnf", "emptynode"}), "found in emptynode", true,
       "found in emptynode", "found in emptynode"},
      {"no arguments", door_args({}), kUsage, false, "Not enough arguments", nullptr},
      {"one argument", door_args({"pool.cnf"}), kUsage, false, "Not enough arguments", nullptr},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    pool::testing::TempDir fresh;
    install();
    std::filesystem::create_directory("emptynode");
    pool::testing::DoorProcess door = start_on_pipes(row.args, door_env());
    ASSERT_TRUE(exited_with(door.finish(), 99));
    ASSERT_TRUE(door.log_reader->read_until_eof(pool::testing::kProcessLimit));
    if (row.remote) {
      EXPECT_THAT(pool::testing::read_file("$console.log"), HasSubstr(row.console));
      EXPECT_EQ(door.log_reader->bytes(), "") << "a remote session wrote to standard error";
    } else {
      EXPECT_THAT(door.log_reader->bytes(), HasSubstr(row.console));
    }
    EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr(row.log));
    if (row.screen != nullptr) {
      EXPECT_THAT(door.output(), HasSubstr(row.screen));
    } else {
      EXPECT_EQ(door.output(), "");
    }
    EXPECT_FALSE(std::filesystem::exists("pool.vpm")) << "a failed start touched the player file";
  }
}

// Typed by hand in a directory that is no door directory, a start without
// its arguments says how to run the door and leaves nothing behind there.
TEST_F(PooldoorProcessTest, UsageInAnotherDirectoryWritesNothingThere) {
  const std::vector<std::vector<std::string>> starts = {door_args({}), door_args({"pool.cnf"})};
  for (const std::vector<std::string>& args : starts) {
    pool::testing::TempDir fresh;
    pool::testing::DoorProcess door = start_on_pipes(args, door_env());
    ASSERT_TRUE(exited_with(door.finish(), 99));
    ASSERT_TRUE(door.log_reader->read_until_eof(pool::testing::kProcessLimit));
    EXPECT_THAT(door.log_reader->bytes(), HasSubstr("Usage:   pooldoor CONFIG_FILE"));
    EXPECT_THAT(door.log_reader->bytes(), HasSubstr("Not enough arguments"));
    EXPECT_TRUE(std::filesystem::is_empty(".")) << "the failed start wrote into the directory";
  }
}

// A configuration cut short stops the door before it writes anything: read
// as empty and 0, a file cut before line 17 would be week 0, and the season
// reset would delete every player.
TEST_F(PooldoorProcessTest, TruncatedConfigurationStopsTheDoorLeavingThePlayers) {
  const struct {
    const char* label;
    int lines_kept;
    bool local;
  } cases[] = {
      {"cut after line 16, remote caller", 16, false},
      {"cut after line 23, remote caller", 23, false},
      {"one line, LOCAL", 1, true},
      {"cut after line 16, LOCAL", 16, true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    pool::testing::TempDir fresh;
    install();
    enrol("TEST CALLER");
    const std::string whole = pool::testing::read_file("pool.cnf");
    std::size_t end = 0;
    for (int i = 0; i < row.lines_kept; ++i) end = whole.find("\r\n", end) + 2;
    const std::string cut = whole.substr(0, end);
    pool::testing::write_file("pool.cnf", cut);
    const std::string players = pool::testing::read_file("pool.vpm");
    const std::string roster = pool::testing::read_file("users.vpm");
    std::filesystem::create_directory("node1");
    pool::testing::write_file("node1/DOOR.SYS", door_sys("Test Caller"));

    pool::testing::DoorProcess door = start_on_pipes(
        row.local ? door_args({"pool.cnf", ".", "LOCAL"}) : door_args({"pool.cnf", "node1"}),
        door_env());
    ASSERT_TRUE(exited_with(door.finish(), 99)) << pool::testing::printable(door.output());
    const std::string reason = "pool.cnf: the configuration ends before line " +
                               std::to_string(row.lines_kept + 1) + ": all 24 lines belong there";
    EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr(reason));
    EXPECT_THAT(door.output(), Not(HasSubstr("cannot be used")));
    EXPECT_EQ(pool::testing::read_file("pool.vpm"), players);
    EXPECT_EQ(pool::testing::read_file("users.vpm"), roster);
    EXPECT_EQ(pool::testing::read_file("pool.cnf"), cut);
  }
}

// A drop file that is there but unusable is reported by name, line and what
// the line should hold, on the console, in the log and to the caller.
TEST_F(PooldoorProcessTest, BadDropFileIsReportedByFileAndLine) {
  std::string binary(300, '\0');
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37 + 11);
  std::string bad_time = door32_sys(0, -1, "Test Caller", 1);
  bad_time.replace(bad_time.find("\r\n60\r\n"), 6, "\r\nabc\r\n");
  struct Case {
    const char* label;
    std::string bytes;  // DOOR32.SYS; "<dir>": a directory, "<link>": a dangling link
    const char* reason;
  } const cases[] = {
      {"empty", "", "DOOR32.SYS line 1: the file is empty"},
      {"binary", binary, "DOOR32.SYS line 1: not a comm type"},
      {"a directory", "<dir>", "DOOR32.SYS: is a directory"},
      {"unreadable", "<link>", "DOOR32.SYS: cannot be read"},
      {"time left abc", bad_time, "DOOR32.SYS line 9: time left is not a number"},
      {"name of control characters", door32_sys(0, -1, "\x01\x02\x1b[2J", 1),
       "DOOR32.SYS lines 6 and 7: caller name holds control characters"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    pool::testing::TempDir fresh;
    install();
    std::filesystem::create_directory("node");
    if (row.bytes == "<dir>") {
      std::filesystem::create_directory("node/DOOR32.SYS");
    } else if (row.bytes == "<link>") {
      std::filesystem::create_symlink("nowhere", "node/DOOR32.SYS");
    } else {
      pool::testing::write_file("node/DOOR32.SYS", row.bytes);
    }
    pool::testing::DoorProcess door = start_on_pipes(door_args({"pool.cnf", "node"}), door_env());
    ASSERT_TRUE(exited_with(door.finish(), 99));
    // A remote session's console is the console log, not standard error.
    const std::string console_log = pool::testing::read_file("$console.log");
    EXPECT_THAT(console_log, HasSubstr(row.reason));
    EXPECT_THAT(console_log, HasSubstr("node"));
    ASSERT_TRUE(door.log_reader->read_until_eof(pool::testing::kProcessLimit));
    EXPECT_EQ(door.log_reader->bytes(), "");
    EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr(row.reason));
    EXPECT_THAT(door.output(), HasSubstr(row.reason));
    EXPECT_FALSE(std::filesystem::exists("pool.vpm"));
  }
}

// A configuration path far longer than the 50 characters of DOS days.
TEST_F(PooldoorProcessTest, LongConfigurationPathIsTakenWhole) {
  install();
  enrol("TEST CALLER");
  const std::string deep = "the-boards-doors-directory/weekly-sports-pick-pool/configuration";
  std::filesystem::create_directories(deep);
  std::filesystem::rename("pool.cnf", deep + "/pool.cnf");
  std::filesystem::create_directory("node1");
  pool::testing::write_file("node1/DOOR.SYS", door_sys("Test Caller"));

  pool::testing::DoorProcess door =
      start_on_pipes(door_args({deep + "/pool.cnf", "node1"}), door_env());
  ASSERT_TRUE(door.reach_menu("\r"));
  door.type("Q\r");
  ASSERT_TRUE(exited_with(door.finish(), 0)) << pool::testing::printable(door.output());
  EXPECT_FALSE(std::filesystem::exists("$door.err")) << pool::testing::read_file("$door.err");
}

TEST_F(PooldoorProcessTest, HangUpOnTheTerminalAtTheAnsiQuestion) {
  install();
  enrol("TEST CALLER");
  std::filesystem::create_directory("node1");
  pool::testing::write_file("node1/DOOR32.SYS", door32_sys(0, -1, "Test Caller", 0));
  pool::testing::DoorProcess door = start_on_pty(door_args({"pool.cnf", "node1"}), door_env());
  door.terminal.reset();
  ASSERT_TRUE(door.screen->read_until(kAnsiQuestion, pool::testing::kProcessLimit))
      << pool::testing::printable(door.output());

  const auto hung_up_at = std::chrono::steady_clock::now();
  door.hang_up();
  std::optional<pool::testing::ChildExit> end = door.finish();
  const auto wall = std::chrono::steady_clock::now() - hung_up_at;
  ASSERT_TRUE(exited_with(end, 0));
  // A door that spins on the dead line burns its CPU time until killed.
  EXPECT_LT(end->cpu_seconds, 0.5);
  EXPECT_LT(wall, 3s);
}

TEST_F(PooldoorProcessTest, SignalAtTheMenuSavesAndRestoresTheTerminal) {
  for (int signal_number : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(::strsignal(signal_number));
    pool::testing::TempDir fresh;
    install();
    enrol("TEST CALLER");
    std::filesystem::create_directory("node1");
    pool::testing::write_file("node1/door32.sys", door32_sys(0, -1, "Test Caller", 1));
    pool::testing::DoorProcess door = start_on_pty(door_args({"pool.cnf", "node1"}), door_env());
    ASSERT_TRUE(door.reach_menu("\r"));

    door.child->send_signal(signal_number);
    ASSERT_TRUE(exited_with(door.finish(), 0));
    std::optional<players::PlayerRecord> record = only_player();
    ASSERT_TRUE(record) << "pool.vpm: " << pool::testing::read_file("pool.vpm").size() << " bytes";
    EXPECT_EQ(record->name, "TEST CALLER");
    termios restored{};
    ASSERT_EQ(::tcgetattr(door.terminal.get(), &restored), 0);
    EXPECT_TRUE(same_settings(restored, door.original)) << "terminal settings not restored";
  }
}

TEST_F(PooldoorProcessTest, TelnetPeerClosingAtTheMenu) {
  install();
  enrol("TEST CALLER");
  std::filesystem::create_directory("node1");
  pool::testing::write_file("node1/DOOR32.SYS", door32_sys(2, kSocketFd, "Test Caller", 1));
  pool::testing::DoorProcess door =
      start_on_socket(door_args({"pool.cnf", "node1"}), door_env(), false);
  ASSERT_TRUE(door.reach_menu("\r"));

  const auto hung_up_at = std::chrono::steady_clock::now();
  door.hang_up();
  std::optional<pool::testing::ChildExit> end = door.finish();
  const auto wall = std::chrono::steady_clock::now() - hung_up_at;
  ASSERT_TRUE(exited_with(end, 0));
  EXPECT_LT(end->cpu_seconds, 0.5);
  EXPECT_LT(wall, 3s);
  std::optional<players::PlayerRecord> record = only_player();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->name, "TEST CALLER");
}

TEST_F(PooldoorProcessTest, Utf8CharsetSendsBoxCharactersAsUtf8) {
  install();
  enrol("TEST CALLER");
  std::filesystem::create_directory("node1");
  pool::testing::write_file("node1/DOOR.SYS", door_sys("Test Caller"));
  pool::testing::DoorProcess door =
      start_on_pipes(door_args({"pool.cnf", "node1"}), door_env({"POOLDOOR_CHARSET=utf8"}));
  ASSERT_TRUE(door.reach_menu("\r"));
  EXPECT_THAT(door.output(), HasSubstr("\xE2\x94\x8C")) << "no U+250C top-left corner";
  EXPECT_THAT(door.output(), Not(HasSubstr("\xDA"))) << "a code page 437 corner";
  door.type("Q\r");
  ASSERT_TRUE(exited_with(door.finish(), 0));
}

// Good-Bye shuts the socket down for the board too (the caller is logged
// off); Quit only lets go of the door's descriptor, so the board's copy keeps
// the caller on the line.
TEST_F(PooldoorProcessTest, GoodByeHangsUpTheSocketQuitLeavesItToTheBoard) {
  struct Case {
    const char* command;
    bool line_ends;
  } cases[] = {{"Q", false}, {"G", true}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.command);
    pool::testing::TempDir fresh;
    install();  // options.def line 2 "Y"
    enrol("TEST CALLER");
    std::filesystem::create_directory("node1");
    pool::testing::write_file("node1/DOOR32.SYS", door32_sys(2, kSocketFd, "Test Caller", 1));
    pool::testing::DoorProcess door =
        start_on_socket(door_args({"pool.cnf", "node1"}), door_env(), true);
    ASSERT_TRUE(door.reach_menu("\r"));

    door.type(std::string(row.command) + "\r");
    ASSERT_TRUE(door.screen->read_until(kClosingText, pool::testing::kProcessLimit))
        << pool::testing::printable(door.output());
    ASSERT_TRUE(exited_with(door.finish(), 0));
    // The door is gone: what the line shows now is final.
    if (row.line_ends) {
      EXPECT_TRUE(door.screen->read_until_eof(1s)) << "the socket is still up after Good-Bye";
    } else {
      EXPECT_NE(door.screen->read_available(), pool::testing::ReadState::eof)
          << "Quit hung the caller up";
    }
  }
}

}  // namespace
}  // namespace pool::door::testing
