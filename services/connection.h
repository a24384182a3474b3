#pragma once
// The byte line to the caller. Implementations: the local console, standard
// input/output, a telnet socket, and a scripted caller in tests.

#include <string_view>

namespace pool::services {

enum class ReadStatus { byte, timeout, hangup };

struct ReadResult {
  ReadStatus status = ReadStatus::timeout;
  unsigned char byte = 0;
};

class Connection {
 public:
  virtual ~Connection() = default;

  // Sends the bytes as they stand (code page 437 or UTF-8 is decided above).
  // Returns false once the line is gone (EPIPE, EIO, reset); never throws.
  virtual bool write(std::string_view bytes) = 0;

  // Waits at most timeout_ms (0: do not wait) for one byte of the caller's
  // data. Protocol bytes (telnet commands) never come out of here. Once the
  // caller is gone every call returns hangup at once.
  virtual ReadResult read_byte(int timeout_ms) = 0;

  // Drains pending output and lets go of the line: a terminal gets its old
  // settings back; a socket stays up for the board to carry on with.
  virtual void close() = 0;

  // Drains pending output and hangs up, so the board logs the caller off.
  // Where the door cannot hang up itself (standard input and output) this
  // is close().
  virtual void disconnect() { close(); }
};

}  // namespace pool::services
