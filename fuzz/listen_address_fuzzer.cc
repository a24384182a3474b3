// The address of pooldoor --listen. An address that reads is shown (on
// the sysop's console) in a form that reads as the same address, port and
// loopback.

#include <netinet/in.h>
#include <sys/socket.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "door/tryout_listener.h"
#include "fuzz/fuzz_check.h"

namespace {

// Text that parses as a listen address is formatted and parsed again, and both results must agree;
// refused text ends the input at once. Addresses are compared by family, port and address bytes,
// not as whole structures, because sockaddr_storage has room beyond the fields of either family.
// Ports and addresses stay in network byte order on both sides, so no conversion is needed.
bool same_address(const sockaddr_storage& a, const sockaddr_storage& b) {
  if (a.ss_family != b.ss_family) return false;
  if (a.ss_family == AF_INET6) {
    const auto& x = reinterpret_cast<const sockaddr_in6&>(a);
    const auto& y = reinterpret_cast<const sockaddr_in6&>(b);
    return x.sin6_port == y.sin6_port && std::memcmp(&x.sin6_addr, &y.sin6_addr, 16) == 0;
  }
  const auto& x = reinterpret_cast<const sockaddr_in&>(a);
  const auto& y = reinterpret_cast<const sockaddr_in&>(b);
  return x.sin_port == y.sin_port && x.sin_addr.s_addr == y.sin_addr.s_addr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using pool::fuzz::require;
  const std::string where(pool::fuzz::as_text(data, size));
  sockaddr_storage address;
  socklen_t length = 0;
  bool loopback = false;
  if (!pool::door::parse_listen_address(where, &address, &length, &loopback)) return 0;
  // This comes first because the code below has only two branches: the length check takes whatever
  // is not AF_INET as IPv6, and same_address takes whatever is not AF_INET6 as IPv4.
  require(address.ss_family == AF_INET || address.ss_family == AF_INET6, "an IP address");
  require(length == (address.ss_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6)),
          "the length is the family's");
  const std::string shown = pool::door::shown_address(address);
  sockaddr_storage again;
  socklen_t again_length = 0;
  // Starts as the opposite of the expected flag, so a second parse that succeeds without setting
  // it fails the comparison below; the zero length does the same for again_length.
  bool again_loopback = !loopback;
  require(pool::door::parse_listen_address(shown, &again, &again_length, &again_loopback),
          "the address shown reads");
  require(same_address(again, address) && again_length == length && again_loopback == loopback,
          "the address shown reads as the same address");
  pool::fuzz::require_equal(pool::door::shown_address(again), shown,
                            "an address is shown the same way twice");
  return 0;
}
