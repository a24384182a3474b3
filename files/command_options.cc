/*
 * Turns a table of options into a parse result and into help text, so both follow the same
 * entries. Parsing looks a dashed word up in the table, takes a value from behind the '=' or from
 * the next word, and stores it under the long name whichever form was typed. For help,
 * usage_pieces cuts a form into unbreakable pieces, which usage_line joins and usage_lines wraps
 * at a width; option_lines sets the help in a column.
 */
#include "files/command_options.h"

#include <algorithm>

namespace pool::files {

namespace {

const CommandOption* find_long(OptionTable table, std::string_view name) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const CommandOption& o) { return o.name == name; });
  // The pointer leads into the table itself, so it is good only while the table's storage lives.
  return found == table.end() ? nullptr : &*found;
}

const CommandOption* find_letter(OptionTable table, char letter) {
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&](const CommandOption& o) { return o.letter == letter; });
  return found == table.end() ? nullptr : &*found;
}

// "[--name VALUE]", "--name VALUE" or "--name" as the usage line shows it.
std::string shown_option(const CommandOption& option) {
  std::string text = "--" + std::string(option.name);
  if (!option.value.empty()) text += " " + std::string(option.value);
  return option.shown == OptionShown::required ? text : "[" + text + "]";
}

// The line's words after the program's name; an option with its value is
// one piece, so a wrapped line never parts them.
std::vector<std::string> usage_pieces(const UsageForm& form) {
  std::vector<std::string> pieces;
  if (!form.command.empty()) pieces.emplace_back(form.command);
  if (form.answers) {
    std::string answers;
    for (const CommandOption& option : form.options) {
      if (option.shown != OptionShown::alone) continue;
      if (!answers.empty()) answers += " | ";
      answers += "--" + std::string(option.name);
    }
    if (!answers.empty()) pieces.push_back(answers);
  } else if (form.abbreviated) {
    pieces.emplace_back("[OPTIONS]");
  } else {
    for (const CommandOption& option : form.options) {
      if (option.shown != OptionShown::alone) pieces.push_back(shown_option(option));
    }
  }
  if (!form.operands.empty()) pieces.emplace_back(form.operands);
  return pieces;
}

}  // namespace

bool ParsedCommandLine::has(std::string_view name) const { return given.contains(name); }

std::string ParsedCommandLine::value_of(std::string_view name, std::string_view fallback) const {
  const auto found = given.find(name);
  return found == given.end() ? std::string(fallback) : found->second;
}

ParsedCommandLine parse_command_line(OptionTable table, std::span<const std::string> words,
                                     SingleDash single_dash) {
  ParsedCommandLine parsed;
  auto fault = [&](OptionFault kind, const std::string& word) {
    parsed.fault = kind;
    parsed.faulty_word = word;
    return parsed;
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const CommandOption* option = nullptr;
    std::string value;
    bool value_given = false;
    // Two dashes are tested first, because such a word would also pass the single-dash test below.
    if (word.starts_with("--")) {
      std::string_view name = std::string_view(word).substr(2);
      // The first '=' splits the word, so "--board=a=b" gives board the value "a=b".
      const std::size_t equals = name.find('=');
      if (equals != std::string_view::npos) {
        value = std::string(name.substr(equals + 1));
        value_given = true;
        name = name.substr(0, equals);
      }
      option = find_long(table, name);
      // A flag takes no "=VALUE"; "--" alone names no option either.
      if (option == nullptr || (value_given && option->value.empty())) {
        return fault(OptionFault::unknown, word);
      }
    } else if (word.size() > 1 && word[0] == '-' && single_dash == SingleDash::option) {
      // Letters cannot be run together: "-qh" has three characters and is refused even if q and h
      // both exist.
      option = word.size() == 2 ? find_letter(table, word[1]) : nullptr;
      if (option == nullptr) return fault(OptionFault::unknown, word);
    } else {
      parsed.operands.push_back(word);
      continue;
    }
    // value_given, not an empty value, decides whether the next word is needed: "--board=" is
    // complete with an empty value.
    if (!option->value.empty() && !value_given) {
      if (i + 1 >= words.size()) return fault(OptionFault::no_value, word);
      // Stepping i here keeps the value from being read again as an option or operand.
      value = words[++i];
    }
    parsed.given[std::string(option->name)] = value;
  }
  return parsed;
}

std::string usage_line(std::string_view program, const UsageForm& form) {
  std::string line(program);
  for (const std::string& piece : usage_pieces(form)) line += " " + piece;
  return line;
}

std::string usage_lines(std::string_view lead, std::string_view program,
                        std::span<const UsageForm> forms, std::size_t width) {
  std::string text;
  for (const UsageForm& form : forms) {
    const std::string start =
        (text.empty() ? std::string(lead) : std::string(lead.size(), ' ')) + std::string(program);
    std::string line = start;
    // indent is the column where wrapped pieces begin. With lead "Usage: " and program "prog",
    // start is 11 wide and indent 12; once the command "check" is added, line is 17 wide and
    // indent becomes 18.
    std::size_t indent = start.size() + 1;
    bool first = true;
    for (const std::string& piece : usage_pieces(form)) {
      // The second test keeps a line from breaking before it holds a piece beyond its indent;
      // without it a piece wider than width would leave a line of blanks above itself.
      if (line.size() + 1 + piece.size() > width && line.size() > indent) {
        text += line + "\n";
        // One blank short of indent, since the next append brings its own.
        line = std::string(indent - 1, ' ');
      }
      line += " " + piece;
      if (first && !form.command.empty()) indent = line.size() + 1;
      first = false;
    }
    text += line + "\n";
  }
  return text;
}

std::string option_lines(OptionTable table, std::size_t column) {
  std::string text;
  for (const CommandOption& option : table) {
    std::string line = "  ";
    if (option.letter != '\0') line += std::string("-") + option.letter + ", ";
    line += "--" + std::string(option.name);
    if (!option.value.empty()) line += " " + std::string(option.value);
    std::string_view help = option.help;
    bool first = true;
    while (first || !help.empty()) {
      const std::size_t end = help.find('\n');
      const std::string_view part = help.substr(0, end);
      help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
      // At least one blank must separate name and help: with column 20, "  --listen ADDRESS:PORT"
      // is 23 wide and gets a line to itself.
      if (line.size() + 1 > column) {
        text += line + "\n";
        line.clear();
      }
      if (!part.empty()) line.resize(column, ' ');
      text += line + std::string(part) + "\n";
      line.clear();
      first = false;
    }
  }
  return text;
}

}  // namespace pool::files
