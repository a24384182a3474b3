#include "services/caller_line.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pool::services {
namespace {

struct ProtocolCase {
  const char* setting;  // POOLDOOR_SOCKET
  const char* board;    // DOOR32.SYS line 4
  bool connected;       // a connection the door opened (--connect)
  SocketProtocol expected;
};

std::ostream& operator<<(std::ostream& out, const ProtocolCase& row) {
  return out << "setting \"" << row.setting << "\", board \"" << row.board << "\""
             << (row.connected ? ", connected" : "");
}

TEST(SocketProtocolTest, SettingThenBoardThenHowTheSocketCame) {
  const ProtocolCase cases[] = {
      {"", "Synchronet BBS 3.22a", false, SocketProtocol::raw},
      {"", "SYNCHRONET 3.19", false, SocketProtocol::raw},
      {"", "WWIV 5.9.0development", false, SocketProtocol::telnet},
      {"", "", false, SocketProtocol::telnet},
      {"", "", true, SocketProtocol::raw},
      {"raw", "WWIV 5.9.0development", false, SocketProtocol::raw},
      {"RAW", "", false, SocketProtocol::raw},
      {"telnet", "Synchronet BBS 3.22a", false, SocketProtocol::telnet},
      {"Telnet", "", true, SocketProtocol::telnet},
      // Anything else is no setting.
      {"ssh", "Synchronet BBS 3.22a", false, SocketProtocol::raw},
      {"ssh", "Mystic BBS 1.12", false, SocketProtocol::telnet},
  };
  for (const ProtocolCase& row : cases) {
    EXPECT_EQ(socket_protocol(row.setting, row.board, row.connected), row.expected) << row;
  }
}

TEST(CallerLineTest, AddressThatIsNoneIsAClearError) {
  for (const char* where : {"localhost:23", "127.0.0.1", "127.0.0.1:0", "127.0.0.1:99999",
                            "unix:", "[::1]23", "127.0.0.1:2a"}) {
    CallerLine line = open_caller_line(std::nullopt, false, where, "");
    EXPECT_EQ(line.connection, nullptr) << where;
    EXPECT_EQ(line.error, std::string("Unable to connect to ") + where +
                              ": not an address (HOST:PORT or unix:PATH)")
        << where;
  }
}

}  // namespace
}  // namespace pool::services
