#include "services/fd_connection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace pool::services {
namespace {

constexpr char IAC = '\xff', DO = '\xfd', WONT = '\xfc', WILL = '\xfb', SB = '\xfa', NOP = '\xf1',
               SE = '\xf0';
constexpr char ECHO_OPT = 1, SGA = 3, TM = 6, NAWS = 31;

// Reads exactly n bytes from fd, waiting at most 5 s for each piece.
std::string read_exactly(int fd, std::size_t n) {
  std::string out;
  while (out.size() < n) {
    pollfd watch{fd, POLLIN, 0};
    if (::poll(&watch, 1, 5000) <= 0) break;
    char buffer[256];
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, n - out.size()));
    if (got <= 0) break;
    out.append(buffer, static_cast<std::size_t>(got));
  }
  return out;
}

// True when reading fd gives end of file within 5 s.
bool sees_end_of_file(int fd) {
  pollfd watch{fd, POLLIN, 0};
  char c;
  return ::poll(&watch, 1, 5000) == 1 && ::read(fd, &c, 1) == 0;
}

void write_string(int fd, const std::string& bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string describe(ReadResult r) {
  switch (r.status) {
    case ReadStatus::byte:
      return "byte " + std::to_string(r.byte);
    case ReadStatus::timeout:
      return "timeout";
    case ReadStatus::hangup:
      return "hangup";
  }
  return "?";
}

std::string byte(unsigned char c) { return "byte " + std::to_string(c); }

// Starts body in a child process whose standard input and output are the
// given descriptors, so that signal dispositions, the hang-up flag and
// terminal modes of this test process stay untouched. The child's exit code
// is body's result (0 for success, a step number otherwise); an alarm ends
// a child that hangs.
pid_t start_child(int stdin_fd, int stdout_fd, const std::function<int()>& body) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(10);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    if (::dup2(stdin_fd, 0) < 0 || ::dup2(stdout_fd, 1) < 0) ::_exit(100);
    ::_exit(body());
  }
  return pid;
}

