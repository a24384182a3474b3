/*
 * Checks the parser, the usage lines and the help column against one small table, mostly comparing
 * whole strings so that a stray blank or line end shows. Parse results are first flattened into
 * one line by summary, which lets a row of the case table state values, operands and fault
 * together. The table mixes flags, options with values, and required and alone options, so the
 * usage forms have different entries to pick from.
 */
#include "files/command_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pool::files {
namespace {

using ::testing::HasSubstr;

// The order matters: the help test takes the first three entries with std::span(kTable, 3), which
// leaves out help and version.
constexpr CommandOption kTable[] = {
    {.name = "quiet", .letter = 'q', .help = "prints nothing"},
    {.name = "board", .value = "BOARD", .help = "the board\nits levels"},
    {.name = "listen", .value = "ADDRESS:PORT", .help = "listens", .shown = OptionShown::required},
    {.name = "help", .letter = 'h', .help = "this help", .shown = OptionShown::alone},
    {.name = "version", .help = "the version", .shown = OptionShown::alone},
};

// What a parse found, in one line: "name=value ... | operands ... | fault word".
std::string summary(const ParsedCommandLine& parsed) {
  std::string text;
  // given is a map, so pairs come out sorted by name, not in the order typed. Each ends in a
  // blank, hence "quiet= | |" for a lone flag.
  for (const auto& [name, value] : parsed.given) text += name + "=" + value + " ";
  text += "|";
  for (const std::string& operand : parsed.operands) text += " " + operand;
  text += " |";
  if (parsed.fault == OptionFault::unknown) text += " unknown " + parsed.faulty_word;
  if (parsed.fault == OptionFault::no_value) text += " no value " + parsed.faulty_word;
  return text;
}

// "--qui" is refused because names must match in full, "-qq" because a single dash takes exactly
// one letter; "-node1" is an operand only under SingleDash::operand.
TEST(CommandOptions, ParsesByTheTable) {
  struct Case {
    std::vector<std::string> words;
    SingleDash single_dash;
    const char* found;
  } cases[] = {
      {{"--board", "wwiv", "DIR"}, SingleDash::option, "board=wwiv | DIR |"},
      {{"DIR", "--board=wwiv"}, SingleDash::option, "board=wwiv | DIR |"},
      {{"--board="}, SingleDash::option, "board= | |"},
      // The value is the next word whole, dashes and all.
      {{"--board", "--quiet"}, SingleDash::option, "board=--quiet | |"},
      {{"--board", "a", "--board", "b"}, SingleDash::option, "board=b | |"},
      {{"-q", "x", "y"}, SingleDash::option, "quiet= | x y |"},
      {{"-q", "-"}, SingleDash::option, "quiet= | - |"},
      // A board's path may start with a dash where single dashes are operands.
      {{"-q", "-node1"}, SingleDash::operand, "| -q -node1 |"},
      {{"-x"}, SingleDash::option, "| | unknown -x"},
      {{"-qq"}, SingleDash::option, "| | unknown -qq"},
      {{"--frob", "x"}, SingleDash::operand, "| | unknown --frob"},
      {{"--quiet=yes"}, SingleDash::option, "| | unknown --quiet=yes"},
      {{"--"}, SingleDash::option, "| | unknown --"},
      {{"--qui"}, SingleDash::option, "| | unknown --qui"},
      {{"DIR", "--board"}, SingleDash::option, "| DIR | no value --board"},
      // What came before a fault is kept; nothing after it is read.
      {{"--help", "--frob", "--quiet"}, SingleDash::option, "help= | | unknown --frob"},
      {{}, SingleDash::option, "| |"},
  };
  for (const Case& row : cases) {
    const ParsedCommandLine parsed = parse_command_line(kTable, row.words, row.single_dash);
    EXPECT_EQ(summary(parsed), row.found) << ::testing::PrintToString(row.words);
  }
}

TEST(CommandOptions, ValueOfGivesTheValueOrTheFallback) {
  const std::vector<std::string> words = {"--board", "enigma", "-q"};
  const ParsedCommandLine parsed = parse_command_line(kTable, words, SingleDash::option);
  EXPECT_EQ(parsed.value_of("board", "none"), "enigma");
  EXPECT_EQ(parsed.value_of("listen", "none"), "none");
  // Typed as -q, yet found under its long name, the key the parser stores.
  EXPECT_TRUE(parsed.has("quiet"));
  EXPECT_FALSE(parsed.has("help"));
}

TEST(CommandOptions, UsageLinesComeFromTheTable) {
  const UsageForm forms[] = {
      {.command = "check", .options = kTable, .operands = "DIR"},
      {.options = kTable, .operands = "DIR", .abbreviated = true},
      {.options = kTable, .answers = true},
  };
  // help and version are missing here because alone options appear only in a form with answers
  // set.
  EXPECT_EQ(usage_line("prog", forms[0]),
            "prog check [--quiet] [--board BOARD] --listen ADDRESS:PORT DIR");
  // The widest line is 69 characters, within the default width of 79, so nothing wraps; later
  // forms start with seven blanks, the length of the lead.
  EXPECT_EQ(usage_lines("Usage: ", "prog", forms),
            "Usage: prog check [--quiet] [--board BOARD] --listen ADDRESS:PORT DIR\n"
            "       prog [OPTIONS] DIR\n"
            "       prog --help | --version\n");
  // Too wide: it goes on under the first option, an option never parted
  // from its value.
  EXPECT_EQ(usage_lines("Usage: ", "prog", std::span(forms, 1), 45),
            "Usage: prog check [--quiet] [--board BOARD]\n"
            "                  --listen ADDRESS:PORT DIR\n");
}

TEST(CommandOptions, OptionLinesAlignTheHelp) {
  // Padding takes "  --board BOARD" from 15 to 20 characters, while the listen entry, 23 wide,
  // drops its help to the next line.
  EXPECT_EQ(option_lines(std::span(kTable, 3), 20),
            "  -q, --quiet       prints nothing\n"
            "  --board BOARD     the board\n"
            "                    its levels\n"
            "  --listen ADDRESS:PORT\n"
            "                    listens\n");
  EXPECT_THAT(option_lines(kTable, 20), HasSubstr("  -h, --help        this help\n"));
}

}  // namespace
}  // namespace pool::files
