#pragma once
// A program's man page held against its option tables: the page's synopsis
// must show the usage lines --help prints, word for word, and the page must
// name every option of the tables and no option they lack.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "files/command_options.h"

namespace pool::testing {

// What a man page (roff, as in docs/man/) says of a command line.
struct ManPage {
  std::vector<std::string> synopsis;   // SYNOPSIS's usages (apart by .br), words one space apart
  std::set<std::string> long_options;  // every "--name" anywhere in the page, without "--"
  std::set<char> letters;              // every short option "-x" the page names
};

ManPage read_man_page(std::string_view roff);

// A program's command line as --help shows it.
struct ProgramOptions {
  std::string_view program;
  std::vector<files::UsageForm> forms;     // the usage lines, in order
  std::vector<files::OptionTable> tables;  // every table the program reads options by
};

// One line for each thing the page and the program disagree on; empty when
// they agree.
std::vector<std::string> man_page_disagreements(const ManPage& page, const ProgramOptions& program);

// The page's text, read from docs/man/ of the source tree at root.
std::string man_page_text(std::string_view root, std::string_view page);

// The program's page in docs/man/ of the source tree at root (program.8)
// held against the program: one line for each disagreement, and one saying
// the page is missing when it has no synopsis; empty when they agree.
std::vector<std::string> man_page_disagreements(std::string_view root,
                                                const ProgramOptions& program);

}  // namespace pool::testing