// Waits for the child and describes how it ended: "exit N" or "signal N".
std::string wait_child(pid_t pid) {
  int status = -1;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return "no child";
  if (WIFEXITED(status)) return "exit " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

std::string run_in_child(int stdin_fd, int stdout_fd, const std::function<int()>& body) {
  return wait_child(start_child(stdin_fd, stdout_fd, body));
}

// A connected pair: the door's end goes to the connection under test, the
// caller's end stays with the test.
struct SocketPair {
  SocketPair() {
    int fds[2];
    EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    door = fds[0];
    caller = fds[1];
  }
  ~SocketPair() {
    if (caller >= 0) ::close(caller);
  }
  void hang_up_caller() {
    ::close(caller);
    caller = -1;
  }
  int door = -1;
  int caller = -1;
};

const std::string kOpening = {IAC, WILL, ECHO_OPT, IAC, WILL, SGA, IAC, WILL, 0};

TEST(TelnetConnectionTest, SendsTheOpeningAndCarriesDataBothWays) {
  SocketPair pair;
  auto line = make_telnet_connection(pair.door);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(read_exactly(pair.caller, kOpening.size()), kOpening);

  write_string(pair.caller, std::string("hi") + IAC + DO + TM + IAC + IAC + IAC + SB + NAWS + '\0' +
                                'P' + '\0' + '\x19' + IAC + SE + "!");
  EXPECT_EQ(describe(line->read_byte(5000)), byte('h'));
  EXPECT_EQ(describe(line->read_byte(5000)), byte('i'));
  EXPECT_EQ(describe(line->read_byte(5000)), byte(255));
  EXPECT_EQ(describe(line->read_byte(5000)), byte('!'));
  EXPECT_EQ(describe(line->read_byte(0)), "timeout");
  EXPECT_EQ(read_exactly(pair.caller, 3), std::string({IAC, WONT, TM}));

  EXPECT_TRUE(
      line->write(std::string("a\xff"
                              "b\r\n")));
  EXPECT_EQ(read_exactly(pair.caller, 6), std::string("a\xff\xff"
                                                      "b\r\n"));
}

TEST(TelnetConnectionTest, ProtocolBytesAloneGiveTimeout) {
  SocketPair pair;
  auto line = make_telnet_connection(pair.door);
  ASSERT_NE(line, nullptr);
  read_exactly(pair.caller, kOpening.size());
  EXPECT_EQ(describe(line->read_byte(20)), "timeout");
  write_string(pair.caller, std::string({IAC, DO, ECHO_OPT, IAC, NOP}));
  EXPECT_EQ(describe(line->read_byte(50)), "timeout");
  write_string(pair.caller, "k");
  EXPECT_EQ(describe(line->read_byte(5000)), byte('k'));
}

TEST(TelnetConnectionTest, CallerLeavingIsAHangupThatStays) {
  SocketPair pair;
  auto line = make_telnet_connection(pair.door);
  ASSERT_NE(line, nullptr);
  write_string(pair.caller, "x");
  pair.hang_up_caller();
  EXPECT_EQ(describe(line->read_byte(5000)), byte('x'));
  EXPECT_EQ(describe(line->read_byte(5000)), "hangup");
  EXPECT_EQ(describe(line->read_byte(5000)), "hangup");
  EXPECT_EQ(describe(line->read_byte(0)), "hangup");
  // SIGPIPE is not ignored in this process: the write must not raise it.
  EXPECT_FALSE(line->write("late"));
}

TEST(TelnetConnectionTest, WriteToAGoneCallerFailsAndReadsHangUp) {
  SocketPair pair;
  auto line = make_telnet_connection(pair.door);
  ASSERT_NE(line, nullptr);
  pair.hang_up_caller();
  EXPECT_FALSE(line->write("anyone there?"));
  EXPECT_EQ(describe(line->read_byte(5000)), "hangup");
}

// The board keeps its own copy of the caller's socket: returning to it must
// leave the caller connected, logging off must not.
TEST(TelnetConnectionTest, CloseLeavesTheBoardsSocketUpDisconnectHangsUp) {
  for (bool hang_up : {false, true}) {
    SCOPED_TRACE(hang_up ? "disconnect" : "close");
    SocketPair pair;
    const int boards_copy = ::dup(pair.door);
    auto line = make_telnet_connection(pair.door);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(read_exactly(pair.caller, kOpening.size()), kOpening);
    if (hang_up) {
      line->disconnect();
    } else {
      line->close();
    }
    pollfd wait{pair.caller, POLLIN, 0};
    const int ready = ::poll(&wait, 1, hang_up ? 5000 : 200);
    char c;
    if (hang_up) {
      ASSERT_EQ(ready, 1);
      EXPECT_EQ(::read(pair.caller, &c, 1), 0) << "caller sees the end";
    } else {
      EXPECT_EQ(ready, 0) << "caller still connected to the board";
    }
    ::close(boards_copy);
  }
}

TEST(TelnetConnectionTest, DisconnectEndsTheSocketAndClosesIt) {
  SocketPair pair;
  // The board keeps its own descriptor of the caller's socket.
  const int boards_copy = ::dup(pair.door);
  auto line = make_telnet_connection(pair.door);
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->write("bye"));
  EXPECT_EQ(read_exactly(pair.caller, kOpening.size() + 3), kOpening + "bye");
  line->disconnect();
  EXPECT_TRUE(sees_end_of_file(pair.caller)) << "caller sees the end";
  EXPECT_EQ(::fcntl(pair.door, F_GETFD), -1) << "descriptor closed";
  EXPECT_NE(::fcntl(boards_copy, F_GETFD), -1) << "board's copy untouched";
  ::close(boards_copy);
  EXPECT_FALSE(line->write("more"));
  EXPECT_EQ(describe(line->read_byte(0)), "hangup");
  line->close();  // a second close does nothing
}

TEST(TelnetConnectionTest, RefusesWhatIsNotAStreamSocket) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  int dgram[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM, 0, dgram), 0);
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  int closed_fd = ::dup(pipe_fds[0]);
  ::close(closed_fd);

  struct Row {
    const char* name;
    int fd;
  };
  const Row rows[] = {
      {"pipe", pipe_fds[0]},         {"regular file", ::fileno(file)},
      {"datagram socket", dgram[0]}, {"closed descriptor", closed_fd},
      {"no descriptor", -1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(make_telnet_connection(row.fd), nullptr) << row.name;
  }
  // A socket that is listening, not connected to anyone.
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const sockaddr_un unnamed{AF_UNIX, {}};
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&unnamed), sizeof(sa_family_t)), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  EXPECT_EQ(make_telnet_connection(listener), nullptr) << "listening socket";
  ::close(listener);
  // Refusing leaves the descriptor alone.
  EXPECT_NE(::fcntl(pipe_fds[0], F_GETFD), -1);
  ::close(pipe_fds[0]);
  ::close(pipe_fds[1]);
  ::close(dgram[0]);
  ::close(dgram[1]);
  std::fclose(file);
}

