#pragma once
// Connections on file descriptors: the local console or the board's
// standard input/output (raw mode when it is a terminal, restored on every
// way out), and an inherited telnet socket.

#include <memory>

#include "door/services/connection.h"

namespace pool::door {

// Installs the handlers that turn SIGHUP and SIGTERM into a hang-up and
// ignores SIGPIPE. Call once before any connection is opened.
void install_hangup_signals();
// True once SIGHUP or SIGTERM arrived.
bool hangup_signalled();

// Standard input and output. When input is a terminal it is switched to raw
// mode for the life of the object (and at exit, and on a fatal signal, the
// old settings come back). In a remote session close() stays until the board
// has taken the last screen: a pipe or socket until it is empty, a terminal
// for a quarter of a second after the last write (a board that copies a
// pseudo-terminal stops when the door exits). The wait is at most a second
// and ends at once on a hang-up.
std::unique_ptr<Connection> make_stdio_connection(bool remote);

// A telnet socket the door inherited (DOOR32.SYS comm type 2). Sends the
// telnet opening at once. Nothing when fd is not an open stream socket (the
// descriptor is then left alone); otherwise the connection owns fd: close()
// or the destructor closes it, leaving the board's copy of the socket up;
// disconnect() shuts the socket down first, so the caller is logged off.
std::unique_ptr<Connection> make_telnet_connection(int fd);

}  // namespace pool::door
