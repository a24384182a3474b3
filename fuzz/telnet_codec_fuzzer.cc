// The telnet decoder. The caller's keys and the door's answers never depend
// on how the bytes were cut into reads; whatever came before, the keyboard
// works again after at most a subnegotiation's worth of bytes; and data the
// door encodes decodes as itself.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "services/telnet_codec.h"

namespace {

using pool::fuzz::require_equal;
using pool::services::TelnetCodec;

struct Decoded {
  std::string data;
  std::string replies;
};

Decoded decode_in_reads(const std::string& input, const std::vector<std::size_t>& read_sizes) {
  TelnetCodec codec;
  codec.opening();
  Decoded out;
  std::size_t at = 0;
  for (std::size_t n : read_sizes) {
    if (at >= input.size()) break;
    out.data += codec.decode(input.substr(at, n), &out.replies);
    at += n;
  }
  out.data += codec.decode(input.substr(std::min(at, input.size())), &out.replies);
  return out;
}

// What the decoder makes of data it was sent as encoded: the NUL of a
// CR NUL pair goes, the rest stays.
std::string without_cr_padding(const std::string& data) {
  std::string out;
  bool after_cr = false;
  for (char c : data) {
    if (c == '\0' && after_cr) {
      after_cr = false;
      continue;
    }
    after_cr = c == '\r';
    out.push_back(c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  std::vector<std::size_t> read_sizes(provider.ConsumeIntegralInRange<int>(0, 8));
  for (std::size_t& n : read_sizes) n = provider.ConsumeIntegralInRange<std::size_t>(0, 64);
  const std::string input = provider.ConsumeRemainingBytesAsString();

  const Decoded whole = decode_in_reads(input, {});
  const Decoded pieces = decode_in_reads(input, read_sizes);
  require_equal(pieces.data, whole.data, "the keys do not depend on the reads");
  require_equal(pieces.replies, whole.replies, "the answers do not depend on the reads");
  // Answers are whole option commands: IAC, WILL/WONT/DO/DONT, the option.
  pool::fuzz::require(whole.replies.size() % 3 == 0, "answers are three bytes each");
  for (std::size_t i = 0; i < whole.replies.size(); i += 3) {
    const unsigned char iac = static_cast<unsigned char>(whole.replies[i]);
    const unsigned char verb = static_cast<unsigned char>(whole.replies[i + 1]);
    pool::fuzz::require(iac == 255 && verb >= 251 && verb <= 254, "an answer is an option command");
  }
  std::vector<std::size_t> single(input.size(), 1);
  const Decoded bytewise = decode_in_reads(input, single);
  require_equal(bytewise.data, whole.data, "the keys read a byte at a time are the same");

  // After anything, a subnegotiation's worth of plain bytes (and the two
  // that may still close a command and open the subnegotiation) gets the
  // decoder back to the caller's keys.
  TelnetCodec codec;
  codec.decode(input, nullptr);
  codec.decode(std::string(TelnetCodec::kSubnegotiationLimit + 2, 'x'), nullptr);
  require_equal(codec.decode("KEY", nullptr), "KEY", "keys come through after any input");

  TelnetCodec sender, receiver;
  require_equal(receiver.decode(sender.encode(input), nullptr), without_cr_padding(input),
                "encoded data decodes as itself");
  return 0;
}