TEST(HangupSignalTest, SignalBeforeOrDuringAReadIsAHangup) {
  struct Row {
    const char* name;
    int signal_number;
    bool during_wait;
  };
  const Row rows[] = {
      {"SIGHUP before", SIGHUP, false},
      {"SIGTERM before", SIGTERM, false},
      {"SIGHUP during the wait", SIGHUP, true},
      {"SIGTERM during the wait", SIGTERM, true},
  };
  for (const Row& row : rows) {
    const std::string ended = run_in_child(0, 1, [&row] {
      install_hangup_signals();
      SocketPair pair;
      auto line = make_telnet_connection(pair.door);
      if (line == nullptr) return 1;
      if (!row.during_wait) {
        write_string(pair.caller, "ab");
        if (line->read_byte(5000).status != ReadStatus::byte) return 2;
        ::raise(row.signal_number);
        if (!hangup_signalled()) return 3;
        // Hang-up first, although "b" is waiting.
        if (line->read_byte(5000).status != ReadStatus::hangup) return 4;
        return 0;
      }
      const pid_t self = ::getpid();
      if (::fork() == 0) {
        ::usleep(100 * 1000);
        ::kill(self, row.signal_number);
        ::_exit(0);
      }
      const ReadResult r = line->read_byte(8000);
      ::wait(nullptr);
      if (r.status != ReadStatus::hangup) return 5;
      if (line->read_byte(0).status != ReadStatus::hangup) return 6;
      return 0;
    });
    EXPECT_EQ(ended, "exit 0") << row.name;
  }
}

// Standard input and output on pipes: no terminal, bytes pass unchanged.
TEST(StdioConnectionTest, PipesCarryBytesAndEndOfInputIsAHangup) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  write_string(in[1], "ab\r");
  ::close(in[1]);
  const std::string ended = run_in_child(in[0], out[1], [&] {
    ::close(out[0]);
    auto line = make_stdio_connection(false);
    if (!line->write("out\xff\r\n")) return 1;
    if (describe(line->read_byte(5000)) != byte('a')) return 2;
    if (describe(line->read_byte(5000)) != byte('b')) return 3;
    if (describe(line->read_byte(5000)) != byte('\r')) return 4;
    if (line->read_byte(5000).status != ReadStatus::hangup) return 5;
    if (line->read_byte(0).status != ReadStatus::hangup) return 6;
    line->close();
    return 0;
  });
  ::close(in[0]);
  ::close(out[1]);
  EXPECT_EQ(ended, "exit 0");
  EXPECT_EQ(read_exactly(out[0], 6), "out\xff\r\n");
  ::close(out[0]);
}

TEST(StdioConnectionTest, BrokenOutputPipeEndsTheLineWithoutSigpipe) {
  int in[2], out[2];
  ASSERT_EQ(::pipe(in), 0);
  ASSERT_EQ(::pipe(out), 0);
  ::close(out[0]);
  const std::string ended = run_in_child(in[0], out[1], [] {
    install_hangup_signals();
    auto line = make_stdio_connection(false);
    if (line->write("nobody reads this")) return 1;
    if (line->read_byte(5000).status != ReadStatus::hangup) return 2;
    return 0;
  });
  EXPECT_EQ(ended, "exit 0");
  ::close(in[0]);
  ::close(in[1]);
  ::close(out[1]);
}

bool is_raw(const termios& t) {
  return (t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN)) == 0 && (t.c_iflag & (IXON | ICRNL)) == 0 &&
         (t.c_oflag & OPOST) == 0 && t.c_cc[VMIN] == 1 && t.c_cc[VTIME] == 0;
}

bool same_settings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc));
}

