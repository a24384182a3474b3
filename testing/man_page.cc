/*
 * Reduces a roff page to its usage lines and option names, then compares them with a program's
 * tables. read_man_page takes the page line by line; plain_line resolves macros and escapes first,
 * so the option patterns see the words a reader sees. The comparison runs both ways, from page to
 * program and back. The overload that takes a source tree loads the page and hands it to the other
 * one.
 */
#include "testing/man_page.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace pool::testing {

namespace {

// A macro's arguments: blank-separated, "double quoted" ones whole.
std::vector<std::string> macro_arguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::string argument;
    if (text[i] == '"') {
      const std::size_t end = text.find('"', i + 1);
      // Without a closing quote the argument runs to the end of the text, npos being taken as the
      // length. Blanks inside quotes survive: \-\-help " | " \-\-version gives three arguments,
      // the middle one being the bar with a blank on either side.
      argument = std::string(text.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else {
      const std::size_t end = text.find(' ', i);
      argument = std::string(text.substr(i, end == std::string_view::npos ? end : end - i));
      i = end == std::string_view::npos ? text.size() : end;
    }
    arguments.push_back(argument);
  }
  return arguments;
}

// The escapes a page's text holds, as plain characters: fonts dropped,
// "\-" a dash, "\(xx" one character.
std::string without_escapes(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has nothing to escape and is kept as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      plain += text[i];
      continue;
    }
    const char next = text[++i];
    if (next == 'f') {
      ++i;  // the font's letter
    } else if (next == '(') {
      // Skips the two letters of the character's name. A question mark stands in for whichever
      // character it was, since the comparison needs only words and options.
      i += 2;
      plain += '?';
    } else if (next == '&') {
      continue;
    } else if (next == 'e') {
      plain += '\\';
    } else {
      plain += next;  // "\-", "\ "
    }
  }
  return plain;
}

// One line of the page as the reader sees its words; empty for a request
// that shows none (.TP, .br, .SH's line is its heading).
std::string plain_line(std::string_view line) {
  if (!line.starts_with('.')) return without_escapes(line);
  const std::size_t blank = line.find(' ');
  // The name lies between the dot and the first blank. In ".B tool" the blank is at 2, so one
  // character is taken; ".TP" has no blank, so all after the dot is the name and rest stays empty.
  const std::string_view macro =
      line.substr(1, blank == std::string_view::npos ? blank : blank - 1);
  const std::string_view rest =
      blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
  std::string text;
  // These macros show their arguments a blank apart. The two-font ones below join them directly,
  // so blanks appear there only where quoted. Any other macro leaves text empty.
  if (macro == "B" || macro == "I" || macro == "SH" || macro == "SS") {
    for (const std::string& argument : macro_arguments(rest)) {
      if (!text.empty()) text += ' ';
      text += argument;
    }
  } else if (macro == "BR" || macro == "RB" || macro == "IR" || macro == "RI" || macro == "BI" ||
             macro == "IB") {
    for (const std::string& argument : macro_arguments(rest)) text += argument;
  }
  return without_escapes(text);
}

std::string one_space_apart(const std::string& text) {
  std::istringstream words(text);
  std::string word;
  std::string joined;
  while (words >> word) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

}  // namespace

ManPage read_man_page(std::string_view roff) {
  ManPage page;
  std::istringstream lines{std::string(roff)};
  std::string line;
  bool in_synopsis = false;
  std::string usage;
  // A usage with no words is dropped, so a .br right after the heading or two in a row add no
  // empty entry that would shift the later usages.
  auto end_usage = [&] {
    if (!one_space_apart(usage).empty()) page.synopsis.push_back(one_space_apart(usage));
    usage.clear();
  };
  // The name must end in a letter or digit, so a hyphen after it is left out.
  const std::regex long_option("--([a-z][a-z0-9-]*[a-z0-9])");
  // The dash must start the line or follow a separator, which keeps the second dash of "--quiet"
  // from counting. The character after the letter is only looked at, not consumed, so in "-a,-b"
  // the comma can still introduce the second option.
  const std::regex letter("(^|[ \\[(|,])-([A-Za-z])(?=$|[ \\]),|.])");
  while (std::getline(lines, line)) {
    if (line.starts_with(".SH")) {
      if (in_synopsis) end_usage();
      in_synopsis = line == ".SH SYNOPSIS";
      continue;
    }
    const std::string plain = plain_line(line);
    // Tested on the raw line, because plain_line has already turned .br into an empty string.
    if (in_synopsis && line == ".br") {
      end_usage();
    } else if (in_synopsis) {
      usage += " " + plain;
    }
    for (std::sregex_iterator found(plain.begin(), plain.end(), long_option), end; found != end;
         ++found) {
      page.long_options.insert((*found)[1].str());
    }
    for (std::sregex_iterator found(plain.begin(), plain.end(), letter), end; found != end;
         ++found) {
      page.letters.insert((*found)[2].str()[0]);
    }
  }
  // No later heading closes the last usage when SYNOPSIS is the page's final section.
  if (in_synopsis) end_usage();
  return page;
}

std::vector<std::string> man_page_disagreements(const ManPage& page,
                                                const ProgramOptions& program) {
  std::vector<std::string> found;
  // The longer list sets the count, so a usage that one side lacks is shown as "(none)".
  const std::size_t usages = std::max(page.synopsis.size(), program.forms.size());
  for (std::size_t i = 0; i < usages; ++i) {
    const std::string shown = i < page.synopsis.size() ? page.synopsis[i] : "(none)";
    const std::string printed =
        i < program.forms.size() ? files::usage_line(program.program, program.forms[i]) : "(none)";
    if (shown != printed) {
      found.push_back("usage " + std::to_string(i + 1) + ": the page shows \"" + shown +
                      "\", --help prints \"" + printed + "\"");
    }
  }
  // Gathering the names in sets first reports an option found in several tables once, and in
  // sorted order.
  std::set<std::string> taken;
  std::set<char> letters;
  for (const files::OptionTable& table : program.tables) {
    for (const files::CommandOption& option : table) {
      taken.emplace(option.name);
      if (option.letter != '\0') letters.insert(option.letter);
    }
  }
  for (const std::string& name : taken) {
    if (!page.long_options.contains(name)) found.push_back("the page never names --" + name);
  }
  for (const std::string& name : page.long_options) {
    if (!taken.contains(name)) {
      found.push_back("the page names --" + name + ", which " + std::string(program.program) +
                      " does not take");
    }
  }
  for (const char letter : letters) {
    if (!page.letters.contains(letter)) {
      found.push_back(std::string("the page never names -") + letter);
    }
  }
  for (const char letter : page.letters) {
    if (!letters.contains(letter)) {
      found.push_back(std::string("the page names -") + letter + ", which " +
                      std::string(program.program) + " does not take");
    }
  }
  return found;
}

std::string man_page_text(std::string_view root, std::string_view page) {
  // A file that cannot be opened reads as empty text, which leaves the page without a synopsis.
  std::ifstream in(std::string(root) + "/docs/man/" + std::string(page), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> man_page_disagreements(std::string_view root,
                                                const ProgramOptions& program) {
  const std::string name = std::string(program.program) + ".8";
  const ManPage page = read_man_page(man_page_text(root, name));
  if (page.synopsis.empty()) return {"no docs/man/" + name + " or no SYNOPSIS in it"};
  return man_page_disagreements(page, program);
}

}  // namespace pool::testing
