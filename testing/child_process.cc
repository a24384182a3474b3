#include "testing/child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>

namespace pool::testing {

Pipe make_pipe() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "pipe2");
  return Pipe{files::UniqueFd(ends[0]), files::UniqueFd(ends[1])};
}

files::UniqueFd open_dev_null() {
  int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "open /dev/null");
  return files::UniqueFd(fd);
}

Pty open_pty(unsigned short rows, unsigned short cols) {
  int master = -1;
  int slave = -1;
  winsize size{};
  size.ws_row = rows;
  size.ws_col = cols;
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
    throw std::system_error(errno, std::generic_category(), "openpty");
  }
  Pty pty{files::UniqueFd(master), files::UniqueFd(slave)};
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  return pty;
}

namespace {

// Descriptors above every number a request is likely to name, so moving the
// sources there first cannot overwrite one not yet moved.
constexpr int kStagingFloor = 200;
constexpr std::size_t kMaxFds = 16;

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void start_child(const SpawnRequest& request, char* const* argv, char* const* envp) {
  for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGPIPE, SIGQUIT}) ::signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  int staged[kMaxFds];
  const std::size_t count = request.fds.size();
  for (std::size_t i = 0; i < count; ++i) {
    staged[i] = ::fcntl(request.fds[i].second, F_DUPFD_CLOEXEC, kStagingFloor);
    if (staged[i] < 0) ::_exit(126);
  }
  for (std::size_t i = 0; i < count; ++i) {
    // dup2 leaves the new descriptor without close-on-exec.
    if (::dup2(staged[i], request.fds[i].first) < 0) ::_exit(126);
  }
  if (request.controlling_terminal) {
    if (::setsid() < 0 || ::ioctl(0, TIOCSCTTY, 0) != 0) ::_exit(125);
  }
  if (request.gid >= 0 &&
      (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(request.gid)) != 0)) {
    ::_exit(124);
  }
  if (request.uid >= 0 && ::setuid(static_cast<uid_t>(request.uid)) != 0) ::_exit(124);
  ::execve(argv[0], argv, envp);
  ::_exit(127);
}

