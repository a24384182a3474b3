#pragma once
// The try-out listener: pooldoor --listen ADDRESS:PORT DIR
//
// Lets a sysop try the door with a telnet client (SyncTERM, telnet) before
// putting it into a board. For each connection it starts the door on a node
// of its own, 1 to --nodes, with a DOOR32.SYS that names the connection's
// socket, the way a board hands a caller's socket to a door. It has no
// logins or menus of its own: the caller is "Guest N" (--name, --level) on
// node N. It listens on loopback only unless --allow-remote is given; a
// connection that finds every node busy is told so and closed.

#include <sys/socket.h>

#include <string>

namespace pool::door {

// The address of --listen: "a.b.c.d:PORT" or "[v6]:PORT", port 0 to 65535
// (0 asks for any free port); *loopback tells whether it is this machine's
// loopback. false when where is neither.
bool parse_listen_address(const std::string& where, sockaddr_storage* address, socklen_t* length,
                          bool* loopback);

// An IPv4 or IPv6 address and port as parse_listen_address reads them.
std::string shown_address(const sockaddr_storage& address);

// argv as pooldoor got it (with --listen somewhere). Runs until SIGINT or
// SIGTERM; exit code 0 then, 2 for a usage error, 1 when it cannot listen.
int run_tryout_listener(int argc, char** argv);

}  // namespace pool::door