// Standard input and output on a pseudo-terminal in its cooked default
// settings, as a board's stdio door gets them.
class StdioTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(::tcgetattr(slave_, &cooked_), 0);
    ASSERT_TRUE((cooked_.c_lflag & ECHO) && (cooked_.c_lflag & ICANON));
  }
  void TearDown() override {
    if (master_ >= 0) ::close(master_);
    if (slave_ >= 0) ::close(slave_);
  }
  // The child keeps no copy of the master: closing it here hangs up.
  pid_t start(const std::function<int()>& body) {
    const int master = master_;
    return start_child(slave_, slave_, [master, &body] {
      ::close(master);
      return body();
    });
  }
  std::string run(const std::function<int()>& body) { return wait_child(start(body)); }
  bool restored() const {
    termios now;
    return ::tcgetattr(slave_, &now) == 0 && same_settings(now, cooked_);
  }

  int master_ = -1;
  int slave_ = -1;
  termios cooked_;
};

TEST_F(StdioTerminalTest, RawWhileOpenAndRestoredOnClose) {
  const termios cooked = cooked_;
  const std::string ended = run([&cooked] {
    auto line = make_stdio_connection(false);
    termios t;
    if (::tcgetattr(0, &t) != 0 || !is_raw(t)) return 1;
    line->close();
    if (::tcgetattr(0, &t) != 0 || !same_settings(t, cooked)) return 2;
    return 0;
  });
  EXPECT_EQ(ended, "exit 0");
  EXPECT_TRUE(restored());
}

TEST_F(StdioTerminalTest, KeysArriveOneByOneUnechoedAndOutputIsUnchanged) {
  const pid_t child = start([] {
    auto line = make_stdio_connection(false);
    if (!line->write("ready\n")) return 1;
    const ReadResult key = line->read_byte(5000);
    if (key.status != ReadStatus::byte || key.byte != 'q') return 2;
    if (!line->write("[q]\n")) return 3;
    line->close();
    return 0;
  });
  // "ready" comes once the terminal is raw; the key typed then is neither
  // echoed nor held back for a line, and no CR is added before the LFs.
  EXPECT_EQ(read_exactly(master_, 6), "ready\n");
  write_string(master_, "q");
  EXPECT_EQ(read_exactly(master_, 4), "[q]\n");
  EXPECT_EQ(wait_child(child), "exit 0");
  EXPECT_TRUE(restored());
}

TEST_F(StdioTerminalTest, TerminalHangupIsAHangupThatStays) {
  const pid_t child = start([] {
    auto line = make_stdio_connection(false);
    if (!line->write("ready\n")) return 1;
    if (line->read_byte(8000).status != ReadStatus::hangup) return 2;
    if (line->read_byte(8000).status != ReadStatus::hangup) return 3;
    line->close();
    return 0;
  });
  EXPECT_EQ(read_exactly(master_, 6), "ready\n");
  ::close(master_);
  master_ = -1;
  EXPECT_EQ(wait_child(child), "exit 0");
}

// Ends the child the way a sanitizer's or crash reporter's handler does.
void exit_42(int) { ::_exit(42); }

// A connection left open on purpose, still reachable (no leak report).
Connection* abandoned = nullptr;

