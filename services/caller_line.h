#pragma once
// Which line the caller is on, from what the board handed over or asked for:
// a connection the door opens to the board (--connect), a socket named in
// DOOR32.SYS, or standard input and output.

#include <sys/socket.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/caller_info.h"
#include "services/connection.h"
#include "services/fd_connection.h"

namespace pool::services {

// How a socket to the caller is spoken. setting is POOLDOOR_SOCKET ("raw"
// or "telnet", any letter case, for any board); without one, a DOOR32.SYS
// socket is raw when line 4 (board) names Synchronet, whose socket doors get
// a relay of plain bytes, and telnet otherwise; a connection the door opened
// (connected) is raw.
SocketProtocol socket_protocol(std::string_view setting, std::string_view board, bool connected);

// The socket address of "unix:PATH", "a.b.c.d:PORT" or "[v6]:PORT" (port 1
// to 65535); false when where is none of these.
bool parse_connect_address(const std::string& where, sockaddr_storage* address, socklen_t* length);

struct CallerLine {
  std::unique_ptr<Connection> connection;  // nothing: standard input and output
  bool can_hang_up = false;                // disconnect() logs the caller off
  std::string error;                       // why the line asked for cannot be had
};

// The first that applies:
// - connect_to (the --connect argument) is not empty: a connection to
//   "HOST:PORT" (a numeric IPv4 address, or an IPv6 one in brackets) or
//   "unix:PATH"; when it cannot be made, error says so and there is no
//   connection.
// - A remote session (not local) whose DOOR32.SYS has a socket in line 2 that
//   is an open, connected stream socket, with comm type 2, or with comm
//   type 0 while standard input is not a terminal, pipe or socket (WWIV's
//   default mode: the board writes 0 for every caller and leaves standard
//   input unconnected).
// - Otherwise nothing: the caller is on standard input and output.
CallerLine open_caller_line(const std::optional<CallerInfo>& caller, bool local,
                            const std::string& connect_to, std::string_view socket_setting);

}  // namespace pool::services
