/*
 * Tries the page reader and the comparison on a small made-up program, "tool". One page agrees
 * with it in full; the other cases start from that page and plant one slip each, and the last test
 * reads it from a temporary source tree. kPage, the option tables and fixture_program() must
 * change together, or the agreeing case fails and the planted ones report extra lines.
 */
#include "testing/man_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace pool::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Only quiet has a letter, so q is the one short option a page may name.
constexpr files::CommandOption kCheck[] = {
    {.name = "quiet", .letter = 'q', .help = "prints nothing"},
    {.name = "board", .value = "BOARD", .help = "the board"},
};
constexpr files::CommandOption kAnswers[] = {
    {.name = "help", .help = "this help", .shown = files::OptionShown::alone},
    {.name = "version", .help = "the version", .shown = files::OptionShown::alone},
};

// The third form has no command, so its usage goes straight from the program's name to the
// options: "tool --help | --version".
ProgramOptions fixture_program() {
  return {"tool",
          {{.command = "check", .options = kCheck, .operands = "DIR"},
           {.command = "list", .operands = "DIR"},
           {.options = kAnswers, .answers = true}},
          {kCheck, kAnswers}};
}

// A page in the docs/man/ manner that agrees with fixture_program().
constexpr const char* kPage =
    ".TH TOOL 8\n"
    ".SH NAME\n"
    "tool \\- checks\n"
    ".SH SYNOPSIS\n"
    ".B tool check\n"
    "[\\fB\\-\\-quiet\\fR] [\\fB\\-\\-board\\fR \\fIBOARD\\fR]\n"
    ".I DIR\n"
    ".br\n"
    ".B tool list\n"
    ".I DIR\n"
    ".br\n"
    ".B tool\n"
    ".BR \\-\\-help \" | \" \\-\\-version\n"
    ".SH OPTIONS\n"
    ".TP\n"
    ".BR \\-q \", \" \\-\\-quiet\n"
    "Prints nothing.\n";

// Replaces the first occurrence only. A text that is not in the page fails the test, so a case
// cannot go on unnoticed with its slip never planted.
std::string planted(std::string page, const std::string& from, const std::string& to) {
  const std::size_t at = page.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) page.replace(at, from.size(), to);
  return page;
}

TEST(ManPage, ReadsTheSynopsisAndEveryOptionNamed) {
  const ManPage page = read_man_page(kPage);
  EXPECT_THAT(page.synopsis, ElementsAre("tool check [--quiet] [--board BOARD] DIR",
                                         "tool list DIR", "tool --help | --version"));
  // The names come sorted from a set, not in page order: the page itself names quiet before board.
  EXPECT_THAT(page.long_options, ElementsAre("board", "help", "quiet", "version"));
  EXPECT_THAT(page.letters, ElementsAre('q'));
  EXPECT_THAT(man_page_disagreements(page, fixture_program()), IsEmpty());
}

// Each page is the agreeing one with one slip planted; each is caught, and
// said in words that lead to it.
TEST(ManPage, EveryPlantedDisagreementIsFound) {
  // Some slips give two lines. --board is named only in the synopsis, so cutting it there also
  // leaves it unnamed, while --quiet appears again under OPTIONS. Usages are compared by position:
  // without "tool list", the third moves up to second place and third place is empty.
  struct Case {
    const char* label;
    std::string page;
    std::vector<std::string> found;
  } cases[] = {
      {"an option left out of the synopsis",
       planted(kPage, " [\\fB\\-\\-board\\fR \\fIBOARD\\fR]", ""),
       {"usage 1: the page shows \"tool check [--quiet] DIR\", --help prints \"tool check "
        "[--quiet] [--board BOARD] DIR\"",
        "the page never names --board"}},
      {"an option the program lacks",
       planted(kPage, "Prints nothing.", "See also \\fB\\-\\-colour\\fR."),
       {"the page names --colour, which tool does not take"}},
      {"a subcommand renamed",
       planted(kPage, ".B tool list", ".B tool show"),
       {"usage 2: the page shows \"tool show DIR\", --help prints \"tool list DIR\""}},
      {"a usage line missing",
       planted(kPage, ".B tool list\n.I DIR\n.br\n", ""),
       {"usage 2: the page shows \"tool --help | --version\", --help prints \"tool list DIR\"",
        "usage 3: the page shows \"(none)\", --help prints \"tool --help | --version\""}},
      {"a short letter not named",
       planted(kPage, ".BR \\-q \", \" \\-\\-quiet", ".B \\-\\-quiet"),
       {"the page never names -q"}},
      {"a short letter the program lacks",
       planted(kPage, "Prints nothing.", "Or \\-x."),
       {"the page names -x, which tool does not take"}},
  };
  for (const Case& row : cases) {
    const std::vector<std::string> found =
        man_page_disagreements(read_man_page(row.page), fixture_program());
    // The whole list is compared, order included: usages first, then long options, then letters.
    EXPECT_EQ(found, row.found) << row.label;
  }
  // An option the table has that the page never names at all.
  ProgramOptions more = fixture_program();
  constexpr files::CommandOption kStrict[] = {{.name = "strict", .help = "warnings fail"}};
  // Added to the tables but to no usage form, so the synopsis still agrees and just one line is
  // expected.
  more.tables.emplace_back(kStrict);
  EXPECT_THAT(man_page_disagreements(read_man_page(kPage), more),
              ElementsAre("the page never names --strict"));
}

// Read from a source tree: tool.8 in its docs/man/, and a tree without the
// page is a disagreement, not a silent pass.
TEST(ManPage, ThePageIsReadFromTheSourceTree) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("man_page_test." + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "docs/man");
  // The directory exists but the page does not yet. One line says so, in place of one for each
  // usage and option.
  EXPECT_THAT(man_page_disagreements(root.string(), fixture_program()),
              ElementsAre("no docs/man/tool.8 or no SYNOPSIS in it"));
  // The temporary stream closes at the end of this statement, so the page is fully written before
  // it is read back.
  std::ofstream(root / "docs/man/tool.8", std::ios::binary) << kPage;
  EXPECT_THAT(man_page_disagreements(root.string(), fixture_program()), IsEmpty());
  // The checks above use EXPECT, which lets the test go on after a failure, so the tree is still
  // removed.
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace pool::testing
