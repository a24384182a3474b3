#include "services/telnet_codec.h"

// libtelnet.h uses size_t without including its header.
#include <libtelnet.h>

#include <cstddef>
#include <cstring>

namespace pool::door {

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

// The start of libtelnet's warning for a subnegotiation that overflows its
// buffer (16 KB); its error code is not filled in, so the text is all there
// is to go by.
constexpr char kSubnegotiationTooLong[] = "subnegotiation buffer size limit";

}  // namespace

struct TelnetCodec::Impl {
  telnet_t* telnet = nullptr;
  // Where the event handler puts what the current call produces.
  std::string* data = nullptr;
  std::string* send = nullptr;
  // The last data byte was a CR: a NUL right after it is the NVT padding of
  // a bare CR and is dropped. Kept across decode() calls.
  bool after_cr = false;
  // libtelnet gave up on a subnegotiation longer than its buffer and passes
  // the rest of it on as data: drop data until the IAC SE that ends it.
  bool in_overlong_subnegotiation = false;

  void add_data(const char* bytes, std::size_t size) {
    if (data == nullptr) return;
    for (std::size_t i = 0; i < size; ++i) {
      const char c = bytes[i];
      if (c == '\0' && after_cr) {
        after_cr = false;
        continue;
      }
      after_cr = c == '\r';
      data->push_back(c);
    }
  }

  static void on_event(telnet_t*, telnet_event_t* event, void* user) {
    Impl* self = static_cast<Impl*>(user);
    switch (event->type) {
      case TELNET_EV_DATA:
        if (!self->in_overlong_subnegotiation) {
          self->add_data(event->data.buffer, event->data.size);
        }
        break;
      case TELNET_EV_IAC:
        if (event->iac.cmd == TELNET_SE) {
          self->in_overlong_subnegotiation = false;
        }
        break;
      case TELNET_EV_WARNING:
        if (event->error.msg != nullptr &&
            std::strstr(event->error.msg, kSubnegotiationTooLong) != nullptr) {
          self->in_overlong_subnegotiation = true;
        }
        break;
      case TELNET_EV_SEND:
        if (self->send != nullptr) {
          self->send->append(event->data.buffer, event->data.size);
        }
        break;
      default:
        // Commands, negotiation results, subnegotiations, warnings and
        // errors: none of them is the caller's data. libtelnet has already
        // sent whatever answer an option request needs.
        break;
    }
  }
};

TelnetCodec::TelnetCodec() : impl_(std::make_unique<Impl>()) {
  impl_->telnet = telnet_init(kOptions, &Impl::on_event, 0, impl_.get());
}

TelnetCodec::~TelnetCodec() {
  if (impl_->telnet != nullptr) telnet_free(impl_->telnet);
}

std::string TelnetCodec::opening() {
  std::string out;
  if (impl_->telnet == nullptr) return out;
  impl_->send = &out;
  telnet_negotiate(impl_->telnet, TELNET_WILL, TELNET_TELOPT_ECHO);
  telnet_negotiate(impl_->telnet, TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(impl_->telnet, TELNET_WILL, TELNET_TELOPT_BINARY);
  impl_->send = nullptr;
  return out;
}

std::string TelnetCodec::decode(std::string_view received, std::string* to_send) {
  std::string out;
  if (impl_->telnet == nullptr || received.empty()) return out;
  // Replies go to a local buffer so that a null to_send is harmless.
  std::string replies;
  impl_->data = &out;
  impl_->send = &replies;
  telnet_recv(impl_->telnet, received.data(), received.size());
  impl_->data = nullptr;
  impl_->send = nullptr;
  if (to_send != nullptr) to_send->append(replies);
  return out;
}

std::string TelnetCodec::encode(std::string_view data) {
  std::string out;
  if (impl_->telnet == nullptr || data.empty()) return out;
  impl_->send = &out;
  telnet_send(impl_->telnet, data.data(), data.size());
  impl_->send = nullptr;
  return out;
}

}  // namespace pool::door
