#include "door/tryout_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "door/door_options.h"
#include "files/command_options.h"
#include "files/unique_fd.h"

namespace pool::door {

namespace {

namespace fs = std::filesystem;

constexpr int kMostNodes = 99;

volatile sig_atomic_t stop_requested = 0;
void request_stop(int) { stop_requested = 1; }

struct Listening {
  std::string address;  // as given
  bool allow_remote = false;
  int nodes = 4;
  std::string name = "Guest";  // the caller on node N is "NAME N"
  int level = 10;
  std::string config = "pool.cnf";
  std::string dir;
};

int usage(const std::string& message) {
  std::cerr << "pooldoor: " << message << "\n" << listener_help();
  return 2;
}

std::optional<int> small_number(const std::string& text, int low, int high) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const int value = std::stoi(text);
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

bool parse_listen_address(const std::string& where, sockaddr_storage* address, socklen_t* length,
                          bool* loopback) {
  *address = {};
  const std::size_t colon = where.rfind(':');
  if (colon == std::string::npos) return false;
  const std::string host = where.substr(0, colon);
  const std::optional<int> port = small_number(where.substr(colon + 1), 0, 65535);
  if (!port) return false;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(address);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(static_cast<std::uint16_t>(*port));
    *length = sizeof *in6;
    if (::inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &in6->sin6_addr) != 1)
      return false;
    *loopback = IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    return true;
  }
  auto* in4 = reinterpret_cast<sockaddr_in*>(address);
  in4->sin_family = AF_INET;
  in4->sin_port = htons(static_cast<std::uint16_t>(*port));
  *length = sizeof *in4;
  if (::inet_pton(AF_INET, host.c_str(), &in4->sin_addr) != 1) return false;
  *loopback = (ntohl(in4->sin_addr.s_addr) >> 24) == 127;
  return true;
}

std::string shown_address(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address);
    ::inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
    return "[" + std::string(text) + "]:" + std::to_string(ntohs(in6.sin6_port));
  }
  const auto& in4 = reinterpret_cast<const sockaddr_in&>(address);
  ::inet_ntop(AF_INET, &in4.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(in4.sin_port));
}

