#include "services/telnet_codec.h"

// libtelnet.h uses size_t without including its header.
#include <libtelnet.h>

#include <cstddef>
#include <utility>

namespace pool::services {

namespace {

// What the door agrees to. We echo and suppress go-ahead ourselves and may
// send 8-bit data; the caller may suppress go-ahead and send 8-bit data too.
// Everything else (the caller's DO or WILL for any other option, TIMING-MARK
// included) is refused by libtelnet with WONT or DONT. We never let the
// caller echo: that would loop every key.
const telnet_telopt_t kOptions[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
    {-1, 0, 0},
};

constexpr unsigned char kIac = 255, kDont = 254, kDo = 253, kWont = 252, kWill = 251, kSb = 250,
                        kSe = 240;

}  // namespace

// The input side is a byte-at-a-time state machine of our own, so what comes
// out never depends on where the reads were cut; libtelnet is handed only
// whole option commands (IAC WILL/WONT/DO/DONT option), for which it keeps
// the negotiation state and makes the answers, and does the output side.
struct TelnetCodec::Impl {
  enum class State {
    data,            // caller's bytes
    iac,             // after IAC
    option,          // after IAC WILL/WONT/DO/DONT: the option byte
    subnegotiation,  // after IAC SB: the option byte
    subnegotiation_data,
    subnegotiation_iac,  // IAC inside a subnegotiation
  };

  telnet_t* telnet = nullptr;
  // What libtelnet gives to send, taken out by each call that makes any.
  std::string wire;
  State state = State::data;
  unsigned char command = 0;  // the WILL/WONT/DO/DONT awaiting its option
  std::size_t subnegotiation_length = 0;
  // The last data byte was a CR: a NUL right after it is the NVT padding of
  // a bare CR and is dropped. Kept across decode() calls and commands.
  bool after_cr = false;

  void add_data(char c, std::string& out) {
    if (c == '\0' && after_cr) {
      after_cr = false;
      return;
    }
    after_cr = c == '\r';
    out.push_back(c);
  }

  // The byte after an IAC, in or out of a subnegotiation.
  void start_command(unsigned char c, std::string& out) {
    switch (c) {
      case kIac:
        state = State::data;
        add_data(static_cast<char>(kIac), out);
        break;
      case kWill:
      case kWont:
      case kDo:
      case kDont:
        command = c;
        state = State::option;
        break;
      case kSb:
        state = State::subnegotiation;
        break;
      default:
        // SE, NOP, GA, AYT and the rest: no data, nothing to answer.
        state = State::data;
        break;
    }
  }

  // One more byte of subnegotiation content; past the bound the
  // subnegotiation is given up and the byte is read as ordinary input.
  bool subnegotiation_room() {
    if (subnegotiation_length >= TelnetCodec::kSubnegotiationLimit) {
      state = State::data;
      return false;
    }
    ++subnegotiation_length;
    return true;
  }

  void negotiate(unsigned char option) {
    const char request[3] = {static_cast<char>(kIac), static_cast<char>(command),
                             static_cast<char>(option)};
    if (telnet != nullptr) telnet_recv(telnet, request, sizeof request);
  }

  void take(unsigned char c, std::string& out) {
    switch (state) {
      case State::data:
        if (c == kIac) {
          state = State::iac;
        } else {
          add_data(static_cast<char>(c), out);
        }
        break;
      case State::iac:
        start_command(c, out);
        break;
      case State::option:
        negotiate(c);
        state = State::data;
        break;
      case State::subnegotiation:
        subnegotiation_length = 0;
        state = State::subnegotiation_data;
        break;
      case State::subnegotiation_data:
        if (c == kIac) {
          state = State::subnegotiation_iac;
        } else if (!subnegotiation_room()) {
          take(c, out);
        }
        break;
      case State::subnegotiation_iac:
        if (c == kIac) {
          // An escaped 255 inside the subnegotiation.
          state = State::subnegotiation_data;
          if (!subnegotiation_room()) add_data(static_cast<char>(kIac), out);
        } else if (c == kSe) {
          state = State::data;
        } else {
          // Not allowed inside a subnegotiation: it ends there, and the
          // IAC and this byte are the command they make.
          start_command(c, out);
        }
        break;
    }
  }

  static void on_event(telnet_t*, telnet_event_t* event, void* user) {
    Impl* self = static_cast<Impl*>(user);
    if (event->type == TELNET_EV_SEND) self->wire.append(event->data.buffer, event->data.size);
    // Negotiation results, warnings and errors need nothing from us:
    // libtelnet has already sent whatever answer an option request needs.
  }
};

TelnetCodec::TelnetCodec() : impl_(std::make_unique<Impl>()) {
  impl_->telnet = telnet_init(kOptions, &Impl::on_event, 0, impl_.get());
}

TelnetCodec::~TelnetCodec() {
  if (impl_->telnet != nullptr) telnet_free(impl_->telnet);
}

std::string TelnetCodec::opening() {
  if (impl_->telnet == nullptr) return "";
  telnet_negotiate(impl_->telnet, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(impl_->telnet, TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(impl_->telnet, TELNET_WILL, TELNET_TELOPT_BINARY);
  return std::exchange(impl_->wire, {});
}

std::string TelnetCodec::decode(std::string_view received, std::string* to_send) {
  std::string out;
  for (char c : received) impl_->take(static_cast<unsigned char>(c), out);
  const std::string replies = std::exchange(impl_->wire, {});
  if (to_send != nullptr) to_send->append(replies);
  return out;
}

std::string TelnetCodec::encode(std::string_view data) {
  if (impl_->telnet == nullptr || data.empty()) return "";
  telnet_send(impl_->telnet, data.data(), data.size());
  return std::exchange(impl_->wire, {});
}

}  // namespace pool::services
