// The built pooldoor under imitations of today's boards, each checked where
// the real board lost something: WWIV's STDIO mode (a pseudo-terminal the
// board stops copying when the door exits) and its default mode (the
// caller's telnet socket named in DOOR32.SYS line 2 under comm type 0),
// Synchronet's socket doors (a relay socket of plain bytes that must outlive
// the door), and the connect-back modes of WWIV and ENiGMA½ (the board
// listens, the door connects). Only loopback addresses are used.

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "door/testing/visit_directory_fixture.h"
#include "testing/child_process.h"
#include "testing/door_process.h"

namespace pool::door::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::string_view kReturning = "Returning to system.  Please wait...";
constexpr std::string_view kClosingEnd = "END OF THE CLOSING SCREEN";
constexpr std::string_view kGoodBye = "Exit...stage left...";

// Telnet bytes.
const std::string kWillEcho = "\xFF\xFB\x01";
const std::string kDoSga = "\xFF\xFD\x03";

// The descriptor number the board gives the door for the caller's socket.
constexpr int kSocketFd = 4;

files::UniqueFd checked(int fd, const char* what) {
  if (fd < 0) throw std::system_error(errno, std::generic_category(), what);
  return files::UniqueFd(fd);
}

// A listening TCP socket on 127.0.0.1 and a port of the system's choice.
files::UniqueFd loopback_listener(int* port) {
  files::UniqueFd fd = checked(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), "socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(fd.get(), 4) != 0 ||
      ::getsockname(fd.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::system_error(errno, std::generic_category(), "listen on loopback");
  }
  *port = ntohs(address.sin_port);
  return fd;
}

// A listening Unix socket at path.
files::UniqueFd unix_listener(const std::string& path) {
  files::UniqueFd fd = checked(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0), "socket");
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd.get(), 4) != 0) {
    throw std::system_error(errno, std::generic_category(), "listen on " + path);
  }
  return fd;
}

// The next connection to listener; nothing when none comes within the time.
files::UniqueFd accept_within(int listener, std::chrono::milliseconds timeout) {
  pollfd watch{listener, POLLIN, 0};
  if (::poll(&watch, 1, static_cast<int>(timeout.count())) <= 0) return files::UniqueFd();
  return files::UniqueFd(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
}

// A caller's telnet connection as a board holds it: both ends of a TCP
// connection on loopback.
struct TcpPair {
  files::UniqueFd caller;
  files::UniqueFd board;
};

TcpPair loopback_tcp_pair() {
  int port = 0;
  files::UniqueFd listener = loopback_listener(&port);
  TcpPair pair;
  pair.caller = checked(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0), "socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(pair.caller.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::system_error(errno, std::generic_category(), "connect on loopback");
  }
  pair.board = accept_within(listener.get(), pool::testing::kProcessLimit);
  if (pair.board.get() < 0) throw std::runtime_error("no connection on loopback");
  return pair;
}

// The wrapper script of the sysop's guide (docs/SYSOP.md), with the door's
// directory where the guide has /bbs/doors/pool.
constexpr std::string_view kWrapper =
    "#!/bin/sh\n"
    "# /bbs/doors/pool/run-pool.sh [--connect WHERE] DROP_FILE_DIRECTORY\n"
    "cd /bbs/doors/pool || exit 1\n"
    "export POOLDOOR_NAME=alias\n"
    "exec ./pooldoor pool.cnf \"$@\"\n";

