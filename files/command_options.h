#pragma once
// A program's command line as one table of options: the parser reads the
// words by it, --help prints its usage lines and option lines from it, and
// the man page tests hold each page against the same table.
//
// The syntax all the programs share: "--name VALUE" or "--name=VALUE" for
// an option that takes a value (the next word is taken whole, even when it
// starts with a dash), "--name" for a flag, "-x" for an option with a short
// letter where a table gives one. A later option replaces an earlier one of
// the same name. Any other word is an operand, in the order given.

#include <cstddef>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pool::files {

// Where an option stands in a usage line.
enum class OptionShown {
  optional,  // "[--nodes N]"
  required,  // "--listen ADDRESS:PORT"
  alone,     // --help, --version: a usage line of their own, "--help | --version"
};

struct CommandOption {
  std::string_view name{};                    // the long name without "--": "connect"
  char letter = '\0';                         // the short form "-q"; '\0' for none
  std::string_view value{};                   // the value's name ("WHERE"); empty: a flag
  std::string_view help{};                    // for --help; lines apart by '\n'
  OptionShown shown = OptionShown::optional;  // in the usage line
};

using OptionTable = std::span<const CommandOption>;

// How a word of one dash and more ("-q", not "-" alone) reads: as an
// operand, since a board's path may start with a dash, or as the table's
// short letters, a letter it lacks being a fault.
enum class SingleDash { operand, option };

enum class OptionFault {
  none,
  unknown,   // a word of two dashes the table lacks, or "--flag=..."
  no_value,  // an option that takes a value is the last word
};

struct ParsedCommandLine {
  std::map<std::string, std::string, std::less<>> given;  // name -> value, "" for a flag
  std::vector<std::string> operands;
  OptionFault fault = OptionFault::none;
  std::string faulty_word;  // as typed

  bool has(std::string_view name) const;
  // The value given for name, or fallback.
  std::string value_of(std::string_view name, std::string_view fallback = {}) const;
};

// Reads words (the command line without the program's name) by table. It
// stops at the first fault: what came before is kept, so a --help typed
// before a bad word still answers.
ParsedCommandLine parse_command_line(OptionTable table, std::span<const std::string> words,
                                     SingleDash single_dash);

// One usage line of a program: "PROGRAM COMMAND OPTIONS OPERANDS".
struct UsageForm {
  std::string_view command{};   // a subcommand ("check"); empty for none
  OptionTable options{};        // whose options the line names
  std::string_view operands{};  // "DIR", "CONFIG_FILE SYSTEM_DIR [LOCAL]"
  bool answers = false;         // the table's alone options: "--help | --version"
  bool abbreviated = false;     // "[OPTIONS]" in place of the options
};

// The form's line after the program's name, without a line end, in one.
std::string usage_line(std::string_view program, const UsageForm& form);

// Every form's line, the first after lead ("Usage: "), the others under
// it; a line wider than width goes on under its first option.
std::string usage_lines(std::string_view lead, std::string_view program,
                        std::span<const UsageForm> forms, std::size_t width = 79);

// The table's options for --help, one to a line: "  -q, --quiet", the help
// from column on (or on the next line when the name reaches it), its
// further lines under it. Each line ends in '\n'.
std::string option_lines(OptionTable table, std::size_t column);

}  // namespace pool::files