namespace {

void send_all(int fd, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

// DOOR32.SYS for the caller on node, whose socket the door takes over.
std::string door32_sys(int socket, const Listening& listening, int node) {
  const std::string name = listening.name + " " + std::to_string(node);
  std::string out;
  for (const std::string& line : {std::string("2"), std::to_string(socket), std::string("38400"),
                                  std::string("pooldoor try-out listener"), std::to_string(node),
                                  name, name, std::to_string(listening.level), std::string("60"),
                                  std::string("1"), std::to_string(node)}) {
    out += line + "\r\n";
  }
  return out;
}

struct Node {
  pid_t pid = 0;  // 0: free
  fs::path drop_dir;
};

// The door on node for the connection on socket: a child in the door's
// directory, the drop file in the node's own folder, the socket its only
// line to the caller. The child's standard input and output are /dev/null:
// nothing of the door's goes anywhere but the socket and the sysop's
// standard error.
pid_t start_door(const std::string& program, const Listening& listening, const fs::path& drop_dir,
                 int socket) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::signal(SIGINT, SIG_DFL);
  ::signal(SIGTERM, SIG_DFL);
  ::signal(SIGCHLD, SIG_DFL);
  const int null = ::open("/dev/null", O_RDWR);
  if (null >= 0) {
    ::dup2(null, 0);
    ::dup2(null, 1);
    if (null > 2) ::close(null);
  }
  // The socket stays open across exec; everything else was opened
  // close-on-exec.
  const int flags = ::fcntl(socket, F_GETFD);
  ::fcntl(socket, F_SETFD, flags & ~FD_CLOEXEC);
  if (::chdir(listening.dir.c_str()) != 0) _exit(99);
  const std::string drop = drop_dir.string();
  ::execl(program.c_str(), program.c_str(), listening.config.c_str(), drop.c_str(),
          static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

int run_tryout_listener(int argc, char** argv) {
  Listening listening;
  const std::vector<std::string> words(argv + 1, argv + argc);
  const pool::files::ParsedCommandLine parsed =
      pool::files::parse_command_line(listener_options(), words, pool::files::SingleDash::operand);
  if (parsed.has("help")) {
    std::cout << listener_help();
    return 0;
  }
  if (parsed.fault == pool::files::OptionFault::no_value) {
    return usage("no value after " + parsed.faulty_word);
  }
  if (parsed.fault == pool::files::OptionFault::unknown) {
    return usage("no option " + parsed.faulty_word + " with --listen");
  }
  listening.address = parsed.value_of("listen");
  listening.allow_remote = parsed.has("allow-remote");
  listening.config = parsed.value_of("config", listening.config);
  if (parsed.has("nodes")) {
    const std::optional<int> nodes = small_number(parsed.value_of("nodes"), 1, kMostNodes);
    if (!nodes) return usage("--nodes takes 1 to " + std::to_string(kMostNodes));
    listening.nodes = *nodes;
  }
  if (parsed.has("name")) {
    const std::string name = parsed.value_of("name");
    if (name.empty() || name.size() > 20) return usage("--name takes 1 to 20 characters");
    listening.name = name;
  }
  if (parsed.has("level")) {
    const std::optional<int> level = small_number(parsed.value_of("level"), 0, 255);
    if (!level) return usage("--level takes 0 to 255");
    listening.level = *level;
  }
  if (parsed.operands.empty()) return usage("--listen needs the door's directory");
  if (parsed.operands.size() > 1) return usage("--listen takes one door directory");
  listening.dir = parsed.operands.front();
  std::error_code error;
  listening.dir = fs::canonical(listening.dir, error).string();
  if (error || !fs::exists(fs::path(listening.dir) / listening.config)) {
    std::cerr << "pooldoor: " << parsed.operands.front() << " holds no " << listening.config
              << "\n";
    return 1;
  }

  sockaddr_storage address;
  socklen_t length = 0;
  bool loopback = false;
  if (!parse_listen_address(listening.address, &address, &length, &loopback)) {
    return usage("--listen takes 127.0.0.1:PORT or [::1]:PORT, not " + listening.address);
  }
  if (!loopback && !listening.allow_remote) {
    return usage(listening.address +
                 " is not a loopback address: --allow-remote lets other machines in");
  }
  files::UniqueFd listener(::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const int yes = 1;
  if (listener) ::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (!listener || ::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener.get(), 8) != 0) {
    std::cerr << "pooldoor: cannot listen on " << listening.address << ": " << std::strerror(errno)
              << "\n";
    return 1;
  }
  ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length);

  // The program to start is this one.
  const std::string program = fs::read_symlink("/proc/self/exe", error).string();
  // Each node's drop file lives in a folder of its own, removed at the end.
  char pattern[] = "/tmp/pooldoor-tryout-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) {
    std::cerr << "pooldoor: cannot make a folder for the drop files: " << std::strerror(errno)
              << "\n";
    return 1;
  }
  const fs::path drop_root = pattern;
  std::vector<Node> nodes(static_cast<std::size_t>(listening.nodes));

  struct sigaction stop {};
  stop.sa_handler = request_stop;
  ::sigaction(SIGINT, &stop, nullptr);
  ::sigaction(SIGTERM, &stop, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  std::cerr << "pooldoor: listening on " << shown_address(address) << " for " << listening.dir
            << ", " << listening.nodes << (listening.nodes == 1 ? " node" : " nodes")
            << " (Ctrl-C ends)\n"
            << std::flush;

  while (!stop_requested) {
    // Nodes whose door has ended are free again.
    for (std::size_t n = 0; n < nodes.size(); ++n) {
      if (nodes[n].pid == 0) continue;
      int status = 0;
      if (::waitpid(nodes[n].pid, &status, WNOHANG) != nodes[n].pid) continue;
      std::cerr << "pooldoor: node " << n + 1 << ": the door ended with "
                << (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                      : "signal " + std::to_string(WTERMSIG(status)))
                << "\n";
      fs::remove_all(nodes[n].drop_dir, error);
      nodes[n].pid = 0;
    }
    pollfd wait_for{listener.get(), POLLIN, 0};
    if (::poll(&wait_for, 1, 200) <= 0) continue;
    sockaddr_storage peer{};
    socklen_t peer_length = sizeof peer;
    files::UniqueFd caller(
        ::accept4(listener.get(), reinterpret_cast<sockaddr*>(&peer), &peer_length, SOCK_CLOEXEC));
    if (!caller) continue;
    std::size_t free_node = nodes.size();
    for (std::size_t n = 0; n < nodes.size(); ++n) {
      if (nodes[n].pid == 0) {
        free_node = n;
        break;
      }
    }
    if (free_node == nodes.size()) {
      send_all(caller.get(),
               "All " + std::to_string(nodes.size()) + " nodes are busy; try again later.\r\n");
      std::cerr << "pooldoor: " << shown_address(peer) << " turned away: every node is busy\n";
      continue;
    }
    const int node = static_cast<int>(free_node + 1);
    const fs::path drop_dir = drop_root / ("node" + std::to_string(node));
    fs::create_directories(drop_dir, error);
    {
      std::ofstream drop(drop_dir / "DOOR32.SYS", std::ios::binary);
      drop << door32_sys(caller.get(), listening, node);
    }
    const pid_t pid = start_door(program, listening, drop_dir, caller.get());
    if (pid < 0) {
      send_all(caller.get(), "The door cannot be started now.\r\n");
      continue;
    }
    std::cerr << "pooldoor: node " << node << ": " << shown_address(peer) << " as "
              << listening.name << " " << node << "\n";
    nodes[free_node] = {pid, drop_dir};
    // The child has its own copy of the socket; the listener's closes here.
  }

  // Ctrl-C: the doors still running are told the caller has gone, and get
  // time to save their records.
  for (const Node& node : nodes) {
    if (node.pid != 0) ::kill(node.pid, SIGHUP);
  }
  for (const Node& node : nodes) {
    if (node.pid != 0) ::waitpid(node.pid, nullptr, 0);
  }
  fs::remove_all(drop_root, error);
  std::cerr << "pooldoor: the listener has stopped\n";
  return 0;
}

}  // namespace pool::door
