#pragma once
// Connections on file descriptors: the local console or the board's
// standard input/output (raw mode when it is a terminal, restored on every
// way out), and a socket to the caller (telnet or plain bytes).

#include <memory>

#include "services/connection.h"

namespace pool::services {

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

// How the bytes on a socket to the caller are spoken.
enum class SocketProtocol {
  telnet,  // the caller's own telnet connection: commands are the door's job
  raw,     // a board's relay (or a connection the door opened): plain bytes
};

// True when fd is an open, connected stream socket.
bool is_connected_stream_socket(int fd);

// A socket to the caller. Nothing when fd is not an open, connected stream
// socket (the descriptor is then left alone); otherwise the connection owns
// fd: close() or the destructor closes it, leaving the board's copy of the
// socket up.
// telnet: the opening (WILL ECHO, SUPPRESS-GO-AHEAD, BINARY) goes out at
// once, commands are stripped from the input, 255 is doubled on the way out,
// and disconnect() shuts the socket down first, so the caller is logged off.
// raw: no telnet at all, every byte is data both ways, and disconnect() is
// close(): shutting a board's relay down would break the board's side.
// relayed: the door connected to a board that copies the connection on to
// the caller at its own pace and stops copying when the door exits (WWIV's
// connect-back modes relay about 10 KB a second). close() then stays until
// the board could have copied what was written, at no less than
// kBoardRelayBytesPerSecond, for at most a few seconds, or until the board
// closes the connection.
std::unique_ptr<Connection> make_socket_connection(int fd, SocketProtocol protocol,
                                                   bool relayed = false);

inline constexpr int kBoardRelayBytesPerSecond = 4096;

// make_socket_connection(fd, SocketProtocol::telnet).
std::unique_ptr<Connection> make_telnet_connection(int fd);

}  // namespace pool::services
