#include "services/charset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pool::services {
namespace {

// Feeds every byte and collects what the decoder gives back.
std::string decode(std::string_view utf8) {
  Utf8KeyDecoder decoder;
  std::string out;
  for (char ch : utf8) {
    if (const auto byte = decoder.feed(static_cast<unsigned char>(ch))) {
      out += static_cast<char>(*byte);
    }
  }
  return out;
}

TEST(Charset, EveryByteSurvivesTheRoundTrip) {
  Utf8KeyDecoder decoder;
  for (int b = 0; b < 256; ++b) {
    const std::string utf8 = cp437_to_utf8(std::string(1, static_cast<char>(b)));
    std::vector<unsigned char> got;
    for (char ch : utf8) {
      if (const auto byte = decoder.feed(static_cast<unsigned char>(ch))) got.push_back(*byte);
    }
    ASSERT_EQ(got.size(), 1u) << "byte " << b;
    EXPECT_EQ(got[0], b) << "byte " << b;
    EXPECT_EQ(utf8.size() == 1, b < 128) << "byte " << b;
  }
}

TEST(Charset, KnownCharacters) {
  const struct {
    unsigned char byte;
    const char* utf8;
  } cases[] = {
      {0x1B, "\x1b"},  // ESC, CR, LF, BEL and DEL go out as control codes
      {0x0D, "\r"},     {0x0A, "\n"}, {0x07, "\x07"},
      {0x7F, "\x7f"},   {'A', "A"},   {0x80, "\u00c7"},  // C cedilla
      {0x82, "\u00e9"},                                  // e acute
      {0x9E, "\u20a7"},                                  // peseta
      {0xB0, "\u2591"},                                  // light shade
      {0xB3, "\u2502"},                                  // vertical line
      {0xC4, "\u2500"},                                  // horizontal line
      {0xC9, "\u2554"},                                  // double down and right
      {0xDB, "\u2588"},                                  // full block
      {0xE0, "\u03b1"},                                  // alpha
      {0xE1, "\u00df"},                                  // sharp s
      {0xE6, "\u00b5"},                                  // micro
      {0xEC, "\u221e"},                                  // infinity
      {0xF8, "\u00b0"},                                  // degree
      {0xFE, "\u25a0"},                                  // black square
      {0xFF, "\u00a0"},                                  // no-break space
  };
  for (const auto& row : cases) {
    EXPECT_EQ(cp437_to_utf8(std::string(1, static_cast<char>(row.byte))), row.utf8)
        << "byte " << int{row.byte};
  }
  EXPECT_EQ(cp437_to_utf8("\xc9\xcd\xbb Go!\r\n"), "\u2554\u2550\u2557 Go!\r\n");
}

TEST(Charset, DecoderHandlesBadInput) {
  const struct {
    const char* name;
    std::string utf8;
    std::string cp437;
  } cases[] = {
      {"character code page 437 lacks", "\u20ac", "?"},
      {"four-byte character", "\U0001F600x", "?x"},
      {"stray continuation byte", "\x80z", "?z"},
      {"lead byte never used", "\xff\xfez", "??z"},
      {"overlong two-byte form", "\xc0\xafz", "??z"},
      {"overlong three-byte e acute", "\xe0\x83\xa9z", "?z"},
      {"overlong four-byte horizontal line", "\xf0\x82\x94\x80z", "?z"},
      {"beyond Unicode", "\xf4\x90\x80\x80z", "?z"},
      {"surrogate half", "\xed\xa0\x80z", "?z"},
      {"sequence broken by a plain key", "\xe2\x94z\u00e9", "z\x82"},
      {"sequence broken by a new lead", "\xc3\xe2\x94\x80", "\xc4"},
      {"unfinished at the end", "ab\xe2\x94", "ab"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(decode(row.utf8), row.cp437) << row.name;
  }
}

// Reports for the sysop's console: no byte a terminal would obey.
TEST(Charset, ConsoleTextShowsEveryByteAsACharacter) {
  const struct {
    const char* name;
    std::string text;
    bool utf8;
    std::string shown;
  } cases[] = {
      {"plain text", "DOS error [5] on file [pool.vpm]", false, "DOS error [5] on file [pool.vpm]"},
      {"CSI byte, code page 437 console",
       "ACE\x9B"
       "BOY",
       false, "ACE<9B>BOY"},
      {"CSI byte, UTF-8 console",
       "ACE\x9B"
       "BOY",
       true, "ACE\u00A2BOY"},
      {"every C1 byte, code page 437", "\x80\x9F", false, "<80><9F>"},
      {"letters from A0 on, code page 437", "\xA0\xE1\xFF", false, "\xA0\xE1\xFF"},
      {"box line, UTF-8", "\xC4", true, "\u2500"},
      {"ESC and BEL",
       "a\x1b[2J\x07"
       "b",
       true, "a<1B>[2J<07>b"},
      {"CR, LF and DEL", "\r\n\x7F", false, "<0D><0A><7F>"},
      {"NUL", std::string("x\0y", 3), true, "x<00>y"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(console_text(row.text, row.utf8), row.shown) << row.name;
  }
}

}  // namespace
}  // namespace pool::services