TEST_F(StdioTerminalTest, RestoredOnEveryWayOut) {
  enum class Before { default_action, handler };
  struct Row {
    const char* name;
    int signal_number;  // 0: exit() without close
    bool hangup_handlers;
    Before before;  // the signal's action when the child starts
    const char* ended;
  };
  const std::string sighup = "signal " + std::to_string(SIGHUP);
  const std::string sigterm = "signal " + std::to_string(SIGTERM);
  const std::string sigint = "signal " + std::to_string(SIGINT);
  const std::string sigquit = "signal " + std::to_string(SIGQUIT);
  const std::string sigsegv = "signal " + std::to_string(SIGSEGV);
  const std::string sigabrt = "signal " + std::to_string(SIGABRT);
  const Before plain = Before::default_action;
  const Row rows[] = {
      {"exit without close", 0, false, plain, "exit 0"},
      {"SIGINT", SIGINT, false, plain, sigint.c_str()},
      {"SIGQUIT", SIGQUIT, false, plain, sigquit.c_str()},
      {"SIGSEGV", SIGSEGV, false, plain, sigsegv.c_str()},
      {"SIGABRT", SIGABRT, false, plain, sigabrt.c_str()},
      {"SIGHUP, no hang-up handler", SIGHUP, false, plain, sighup.c_str()},
      {"SIGTERM, no hang-up handler", SIGTERM, false, plain, sigterm.c_str()},
      // With the door's handlers the visit ends normally through close().
      {"SIGHUP as a hang-up", SIGHUP, true, plain, "exit 0"},
      {"SIGTERM as a hang-up", SIGTERM, true, plain, "exit 0"},
      // A handler that was there first (a sanitizer's) still gets the
      // fault, after the terminal is restored.
      {"SIGSEGV after an earlier handler", SIGSEGV, false, Before::handler, "exit 42"},
      {"SIGFPE after an earlier handler", SIGFPE, false, Before::handler, "exit 42"},
      {"SIGABRT after an earlier handler", SIGABRT, false, Before::handler, "exit 42"},
  };
  for (const Row& row : rows) {
    ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &cooked_), 0);
    const std::string ended = run([&row] {
      // The sanitizer builds come with handlers of their own for the
      // faults: each row sets the action it is about.
      if (row.signal_number != 0) {
        ::signal(row.signal_number, row.before == Before::handler ? exit_42 : SIG_DFL);
      }
      if (row.hangup_handlers) install_hangup_signals();
      auto line = make_stdio_connection(false);
      termios t;
      if (::tcgetattr(0, &t) != 0 || !is_raw(t)) return 1;
      if (row.signal_number == 0) {
        abandoned = line.release();  // no destructor: only the exit hook is left
        std::exit(0);
      }
      ::raise(row.signal_number);
      if (line->read_byte(5000).status != ReadStatus::hangup) return 2;
      line->close();
      return 0;
    });
    EXPECT_EQ(ended, row.ended) << row.name;
    EXPECT_TRUE(restored()) << row.name;
  }
}

// A fault the processor raises (not one sent with raise) reaches the earlier
// handler too, and the terminal is restored before it.
TEST_F(StdioTerminalTest, RestoredBeforeAnEarlierHandlerOfARealFault) {
  const std::string ended = run([] {
    ::signal(SIGSEGV, exit_42);
    auto line = make_stdio_connection(false);
    termios t;
    if (::tcgetattr(0, &t) != 0 || !is_raw(t)) return 1;
    // A page that may not be read: the processor faults on it.
    void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) return 2;
    return *static_cast<volatile int*>(page);
  });
  EXPECT_EQ(ended, "exit 42");
  EXPECT_TRUE(restored());
}

// A board's relay of plain bytes: nothing but the door's data goes out,
// every byte that comes in is data, and neither close() nor disconnect()
// shuts the socket down for the board.
TEST(RawSocketConnectionTest, PlainBytesBothWaysAndTheBoardKeepsTheSocket) {
  for (bool hang_up : {false, true}) {
    SCOPED_TRACE(hang_up ? "disconnect" : "close");
    SocketPair pair;
    const int boards_copy = ::dup(pair.door);
    auto line = make_socket_connection(pair.door, SocketProtocol::raw);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->write(std::string{'o', 'k', IAC, '\r', '\n'}));
    EXPECT_EQ(read_exactly(pair.caller, 5), (std::string{'o', 'k', IAC, '\r', '\n'}));
    write_string(pair.caller, std::string{IAC, DO, ECHO_OPT, '\r', '\0'});
    for (char expected : {IAC, DO, ECHO_OPT, '\r', '\0'}) {
      EXPECT_EQ(describe(line->read_byte(5000)), byte(static_cast<unsigned char>(expected)));
    }
    if (hang_up) {
      line->disconnect();
    } else {
      line->close();
    }
    EXPECT_EQ(::fcntl(pair.door, F_GETFD), -1) << "the door's descriptor closed";
    pollfd wait{pair.caller, POLLIN, 0};
    EXPECT_EQ(::poll(&wait, 1, 200), 0) << "caller still connected to the board";
    write_string(boards_copy, "board");
    EXPECT_EQ(read_exactly(pair.caller, 5), "board");
    ::close(boards_copy);
  }
}

}  // namespace
}  // namespace pool::services