std::vector<char*> c_strings(const std::vector<std::string>& texts) {
  std::vector<char*> out;
  out.reserve(texts.size() + 1);
  for (const std::string& text : texts) out.push_back(const_cast<char*>(text.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

ChildProcess::ChildProcess(const SpawnRequest& request) {
  if (request.argv.empty() || request.fds.size() > kMaxFds) {
    throw std::invalid_argument("spawn: no program, or more than 16 descriptors");
  }
  // Built before fork: the child may not allocate.
  std::vector<char*> argv = c_strings(request.argv);
  std::vector<char*> envp = c_strings(request.env);
  pid_ = ::fork();
  if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid_ == 0) start_child(request, argv.data(), envp.data());
}

ChildProcess::~ChildProcess() {
  if (reaped_ || pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

void ChildProcess::send_signal(int signal_number) {
  if (!reaped_) ::kill(pid_, signal_number);
}

std::optional<ChildExit> ChildProcess::reap(int options) {
  int status = 0;
  rusage usage{};
  pid_t got;
  while ((got = ::wait4(pid_, &status, options, &usage)) < 0 && errno == EINTR) {
  }
  // An error means there is no such child to wait for any more.
  if (got < 0) reaped_ = true;
  if (got != pid_) return std::nullopt;
  reaped_ = true;
  ChildExit result;
  result.exited = WIFEXITED(status);
  result.code = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  auto seconds = [](const timeval& tv) {
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6;
  };
  result.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  return result;
}

std::optional<ChildExit> ChildProcess::ended() {
  if (reaped_) return std::nullopt;
  return reap(WNOHANG);
}

std::optional<ChildExit> ChildProcess::wait(std::chrono::milliseconds timeout,
                                            OutputReader* drain) {
  if (reaped_) return std::nullopt;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (std::optional<ChildExit> end = reap(WNOHANG)) return end;
    if (reaped_) return std::nullopt;
    if (Clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      reap(0);
      return std::nullopt;
    }
    if (drain != nullptr && !drain->at_eof()) {
      drain->read_some(10);
    } else {
      ::poll(nullptr, 0, 10);
    }
  }
}

ReadState OutputReader::read_some(int timeout_ms) {
  if (eof_) return ReadState::eof;
  pollfd entry{fd_, POLLIN, 0};
  const int ready = ::poll(&entry, 1, timeout_ms);
  if (ready <= 0) return ReadState::nothing;
  char chunk[4096];
  const ssize_t got = ::read(fd_, chunk, sizeof chunk);
  if (got > 0) {
    bytes_.append(chunk, static_cast<std::size_t>(got));
    return ReadState::data;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return ReadState::nothing;
  // 0, or EIO from a pseudo-terminal master whose slave side is gone.
  eof_ = true;
  return ReadState::eof;
}

ReadState OutputReader::read_available() {
  bool got = false;
  for (;;) {
    switch (read_some(0)) {
      case ReadState::data:
        got = true;
        break;
      case ReadState::nothing:
        return got ? ReadState::data : ReadState::nothing;
      case ReadState::eof:
        return ReadState::eof;
    }
  }
}

std::optional<std::size_t> OutputReader::read_until_any(
    std::initializer_list<std::string_view> texts, std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    std::size_t best_at = std::string::npos;
    std::size_t best = 0;
    std::size_t index = 0;
    for (std::string_view text : texts) {
      const std::size_t at = bytes_.find(text, mark_);
      if (at < best_at) {
        best_at = at;
        best = index;
      }
      ++index;
    }
    if (best_at != std::string::npos) {
      mark_ = best_at + texts.begin()[best].size();
      return best;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0 || read_some(static_cast<int>(left.count())) == ReadState::eof) {
      return std::nullopt;
    }
  }
}

bool OutputReader::read_until(std::string_view text, std::chrono::milliseconds timeout) {
  return read_until_any({text}, timeout).has_value();
}

bool OutputReader::read_until_eof(std::chrono::milliseconds timeout) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + timeout;
  while (!eof_) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    read_some(static_cast<int>(left.count()));
  }
  return true;
}

std::string printable(std::string_view bytes) {
  constexpr std::size_t kShown = 1500;
  if (bytes.size() > kShown) bytes = bytes.substr(bytes.size() - kShown);
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\n' || (c >= 32 && c < 127)) {
      out.push_back(static_cast<char>(c));
    } else {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

::testing::AssertionResult exited_with(const std::optional<ChildExit>& end, int code) {
  if (!end) return ::testing::AssertionFailure() << "still running after the time limit (killed)";
  if (!end->exited) return ::testing::AssertionFailure() << "ended by signal " << end->code;
  if (end->code != code) return ::testing::AssertionFailure() << "exit code " << end->code;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult enter_at_pauses(OutputReader& screen, int keys_fd,
                                           std::string_view pause, std::string_view prompt,
                                           std::string_view enter, int most_pauses,
                                           std::chrono::milliseconds timeout) {
  for (int pauses = 0; pauses < most_pauses; ++pauses) {
    std::optional<std::size_t> seen = screen.read_until_any({pause, prompt}, timeout);
    if (!seen) {
      return ::testing::AssertionFailure() << "no \"" << prompt << "\" within the time; sent:\n"
                                           << printable(screen.bytes());
    }
    if (*seen == 1) return ::testing::AssertionSuccess();
    if (files::write_all(keys_fd, enter) != 0) {
      return ::testing::AssertionFailure() << "could not send " << printable(enter);
    }
  }
  return ::testing::AssertionFailure() << "pause after pause, never \"" << prompt << "\"";
}

}  // namespace pool::testing
