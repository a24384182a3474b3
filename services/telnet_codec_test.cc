#include "services/telnet_codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>

namespace pool::services {
namespace {

constexpr int IAC = 255, DONT = 254, DO = 253, WONT = 252, WILL = 251, SB = 250, GA = 249,
              AYT = 246, NOP = 241, SE = 240;
constexpr int BINARY = 0, ECHO_OPT = 1, SGA = 3, TM = 6, TTYPE = 24, NAWS = 31, COMPRESS2 = 86;

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

std::string hex(const std::string& s) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

struct Decoded {
  std::string data;
  std::string replies;
};

// Decodes input after the opening, cut into the pieces given by the cut
// positions (ascending offsets into input).
Decoded decode_in_pieces(const std::string& input, std::initializer_list<std::size_t> cuts) {
  TelnetCodec codec;
  codec.opening();
  Decoded out;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    out.data += codec.decode(input.substr(from, cut - from), &out.replies);
    from = cut;
  }
  out.data += codec.decode(input.substr(from), &out.replies);
  return out;
}

struct DecodeCase {
  const char* name;
  std::string input;
  std::string data;
  std::string replies;
};

std::ostream& operator<<(std::ostream& os, const DecodeCase& c) {
  return os << c.name << " [" << hex(c.input) << "]";
}

const DecodeCase kDecodeCases[] = {
    {"plain text", "Hello", "Hello", ""},
    {"IAC IAC is one data 255", "a" + bytes({IAC, IAC}) + "b", "a" + bytes({255}) + "b", ""},
    {"NAWS subnegotiation stripped", "x" + bytes({IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE}) + "y",
     "xy", ""},
    {"escaped 255 inside a subnegotiation",
     bytes({IAC, SB, NAWS, 0, IAC, IAC, 0, 24, IAC, SE}) + "z", "z", ""},
    {"TTYPE IS subnegotiation stripped",
     bytes({IAC, SB, TTYPE, 0}) + "ANSI" + bytes({IAC, SE}) + "q", "q", ""},
    {"DO TIMING-MARK refused, never data", bytes({IAC, DO, TM}) + "c", "c", bytes({IAC, WONT, TM})},
    {"DO of an unknown option refused", bytes({IAC, DO, 200}), "", bytes({IAC, WONT, 200})},
    {"WILL NAWS refused", bytes({IAC, WILL, NAWS}), "", bytes({IAC, DONT, NAWS})},
    {"caller's WILL ECHO refused", bytes({IAC, WILL, ECHO_OPT}) + "k", "k",
     bytes({IAC, DONT, ECHO_OPT})},
    {"caller's WILL SGA and WILL BINARY accepted", bytes({IAC, WILL, SGA, IAC, WILL, BINARY}), "",
     bytes({IAC, DO, SGA, IAC, DO, BINARY})},
    {"DO ECHO, SGA, BINARY confirm the opening",
     bytes({IAC, DO, ECHO_OPT, IAC, DO, SGA, IAC, DO, BINARY}), "", ""},
    {"DONT ECHO after the offer needs no answer", bytes({IAC, DONT, ECHO_OPT}) + "e", "e", ""},
    {"WONT and DONT for options never on", bytes({IAC, WONT, NAWS, IAC, DONT, TM}), "", ""},
    {"bare commands vanish",
     "a" + bytes({IAC, NOP}) + "b" + bytes({IAC, GA}) + "c" + bytes({IAC, AYT}), "abc", ""},
    {"CR NUL, CR LF and a lone CR",
     std::string("1\r\0"
                 "2\r\n"
                 "3\r"
                 "4",
                 9),
     "1\r2\r\n3\r4", ""},
    {"NUL not after a CR is data", std::string("a\0\r\r\0", 5), std::string("a\0\r\r", 4), ""},
    {"a command between CR and NUL", "\r" + bytes({IAC, NOP, 0}) + "x", "\rx", ""},
    {"a command after a data 255",
     bytes({IAC, IAC, SB, COMPRESS2, '=', IAC, 0x0e, '=', '=', '=', '=', '='}),
     bytes({255, SB, COMPRESS2}) + "======", ""},
    {"a stray command ends a compression start",
     bytes({IAC, SB, COMPRESS2, '=', IAC, 0x0e, '=', '=', '=', '=', '='}), "=====", ""},
    {"a stray command ends a subnegotiation, the Enter after it kept",
     bytes({IAC, SB, TTYPE, IAC, 0x0e}) + "HELLO\r\n", "HELLO\r\n", ""},
    {"a stray command ends a compression start, the text after it kept",
     bytes({IAC, SB, COMPRESS2, IAC, 0x0e}) + "HELLO\r\n", "HELLO\r\n", ""},
    {"an option request ends a subnegotiation and is answered",
     bytes({IAC, SB, NAWS, 0, 80, IAC, DO, TM}) + "x", "x", bytes({IAC, WONT, TM})},
    {"a new subnegotiation ends the one before",
     bytes({IAC, SB, NAWS, 1, IAC, SB, TTYPE, 0}) + "VT100" + bytes({IAC, SE}) + "y", "y", ""},
    {"a subnegotiation of the greatest length is stripped whole",
     bytes({IAC, SB, NAWS}) + std::string(TelnetCodec::kSubnegotiationLimit, 'S') +
         bytes({IAC, SE}) + "b",
     "b", ""},
    {"a longer one is given up at the limit",
     bytes({IAC, SB, NAWS}) + std::string(TelnetCodec::kSubnegotiationLimit, 'S') + "Tk" +
         bytes({IAC, SE}) + "b",
     "Tkb", ""},
    {"an escaped 255 past the limit is data",
     bytes({IAC, SB, NAWS}) + std::string(TelnetCodec::kSubnegotiationLimit - 1, 'S') +
         bytes({IAC, IAC, IAC, IAC}) + "z",
     bytes({255}) + "z", ""},
    {"an unterminated subnegotiation gives the keys back after the limit",
     bytes({IAC, SB, TTYPE}) + std::string(TelnetCodec::kSubnegotiationLimit, 'k') + "YES\r\n",
     "YES\r\n", ""},
};

TEST(TelnetCodecTest, DecodesAtEverySplitPoint) {
  for (const DecodeCase& row : kDecodeCases) {
    SCOPED_TRACE(::testing::Message() << row);
    const Decoded whole = decode_in_pieces(row.input, {});
    EXPECT_EQ(hex(whole.data), hex(row.data));
    EXPECT_EQ(hex(whole.replies), hex(row.replies));
    for (std::size_t cut = 0; cut <= row.input.size(); ++cut) {
      const Decoded split = decode_in_pieces(row.input, {cut});
      EXPECT_EQ(hex(split.data), hex(row.data)) << "cut at " << cut;
      EXPECT_EQ(hex(split.replies), hex(row.replies)) << "cut at " << cut;
    }
    // One byte per call.
    TelnetCodec codec;
    codec.opening();
    Decoded single;
    for (char c : row.input) {
      single.data += codec.decode(std::string(1, c), &single.replies);
    }
    EXPECT_EQ(hex(single.data), hex(row.data)) << "byte at a time";
    EXPECT_EQ(hex(single.replies), hex(row.replies)) << "byte at a time";
  }
}

TEST(TelnetCodecTest, OpeningOffersEchoSuppressGoAheadAndBinary) {
  TelnetCodec codec;
  EXPECT_EQ(hex(codec.opening()),
            hex(bytes({IAC, WILL, ECHO_OPT, IAC, WILL, SGA, IAC, WILL, BINARY})));
}

TEST(TelnetCodecTest, AcceptsDoBinaryAndRefusesTimingMarkBeforeTheOpening) {
  TelnetCodec codec;
  std::string replies;
  EXPECT_EQ(codec.decode(bytes({IAC, DO, BINARY, IAC, DO, TM}), &replies), "");
  EXPECT_EQ(hex(replies), hex(bytes({IAC, WILL, BINARY, IAC, WONT, TM})));
}

TEST(TelnetCodecTest, NullReplySinkIsHarmless) {
  TelnetCodec codec;
  EXPECT_EQ(codec.decode(bytes({IAC, DO, TM}) + "ok", nullptr), "ok");
}

TEST(TelnetCodecTest, EncodeDoublesEveryIac) {
  struct Row {
    std::string data;
    std::string wire;
  };
  const Row rows[] = {
      {"", ""},
      {"plain\r\n", "plain\r\n"},
      {"a" + bytes({255}) + "b", "a" + bytes({255, 255}) + "b"},
      {bytes({255, 255}), bytes({255, 255, 255, 255})},
      {bytes({254, 0, 13, 219}), bytes({254, 0, 13, 219})},
  };
  TelnetCodec codec;
  codec.opening();
  for (const Row& row : rows) {
    EXPECT_EQ(hex(codec.encode(row.data)), hex(row.wire)) << hex(row.data);
  }
}

// A random mix of data and protocol pieces whose data and answers are known,
// fed in random pieces: the decoder must give exactly the data and answers.
TEST(TelnetCodecTest, RandomMixInRandomPiecesMatchesTheModel) {
  std::mt19937 rng(20240901);
  for (int round = 0; round < 200; ++round) {
    std::string input, data, replies;
    for (int piece = 0; piece < 40; ++piece) {
      switch (rng() % 10) {
        case 0:
        case 1: {
          const char c = static_cast<char>(rng() % 255);  // never 255
          input.push_back(c);
          data.push_back(c);
          break;
        }
        case 2:
          input += bytes({IAC, IAC});
          data.push_back(static_cast<char>(255));
          break;
        case 3:
          input += bytes({IAC, NOP});
          break;
        case 4:
          input += bytes({IAC, DO, TM});
          replies += bytes({IAC, WONT, TM});
          break;
        case 5:
          input += bytes({IAC, SB, NAWS, 0, IAC, IAC, 0, 25, IAC, SE});
          break;
        case 6:
          input += bytes({IAC, WILL, TTYPE});
          replies += bytes({IAC, DONT, TTYPE});
          break;
        case 7:
          input += std::string("\r\0", 2);
          data += std::string("\r\0", 2);
          break;
        case 8:
          // Broken off by a command: the command counts, the content not.
          input += bytes({IAC, SB, TTYPE, 0, 'a', IAC, NOP});
          break;
        case 9: {
          // Over the limit: the bytes past it are data.
          const std::string tail(1 + rng() % 5, 'x');
          input +=
              bytes({IAC, SB, NAWS}) + std::string(TelnetCodec::kSubnegotiationLimit, 'S') + tail;
          data += tail;
          break;
        }
      }
    }
    // The decoder drops a NUL right after a CR in the data.
    std::string expected;
    bool after_cr = false;
    for (char c : data) {
      if (c == '\0' && after_cr) {
        after_cr = false;
        continue;
      }
      after_cr = c == '\r';
      expected.push_back(c);
    }

    TelnetCodec codec;
    codec.opening();
    Decoded got;
    std::size_t at = 0;
    while (at < input.size()) {
      const std::size_t n = 1 + rng() % 7;
      got.data += codec.decode(input.substr(at, n), &got.replies);
      at += n;
    }
    ASSERT_EQ(hex(got.data), hex(expected)) << "round " << round;
    ASSERT_EQ(hex(got.replies), hex(replies)) << "round " << round;
  }
}

// Whatever arrives, the decoder neither crashes nor stays stuck: after
// NOP, IAC SE (which ends any command or subnegotiation in progress) the
// caller's text comes through again.
TEST(TelnetCodecTest, RecoversAfterGarbage) {
  std::mt19937 rng(7);
  for (int round = 0; round < 300; ++round) {
    TelnetCodec codec;
    codec.opening();
    std::string replies;
    for (int chunk = 0; chunk < 20; ++chunk) {
      std::string garbage;
      const std::size_t n = rng() % 40;
      for (std::size_t i = 0; i < n; ++i) {
        // Half the bytes are protocol bytes. COMPRESS2 is left out: its
        // start switches libtelnet to decompression (own test below).
        unsigned char c = static_cast<unsigned char>(rng() % 2 ? 240 + rng() % 16 : rng() % 256);
        if (c == COMPRESS2) c = 'x';
        garbage.push_back(static_cast<char>(c));
      }
      codec.decode(garbage, &replies);
    }
    codec.decode(bytes({NOP, IAC, SE}), &replies);
    EXPECT_EQ(codec.decode("OK", &replies), "OK") << "round " << round;
  }
}

// A subnegotiation whose IAC SE never comes (or comes only after many
// kilobytes) costs the caller at most the limit's worth of keys: everything
// after it is the caller's input again, whatever the reads.
TEST(TelnetCodecTest, SubnegotiationIsGivenUpAtTheLimit) {
  const std::size_t limit = TelnetCodec::kSubnegotiationLimit;
  for (std::size_t length : {limit + 1, 16000ul, 16384ul, 20000ul, 70000ul}) {
    for (std::size_t read_size : {1ul, 7ul, 512ul, 100000ul}) {
      TelnetCodec codec;
      codec.opening();
      std::string replies;
      std::string typed;
      for (std::size_t i = 0; i < length; ++i) typed.push_back(i % 8 == 7 ? '\r' : 'k');
      const std::string input = "a" + bytes({IAC, SB, NAWS}) + typed + bytes({IAC, SE}) + "b";
      std::string got;
      for (std::size_t at = 0; at < input.size(); at += read_size) {
        got += codec.decode(input.substr(at, read_size), &replies);
      }
      EXPECT_EQ(got, "a" + typed.substr(limit) + "b") << length << " bytes, reads of " << read_size;
      EXPECT_EQ(replies, "");
    }
  }
}

// Whatever the bytes, the decoder gives the same data and the same answers
// however they are cut into reads.
TEST(TelnetCodecTest, AnyInputDecodesAlikeInAnyPieces) {
  std::mt19937 rng(1717);
  for (int round = 0; round < 500; ++round) {
    std::string input;
    const std::size_t n = rng() % 120;
    // Mostly protocol bytes and the options they name, so that commands
    // and subnegotiations start, nest and break off everywhere.
    static const int kAlphabet[] = {IAC,   IAC,  IAC, SB,   SE,   WILL, DO, DONT, NOP, COMPRESS2,
                                    TTYPE, NAWS, TM,  0x0e, '\r', '\n', 0,  '=',  'a'};
    for (std::size_t i = 0; i < n; ++i) {
      const int c =
          rng() % 5 == 0 ? static_cast<int>(rng() % 256) : kAlphabet[rng() % std::size(kAlphabet)];
      input.push_back(static_cast<char>(c));
    }
    const Decoded whole = decode_in_pieces(input, {});
    TelnetCodec codec;
    codec.opening();
    Decoded pieces;
    std::size_t at = 0;
    while (at < input.size()) {
      const std::size_t size = 1 + rng() % 9;
      pieces.data += codec.decode(input.substr(at, size), &pieces.replies);
      at += size;
    }
    ASSERT_EQ(hex(pieces.data), hex(whole.data)) << hex(input);
    ASSERT_EQ(hex(pieces.replies), hex(whole.replies)) << hex(input);
  }
}

// A caller who starts compressed sending unasked loses nothing: the door
// never agreed to compression, so what follows is read as it stands.
TEST(TelnetCodecTest, UnaskedCompressionStartLosesNothing) {
  TelnetCodec codec;
  codec.opening();
  std::string replies;
  EXPECT_EQ(codec.decode(bytes({IAC, SB, COMPRESS2, IAC, SE}) + "kept", &replies), "kept");
  EXPECT_EQ(codec.decode("ok", &replies), "ok");
  EXPECT_EQ(replies, "");
}

}  // namespace
}  // namespace pool::services
