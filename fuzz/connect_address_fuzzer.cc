// The address of pooldoor --connect: a local socket's path is taken as it
// stands, and a HOST:PORT reads as the listener reads the same text (but
// for port 0, which only the listener takes), so an address shown by the
// listener can be given to --connect.

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "door/tryout_listener.h"
#include "fuzz/fuzz_check.h"
#include "services/caller_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pool::fuzz::require;
  const std::string where(pool::fuzz::as_text(data, size));
  sockaddr_storage address;
  socklen_t length = 0;
  const bool read = pool::services::parse_connect_address(where, &address, &length);
  require(!read || length <= sizeof address, "the address fits its storage");
  if (where.starts_with("unix:")) {
    if (!read) return 0;
    const auto& un = reinterpret_cast<const sockaddr_un&>(address);
    const std::string path = where.substr(5);
    require(un.sun_family == AF_UNIX, "a local socket");
    require(path.size() < sizeof un.sun_path &&
                std::memcmp(un.sun_path, path.data(), path.size()) == 0 &&
                un.sun_path[path.size()] == '\0',
            "the path is taken as it stands");
    require(length == offsetof(sockaddr_un, sun_path) + path.size() + 1,
            "the length covers the path and its end");
    return 0;
  }
  sockaddr_storage listened;
  socklen_t listened_length = 0;
  bool loopback = false;
  const bool listens =
      pool::door::parse_listen_address(where, &listened, &listened_length, &loopback);
  const bool port_zero =
      listens && (listened.ss_family == AF_INET
                      ? reinterpret_cast<const sockaddr_in&>(listened).sin_port == 0
                      : reinterpret_cast<const sockaddr_in6&>(listened).sin6_port == 0);
  require(read == (listens && !port_zero), "--connect reads a HOST:PORT as the listener does");
  if (!read) return 0;
  require(length == listened_length &&
              std::memcmp(&address, &listened, static_cast<std::size_t>(length)) == 0,
          "--connect reads the same address as the listener");
  sockaddr_storage shown;
  require(
      pool::services::parse_connect_address(pool::door::shown_address(address), &shown, &length) &&
          std::memcmp(&shown, &address, static_cast<std::size_t>(length)) == 0,
      "the listener's form of an address reads as the address");
  return 0;
}
