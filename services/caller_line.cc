#include "services/caller_line.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "files/letter_case.h"
#include "files/unique_fd.h"

namespace pool::services {

namespace {

// Standard input is something the caller could be on.
bool stdin_is_a_line() {
  struct stat info;
  if (::fstat(0, &info) != 0) return false;
  return ::isatty(0) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

bool parse_port(std::string_view text, in_port_t* port) {
  if (text.empty() || text.size() > 5) return false;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value == 0 || value > 65535) return false;
  *port = htons(static_cast<std::uint16_t>(value));
  return true;
}

}  // namespace

bool parse_connect_address(const std::string& where, sockaddr_storage* address, socklen_t* length) {
  *address = {};
  if (where.starts_with("unix:")) {
    const std::string path = where.substr(5);
    auto* un = reinterpret_cast<sockaddr_un*>(address);
    if (path.empty() || path.size() >= sizeof un->sun_path) return false;
    un->sun_family = AF_UNIX;
    std::memcpy(un->sun_path, path.data(), path.size());
    *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    return true;
  }
  const std::size_t colon = where.rfind(':');
  if (colon == std::string::npos) return false;
  std::string host = where.substr(0, colon);
  const std::string_view port(std::string_view(where).substr(colon + 1));
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(address);
    in6->sin6_family = AF_INET6;
    *length = sizeof *in6;
    return ::inet_pton(AF_INET6, host.substr(1, host.size() - 2).c_str(), &in6->sin6_addr) == 1 &&
           parse_port(port, &in6->sin6_port);
  }
  auto* in4 = reinterpret_cast<sockaddr_in*>(address);
  in4->sin_family = AF_INET;
  *length = sizeof *in4;
  return ::inet_pton(AF_INET, host.c_str(), &in4->sin_addr) == 1 &&
         parse_port(port, &in4->sin_port);
}

namespace {

CallerLine connect_to_board(const std::string& where, SocketProtocol protocol) {
  CallerLine line;
  const std::string failed = "Unable to connect to " + where + ": ";
  sockaddr_storage address;
  socklen_t length = 0;
  if (!parse_connect_address(where, &address, &length)) {
    line.error = failed + "not an address (HOST:PORT or unix:PATH)";
    return line;
  }
  files::UniqueFd fd(::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd) {
    line.error = failed + std::strerror(errno);
    return line;
  }
  // The board is listening already: on loopback or a local socket the
  // answer comes at once. A hang-up signal interrupts the wait.
  if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    line.error = failed + std::strerror(errno);
    return line;
  }
  line.connection = make_socket_connection(fd.get(), protocol, true);
  if (!line.connection) {
    line.error = failed + "the connection closed at once";
    return line;
  }
  fd.release();  // the connection owns it now
  line.can_hang_up = protocol == SocketProtocol::telnet;
  return line;
}

}  // namespace

SocketProtocol socket_protocol(std::string_view setting, std::string_view board, bool connected) {
  const std::string chosen = files::lower(setting);
  if (chosen == "raw") return SocketProtocol::raw;
  if (chosen == "telnet") return SocketProtocol::telnet;
  if (connected || files::lower(board).starts_with("synchronet")) return SocketProtocol::raw;
  return SocketProtocol::telnet;
}

CallerLine open_caller_line(const std::optional<CallerInfo>& caller, bool local,
                            const std::string& connect_to, std::string_view socket_setting) {
  if (!connect_to.empty()) {
    return connect_to_board(connect_to, socket_protocol(socket_setting, "", true));
  }
  CallerLine line;
  if (local || !caller || caller->comm_handle < 0) return line;
  const bool named_socket =
      caller->comm_type == 2 || (caller->comm_type == 0 && !stdin_is_a_line());
  if (!named_socket) return line;
  const SocketProtocol protocol = socket_protocol(socket_setting, caller->board, false);
  line.connection = make_socket_connection(caller->comm_handle, protocol);
  line.can_hang_up = line.connection && protocol == SocketProtocol::telnet;
  return line;
}

}  // namespace pool::services
