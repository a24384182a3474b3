#pragma once
// The telnet side of a socket connection: strips IAC commands and
// subnegotiations from what the caller sends (also when they are split across
// reads), doubles 255 on the way out, and answers option requests (through
// Debian's libtelnet). Pure: bytes in, bytes out; the socket is someone else's.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace pool::services {

class TelnetCodec {
 public:
  TelnetCodec();
  ~TelnetCodec();
  TelnetCodec(const TelnetCodec&) = delete;
  TelnetCodec& operator=(const TelnetCodec&) = delete;

  // The door's opening: IAC WILL ECHO, IAC WILL SUPPRESS-GO-AHEAD (and
  // BINARY), to be sent once when the connection opens.
  std::string opening();

  // The most content a subnegotiation may hold (an escaped 255 counts as one).
  // The door asks for none, so a caller's is short when it sends one at all;
  // past this many the subnegotiation is given up and what follows is read
  // as ordinary input again, so a lost IAC SE cannot swallow the keyboard.
  static constexpr std::size_t kSubnegotiationLimit = 256;

  // Feeds bytes received from the socket. Returns the caller's data bytes;
  // replies the protocol needs (option answers) are appended to *to_send
  // (dropped when to_send is null). IAC IAC gives one 255; a NUL right after
  // a CR is dropped, so CR NUL and a lone CR come out as "\r" and CR LF as
  // "\r\n". Inside a subnegotiation, an IAC followed by anything but IAC
  // or SE ends it and is read as that command. Any byte sequence is
  // accepted, and the result never depends on how it is cut into calls.
  std::string decode(std::string_view received, std::string* to_send);

  // Encodes data for the socket (255 becomes IAC IAC).
  std::string encode(std::string_view data);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pool::services
