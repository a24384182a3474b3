#pragma once
// The telnet side of a socket connection, on Debian's libtelnet: strips IAC
// commands and subnegotiations from what the caller sends (also when they are
// split across reads), doubles 255 on the way out, and answers option
// requests. Pure: bytes in, bytes out; the socket is someone else's.

#include <memory>
#include <string>
#include <string_view>

namespace pool::door {

class TelnetCodec {
 public:
  TelnetCodec();
  ~TelnetCodec();
  TelnetCodec(const TelnetCodec&) = delete;
  TelnetCodec& operator=(const TelnetCodec&) = delete;

  // The door's opening: IAC WILL ECHO, IAC WILL SUPPRESS-GO-AHEAD (and
  // BINARY), to be sent once when the connection opens.
  std::string opening();

  // Feeds bytes received from the socket. Returns the caller's data bytes;
  // replies the protocol needs (option answers) are appended to *to_send
  // (dropped when to_send is null). IAC IAC gives one 255; a NUL right after
  // a CR is dropped, so CR NUL and a lone CR come out as "\r" and CR LF as
  // "\r\n". Any byte sequence is accepted.
  std::string decode(std::string_view received, std::string* to_send);

  // Encodes data for the socket (255 becomes IAC IAC).
  std::string encode(std::string_view data);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pool::door