// Installs the door in the current directory as the guide does: the built
// program and the wrapper script beside the pool's files.
void install_program_and_wrapper() {
  namespace fs = std::filesystem;
  std::string script(kWrapper);
  script.replace(script.find("/bbs/doors/pool ||"), 15, fs::current_path().string());
  pool::testing::write_file("run-pool.sh", script);
  fs::permissions("run-pool.sh", fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
  fs::create_symlink(POOLDOOR_BINARY, "pooldoor");
}

// The board's command line: the wrapper script and what the board puts after
// it in the guide's entries.
std::vector<std::string> board_command(std::initializer_list<std::string> rest) {
  std::vector<std::string> args{(std::filesystem::current_path() / "run-pool.sh").string()};
  args.insert(args.end(), rest);
  return args;
}

std::vector<std::string> door_env(std::initializer_list<std::string> extra = {}) {
  std::vector<std::string> env{"POOLDOOR_DELAYS=off"};
  env.insert(env.end(), extra);
  return env;
}

// DOOR32.SYS as a board writes it, CR LF (Synchronet) or LF (WWIV).
struct Door32 {
  int comm_type = 0;
  int handle = -1;
  std::string board = "Test BBS 1.0";
  std::string name = "Test Caller";
  std::string alias = "Test Caller";
  int security = 20;
  int time_left = 60;
  std::string ending = "\r\n";
};

std::string door32_sys(const Door32& d) {
  std::string text;
  for (const std::string& line :
       {std::to_string(d.comm_type), std::to_string(d.handle), std::string("38400"), d.board,
        std::string("1"), d.name, d.alias, std::to_string(d.security), std::to_string(d.time_left),
        std::string("1"), std::string("1")}) {
    text += line + d.ending;
  }
  return text;
}

// WWIV 5.9's door32.sys for a level-10 caller with 9 minutes left.
Door32 wwiv_door32(int handle) {
  Door32 d;
  d.comm_type = 0;
  d.handle = handle;
  d.board = "WWIV 5.9.0development";
  d.name = "Pat Picker";  // as typed
  d.alias = "PICKER7";    // upper case
  d.security = 10;
  d.time_left = 540;  // seconds
  d.ending = "\n";
  return d;
}

// A closing screen of about 1.3 KB, as long as the one WWIV cut short.
std::string long_closing_screen() {
  std::string text;
  for (int row = 1; row <= 12; ++row) {
    text += "@X0EThanks for playing the pool, row " + std::to_string(row) +
            "@X0B ........................................@X0A see you next week\r\n";
  }
  text += "@X0F" + std::string(kClosingEnd) + "\r\n";
  return text;
}

// The door as the board starts it: on a pseudo-terminal, on pipes (standard
// error on a pipe of its own, the board's log), or detached (1 and 2 to the
// board's log). extra: {child's descriptor, parent's descriptor} beyond 0, 1 and 2.
pool::testing::DoorProcess start_door(pool::testing::DoorLine stdio,
                                      const std::vector<std::string>& args,
                                      const std::vector<std::string>& env,
                                      std::vector<std::pair<int, int>> extra = {}) {
  return pool::testing::DoorProcess(pool::testing::DoorLaunch{
      args, env, stdio, pool::testing::DoorErrors::log, std::move(extra)});
}

// Copies the door's output the way WWIV 5.9's STDIO mode does: one byte a
// round, each round ending with a look at whether the door has exited, and
// nothing more is read once it has.
std::string copy_until_exit(pool::testing::ChildProcess& child, int fd,
                            std::optional<pool::testing::ChildExit>* end) {
  std::string copied;
  const auto give_up = std::chrono::steady_clock::now() + pool::testing::kProcessLimit;
  while (std::chrono::steady_clock::now() < give_up) {
    pollfd watch{fd, POLLIN, 0};
    if (::poll(&watch, 1, 100) > 0 && (watch.revents & POLLIN)) {
      char byte;
      if (::read(fd, &byte, 1) == 1) copied.push_back(byte);
    }
    if ((*end = child.ended())) return copied;
  }
  return copied;
}

class BoardModesTest : public VisitTest {
 protected:
  // The pool's files, the program and the guide's wrapper script.
  void install_door() {
    install();
    install_program_and_wrapper();
  }
};

// Each board's stdio mode, and a board that reads stdio on pipes: after Q
// the closing screen and the last line reach the caller whole, although the
// board stops reading the moment the door exits (as WWIV 5.9's STDIO mode
// does).
TEST_F(BoardModesTest, LastScreenReachesABoardThatStopsReadingAtExit) {
  Door32 synchronet;
  synchronet.board = "Synchronet BBS 3.22a";
  Door32 enigma;
  enigma.comm_type = 2;  // with handle -1: standard I/O
  enigma.board = "ENiGMA 0.5.0";
  enigma.time_left = 546;
  struct Case {
    const char* label;
    pool::testing::DoorLine stdio;
    Door32 drop_file;
    std::string drop_dir;  // as the board's placeholder gives it
    const char* enter;
    const char* player;
    const char* command;  // Q, or G (which cannot hang up here: the door returns)
  } cases[] = {
      {"WWIV STDIO", pool::testing::DoorLine::terminal, wwiv_door32(-1), "temp1", "\n", "PICKER7",
       "Q"},
      {"Synchronet stdio", pool::testing::DoorLine::terminal, synchronet, "node1/", "\r",
       "TEST CALLER", "Q"},
      {"Synchronet stdio, G", pool::testing::DoorLine::terminal, synchronet, "node1/", "\r",
       "TEST CALLER", "G"},
      {"ENiGMA io: stdio", pool::testing::DoorLine::terminal, enigma, "drop/node1/", "\r",
       "TEST CALLER", "Q"},
      {"stdio on pipes", pool::testing::DoorLine::pipes, wwiv_door32(-1), "temp1", "\r", "PICKER7",
       "Q"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    pool::testing::TempDir fresh;
    install_door();
    pool::testing::write_file("closing.ans", long_closing_screen());
    enrol(row.player);
    std::filesystem::create_directories(row.drop_dir);
    pool::testing::write_file(std::filesystem::path(row.drop_dir) / "door32.sys",
                              door32_sys(row.drop_file));

    pool::testing::DoorProcess door =
        start_door(row.stdio, board_command({row.drop_dir}), door_env());
    ASSERT_TRUE(door.reach_menu(row.enter));
    door.type(row.command + std::string(row.enter));
    std::optional<pool::testing::ChildExit> end;
    const std::string copied = copy_until_exit(*door.child, door.line.get(), &end);
    ASSERT_TRUE(exited_with(end, 0));
    EXPECT_THAT(copied, HasSubstr(kClosingEnd)) << pool::testing::printable(copied);
    if (row.command == std::string("G")) {
      EXPECT_THAT(copied, HasSubstr(kGoodBye)) << pool::testing::printable(copied);
    } else {
      EXPECT_THAT(copied, HasSubstr(kReturning)) << pool::testing::printable(copied);
    }
    EXPECT_EQ(pool::testing::read_file("users.vpm"), pool::testing::crlf_lines({row.player}));
  }
}

// WWIV's default mode: DOOR32.SYS says comm type 0 for a remote caller but
// names the caller's telnet socket in line 2, and standard input is
// /dev/null with standard output going to the board's log. The door talks
// telnet on that socket, and Good-Bye hangs it up although the board keeps
// its own copy.
TEST_F(BoardModesTest, WwivDefaultModeTalksTelnetOnTheSocketOfLine2) {
  install_door();
  enrol("PICKER7");
  std::filesystem::create_directory("temp1");
  pool::testing::write_file("temp1/door32.sys", door32_sys(wwiv_door32(kSocketFd)));
  TcpPair pair = loopback_tcp_pair();

  pool::testing::DoorProcess door =
      start_door(pool::testing::DoorLine::detached, board_command({"temp1"}), door_env(),
                 {{kSocketFd, pair.board.get()}});
  door.talk_on(std::move(pair.caller));
  door.board_copy = std::move(pair.board);
  ASSERT_TRUE(door.screen->read_until("\x1b[", pool::testing::kProcessLimit))
      << pool::testing::printable(door.output());
  EXPECT_THAT(door.output().substr(0, door.screen->mark()), HasSubstr(kWillEcho));

  // WWIV's own DO SUPPRESS-GO-AHEAD comes before the first key; Enter is a
  // lone CR.
  door.type(kDoSga);
  ASSERT_TRUE(door.reach_menu("\r"));
  door.type("G\r");
  ASSERT_TRUE(door.screen->read_until(kGoodBye, pool::testing::kProcessLimit))
      << pool::testing::printable(door.output());
  ASSERT_TRUE(exited_with(door.finish(), 0));
  EXPECT_TRUE(door.screen->read_until_eof(1s)) << "the socket is still up after Good-Bye";
  EXPECT_THAT(door.board_log(), Not(HasSubstr(pool::testing::kMenuPrompt)))
      << "screens went to the board's log";
  EXPECT_EQ(pool::testing::read_file("users.vpm"), pool::testing::crlf_lines({"PICKER7"}));
}

// A line 2 that is not the caller's line keeps the door on standard input
// and output: WWIV's STDIO mode hands the door the caller's socket too (and
// names it in line 2), and a descriptor that is not a connected socket is
// no line at all.
TEST_F(BoardModesTest, Line2ThatIsNotTheCallersLineKeepsStdio) {
  {
    SCOPED_TRACE("WWIV STDIO mode, the caller's socket inherited");
    install_door();
    enrol("PICKER7");
    std::filesystem::create_directory("temp1");
    pool::testing::write_file("temp1/door32.sys", door32_sys(wwiv_door32(kSocketFd)));
    TcpPair pair = loopback_tcp_pair();
    pool::testing::DoorProcess door =
        start_door(pool::testing::DoorLine::terminal, board_command({"temp1"}), door_env(),
                   {{kSocketFd, pair.board.get()}});
    ASSERT_TRUE(door.reach_menu("\n"));
    door.type("Q\n");
    ASSERT_TRUE(door.screen->read_until(kReturning, pool::testing::kProcessLimit))
        << pool::testing::printable(door.output());
    ASSERT_TRUE(exited_with(door.finish(), 0));
    pool::testing::OutputReader socket(pair.caller.get());
    EXPECT_EQ(socket.read_available(), pool::testing::ReadState::nothing)
        << pool::testing::printable(socket.bytes());
  }
  {
    SCOPED_TRACE("line 2 names a listening socket");
    pool::testing::TempDir fresh;
    install_door();
    enrol("PICKER7");
    std::filesystem::create_directory("temp1");
    pool::testing::write_file("temp1/door32.sys", door32_sys(wwiv_door32(kSocketFd)));
    int port = 0;
    files::UniqueFd listener = loopback_listener(&port);
    pool::testing::DoorProcess door =
        start_door(pool::testing::DoorLine::detached, board_command({"temp1"}), door_env(),
                   {{kSocketFd, listener.get()}});
    // Standard input at its end: the visit ends at the first pause.
    ASSERT_TRUE(exited_with(door.finish(), 0));
    EXPECT_THAT(door.board_log(), HasSubstr("WELCOME SCREEN"));
  }
}

// Synchronet's native socket doors get a relay socket of plain bytes (the
// board does telnet with the caller itself), and so does any board whose
// sysop sets POOLDOOR_SOCKET=raw: no telnet commands go out, a 255 is one
// byte, and Good-Bye leaves the relay up for the board. POOLDOOR_SOCKET=telnet
// makes even Synchronet's socket a telnet one.
TEST_F(BoardModesTest, RawSocketGetsPlainBytesAndOutlivesGoodBye) {
  struct Case {
    const char* label;
    std::string board;  // DOOR32.SYS line 4
    std::vector<std::string> env;
    bool telnet;
  } cases[] = {
      {"Synchronet", "Synchronet BBS 3.22a", door_env(), false},
      {"POOLDOOR_SOCKET=raw", "Test BBS 1.0", door_env({"POOLDOOR_SOCKET=raw"}), false},
      {"Synchronet, POOLDOOR_SOCKET=telnet", "Synchronet BBS 3.22a",
       door_env({"POOLDOOR_SOCKET=telnet"}), true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    pool::testing::TempDir fresh;
    install_door();
    pool::testing::write_file("closing.ans",
                              pool::testing::crlf_lines({"@X0AGOOD-BYE SCREEN \xFF END"}));
    enrol("TEST CALLER");
    std::filesystem::create_directory("node1");
    Door32 d;
    d.comm_type = 2;
    d.handle = kSocketFd;
    d.board = row.board;
    pool::testing::write_file("node1/DOOR32.SYS", door32_sys(d));
    TcpPair pair = loopback_tcp_pair();

    pool::testing::DoorProcess door =
        start_door(pool::testing::DoorLine::detached, board_command({"node1/"}), row.env,
                   {{kSocketFd, pair.board.get()}});
    door.talk_on(std::move(pair.caller));
    door.board_copy = std::move(pair.board);
    ASSERT_TRUE(door.screen->read_until("\x1b[", pool::testing::kProcessLimit))
        << pool::testing::printable(door.output());
    const std::string first = door.output().substr(0, door.screen->mark());
    if (row.telnet) {
      EXPECT_THAT(first, HasSubstr(kWillEcho));
    } else {
      EXPECT_EQ(first, "\x1b[") << "before the first screen: " << pool::testing::printable(first);
    }

    ASSERT_TRUE(door.reach_menu("\r"));
    door.type("G\r");
    const std::string farewell =
        row.telnet ? "GOOD-BYE SCREEN \xFF\xFF END" : "GOOD-BYE SCREEN \xFF END";
    ASSERT_TRUE(door.screen->read_until(farewell, pool::testing::kProcessLimit))
        << pool::testing::printable(door.output());
    ASSERT_TRUE(exited_with(door.finish(), 0));
    if (row.telnet) {
      EXPECT_TRUE(door.screen->read_until_eof(1s)) << "the socket is still up after Good-Bye";
      continue;
    }
    EXPECT_EQ(door.output().find('\xFF'), door.output().find("\xFF END"))
        << "a telnet command reached the caller: " << pool::testing::printable(door.output());
    // The board carries on with the caller on the same socket.
    ASSERT_NE(door.screen->read_available(), pool::testing::ReadState::eof)
        << "Good-Bye shut the relay down";
    ASSERT_EQ(files::write_all(door.board_copy.get(), "BACK AT THE BOARD"), 0);
    EXPECT_TRUE(door.screen->read_until("BACK AT THE BOARD", pool::testing::kProcessLimit));
  }
}

// The connect-back modes: WWIV's SOCK_PORT and SOCK_UNIX exec modes (the
// board listens on a loopback port or a Unix socket in the node's temp
// folder, given as %Z) and ENiGMA½'s "io: socket" (a loopback port given as
// {srvPort}, with the door on a pseudo-terminal as well). The door connects
// at start and the connection carries plain bytes; its screens go nowhere
// else, and it closes the connection when it is done.
TEST_F(BoardModesTest, ConnectsBackToTheBoardsListener) {
  enum class Listen { port, unix_socket };
  struct Case {
    const char* label;
    Listen listen;
    pool::testing::DoorLine stdio;
    bool enigma;
  } cases[] = {
      {"WWIV SOCK_PORT", Listen::port, pool::testing::DoorLine::detached, false},
      {"WWIV SOCK_UNIX", Listen::unix_socket, pool::testing::DoorLine::detached, false},
      {"ENiGMA io: socket", Listen::port, pool::testing::DoorLine::terminal, true},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    pool::testing::TempDir fresh;
    install_door();
    enrol(row.enigma ? "TEST CALLER" : "PICKER7");
    std::filesystem::create_directory("temp1");
    Door32 d = wwiv_door32(-1);
    if (row.enigma) {
      d = Door32();
      d.comm_type = 2;  // with handle -1: standard I/O
      d.board = "ENiGMA 0.5.0";
      d.time_left = 546;
    }
    pool::testing::write_file("temp1/door32.sys", door32_sys(d));
    int port = 0;
    files::UniqueFd listener;
    std::string where;
    if (row.listen == Listen::port) {
      listener = loopback_listener(&port);
      where = "127.0.0.1:" + std::to_string(port);
    } else {
      const std::string path = (fresh.path() / "temp1" / "wwivexec.sock").string();
      listener = unix_listener(path);
      where = "unix:" + path;
    }

    pool::testing::DoorProcess door =
        start_door(row.stdio, board_command({"--connect", where, "temp1/"}), door_env());
    std::unique_ptr<pool::testing::OutputReader> terminal = std::move(door.screen);
    files::UniqueFd pty = std::move(door.line);
    files::UniqueFd connection = accept_within(listener.get(), pool::testing::kProcessLimit);
    ASSERT_GE(connection.get(), 0) << "the door did not connect";
    door.talk_on(std::move(connection));

    ASSERT_TRUE(door.screen->read_until("\x1b[", pool::testing::kProcessLimit))
        << pool::testing::printable(door.output());
    EXPECT_EQ(door.output().substr(0, door.screen->mark()), "\x1b[")
        << "before the first screen: " << pool::testing::printable(door.output());
    ASSERT_TRUE(door.reach_menu("\r"));
    door.type("Q\r");
    ASSERT_TRUE(door.screen->read_until(kReturning, pool::testing::kProcessLimit))
        << pool::testing::printable(door.output());
    ASSERT_TRUE(exited_with(door.finish(), 0));
    EXPECT_TRUE(door.screen->read_until_eof(1s)) << "the door left its connection open";
    if (terminal) {
      terminal->read_available();
      EXPECT_THAT(terminal->bytes(), Not(HasSubstr(pool::testing::kMenuPrompt)))
          << "screens on the terminal";
    } else {
      EXPECT_THAT(door.board_log(), Not(HasSubstr(pool::testing::kMenuPrompt)))
          << "screens in the board's log";
    }
  }
}

// Copies the door's connection the way WWIV's connect-back modes relay it:
// up to 1 KB every 100 ms, and nothing more once the door has exited.
std::string relay_until_exit(pool::testing::ChildProcess& child, int fd,
                             std::optional<pool::testing::ChildExit>* end) {
  std::string copied;
  const auto give_up = std::chrono::steady_clock::now() + pool::testing::kProcessLimit;
  while (std::chrono::steady_clock::now() < give_up) {
    ::poll(nullptr, 0, 100);
    if ((*end = child.ended())) return copied;
    pollfd watch{fd, POLLIN, 0};
    if (::poll(&watch, 1, 0) > 0 && (watch.revents & POLLIN)) {
      char chunk[1024];
      const ssize_t got = ::read(fd, chunk, sizeof chunk);
      if (got > 0) copied.append(chunk, static_cast<std::size_t>(got));
    }
  }
  return copied;
}

// A board that relays the connection slowly and stops at the door's exit
// still shows the whole closing screen, after Q and after G: the door stays
// until the board could have copied it.
TEST_F(BoardModesTest, LastScreenReachesASlowConnectBackRelay) {
  for (const char* command : {"Q", "G"}) {
    SCOPED_TRACE(command);
    pool::testing::TempDir fresh;
    install_door();
    pool::testing::write_file("closing.ans", long_closing_screen());
    enrol("PICKER7");
    std::filesystem::create_directory("temp1");
    pool::testing::write_file("temp1/door32.sys", door32_sys(wwiv_door32(-1)));
    int port = 0;
    files::UniqueFd listener = loopback_listener(&port);
    const std::string where = "127.0.0.1:" + std::to_string(port);
    pool::testing::DoorProcess door =
        start_door(pool::testing::DoorLine::detached, board_command({"--connect", where, "temp1"}),
                   door_env());
    door.talk_on(accept_within(listener.get(), pool::testing::kProcessLimit));
    ASSERT_GE(door.line.get(), 0) << "the door did not connect";
    ASSERT_TRUE(door.reach_menu("\r"));
    door.type(command + std::string("\r"));
    std::optional<pool::testing::ChildExit> end;
    const std::string copied = relay_until_exit(*door.child, door.line.get(), &end);
    ASSERT_TRUE(exited_with(end, 0));
    EXPECT_THAT(copied, HasSubstr(kClosingEnd)) << pool::testing::printable(copied);
    EXPECT_THAT(copied, HasSubstr(command == std::string("G") ? kGoodBye : kReturning))
        << pool::testing::printable(copied);
  }
}

// The board ending the connection is the caller hanging up: the door saves
// the caller's record and ends.
TEST_F(BoardModesTest, ConnectBackEndsWhenTheBoardCloses) {
  install_door();
  enrol("PICKER7");
  std::filesystem::create_directory("temp1");
  pool::testing::write_file("temp1/door32.sys", door32_sys(wwiv_door32(-1)));
  int port = 0;
  files::UniqueFd listener = loopback_listener(&port);
  const std::string where = "127.0.0.1:" + std::to_string(port);
  pool::testing::DoorProcess door = start_door(
      pool::testing::DoorLine::detached, board_command({"--connect", where, "temp1"}), door_env());
  door.talk_on(accept_within(listener.get(), pool::testing::kProcessLimit));
  ASSERT_GE(door.line.get(), 0) << "the door did not connect";
  ASSERT_TRUE(door.reach_menu("\r"));
  door.screen.reset();
  door.line.reset();
  std::optional<pool::testing::ChildExit> end = door.finish();
  ASSERT_TRUE(exited_with(end, 0));
  EXPECT_LT(end->cpu_seconds, 0.5);
  EXPECT_EQ(pool::testing::read_file("users.vpm"), pool::testing::crlf_lines({"PICKER7"}));
}

// A connection that cannot be made ends the door with a report in
// $door.err that names the address and the reason.
TEST_F(BoardModesTest, ConnectionThatCannotBeMadeIsAClearError) {
  int port = 0;
  {
    files::UniqueFd gone = loopback_listener(&port);  // closed again: nobody listens there
  }
  struct Case {
    std::string where;
    const char* reason;
  } cases[] = {
      {"127.0.0.1:" + std::to_string(port), "Connection refused"},
      {"unix:" + (dir.path() / "no-such.sock").string(), "No such file or directory"},
      {"bbs.example:23", "not an address (HOST:PORT or unix:PATH)"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.where);
    pool::testing::TempDir fresh;
    install_door();
    std::filesystem::create_directory("temp1");
    pool::testing::write_file("temp1/door32.sys", door32_sys(wwiv_door32(-1)));
    pool::testing::DoorProcess door =
        start_door(pool::testing::DoorLine::detached,
                   board_command({"--connect", row.where, "temp1"}), door_env());
    ASSERT_TRUE(exited_with(door.finish(), 99));
    EXPECT_THAT(pool::testing::read_file("$door.err"),
                HasSubstr("Unable to connect to " + row.where + ": " + row.reason));
    EXPECT_FALSE(std::filesystem::exists("pool.vpm")) << "a failed start touched the player file";
  }
}

// A fatal error in a remote session on a board's pseudo-terminal (standard
// error is the caller's line there): the caller sees the report once, in
// the door's colours and CR LF, and the console's copy goes to the console
// log in the door's directory.
TEST_F(BoardModesTest, ConsoleReportsOfARemoteSessionGoToTheConsoleLog) {
  constexpr std::string_view kError =
      "pool.cnf: line 22 holds \"2701O313\": the date and hour picking locks, YYMMDDHH (or "
      "00000000 once the season is over) belongs there";
  install_program_and_wrapper();
  config.lock_time = "2701O313";  // a letter O among the digits
  pool::testing::write_file("pool.cnf", session::format_configuration(config));
  std::filesystem::create_directory("temp1");
  pool::testing::write_file("temp1/door32.sys", door32_sys(wwiv_door32(-1)));
  pool::testing::DoorProcess door =
      start_door(pool::testing::DoorLine::terminal, board_command({"temp1"}), door_env());
  ASSERT_TRUE(
      door.screen->read_until("Fatal Error!  Returning to system...", pool::testing::kProcessLimit))
      << pool::testing::printable(door.output());
  ASSERT_TRUE(exited_with(door.finish(), 99));
  EXPECT_EQ(pool::testing::count_of(door.output(), kError), 1u)
      << pool::testing::printable(door.output());
  EXPECT_THAT(door.output(), Not(HasSubstr(std::string(kError) + "\n")));
  const std::string log = pool::testing::read_file("$console.log");
  EXPECT_THAT(log, ::testing::MatchesRegex("[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}  Node 1  "
                                           "pool.cnf: line 22 holds \"2701O313\": [^\r\n]*\r\n"))
      << pool::testing::printable(log);
  EXPECT_TRUE(log.ends_with(std::string(kError) + "\r\n")) << pool::testing::printable(log);
  EXPECT_THAT(pool::testing::read_file("$door.err"), HasSubstr(kError));
}

// Started in a directory without its configuration file (not the door's
// directory, most likely): the door names the directory and the file it
// looked for, and writes nothing there, neither logs nor the lock file.
TEST_F(BoardModesTest, WithoutAConfigurationFileNothingIsWrittenInTheDirectory) {
  install_program_and_wrapper();  // but no pool.cnf
  std::filesystem::create_directory("temp1");
  pool::testing::write_file("temp1/door32.sys", door32_sys(wwiv_door32(-1)));
  const std::vector<std::string> entries = pool::testing::directory_entries();
  const std::string expected = "No configuration file pool.cnf in " +
                               std::filesystem::current_path().string() +
                               ": the door runs in its own directory";
  for (const bool local : {false, true}) {
    SCOPED_TRACE(local ? "LOCAL" : "remote");
    pool::testing::DoorProcess door =
        start_door(pool::testing::DoorLine::terminal,
                   board_command(local ? std::initializer_list<std::string>{"temp1", "LOCAL"}
                                       : std::initializer_list<std::string>{"temp1"}),
                   door_env());
    ASSERT_TRUE(door.screen->read_until(expected, pool::testing::kProcessLimit))
        << pool::testing::printable(door.output());
    ASSERT_TRUE(exited_with(door.finish(), 99));
    EXPECT_EQ(pool::testing::directory_entries(), entries);
  }
}

// The guide's wrapper script and board command lines are the ones these
// tests run (with the board's placeholders for the test's values).
TEST(SysopGuideTest, ShowsTheWrapperAndCommandLinesTheBoardTestsRun) {
  const std::string guide =
      pool::testing::read_file(std::filesystem::path(POOL_SOURCE_DIR) / "docs/SYSOP.md");
  ASSERT_FALSE(guide.empty());
  std::string indented;
  for (std::size_t at = 0; at < kWrapper.size();) {
    const std::size_t end = kWrapper.find('\n', at);
    indented += "    " + std::string(kWrapper.substr(at, end - at + 1));
    at = end + 1;
  }
  EXPECT_THAT(guide, HasSubstr(indented));
  for (const char* command : {
           "/bbs/doors/pool/run-pool.sh %I",                         // WWIV STDIO, default
           "/bbs/doors/pool/run-pool.sh --connect 127.0.0.1:%Z %I",  // WWIV SOCK_PORT
           "/bbs/doors/pool/run-pool.sh --connect unix:%Z %I",       // WWIV SOCK_UNIX
           "/bbs/doors/pool/run-pool.sh %n",                         // Synchronet
           "args: [ \"{dropFileDir}\" ]",                            // ENiGMA io: stdio
           "args: [ \"--connect\", \"127.0.0.1:{srvPort}\", \"{dropFileDir}\" ]",  // io: socket
       }) {
    EXPECT_THAT(guide, HasSubstr(command));
  }
}

}  // namespace
}  // namespace pool::door::testing
