/*
 * Keeps poolbull's options in one constant table that feeds the option list for parsing, the usage
 * lines and the option part of the help, so these cannot drift apart.
 */
#include "bulletins/poolbull_options.h"

namespace pool::bulletins {

namespace {

using files::CommandOption;
using files::OptionShown;
using files::UsageForm;

constexpr CommandOption kOptions[] = {
    {.name = "page",
     .value = "FILE",
     .help = "also writes the standings as one web page (HTML) to FILE"},
    {.name = "json", .value = "FILE", .help = "also writes what the page shows as JSON to FILE"},
    {.name = "help", .help = "prints this help", .shown = OptionShown::alone},
    {.name = "version", .help = "prints the version", .shown = OptionShown::alone},
};

// Static storage matters here: poolbull_usages returns a span into this array, which must outlive
// every caller.
constexpr UsageForm kUsages[] = {
    {.options = kOptions},
    {.options = kOptions, .answers = true},
};

}  // namespace

files::OptionTable poolbull_options() { return kOptions; }

std::span<const files::UsageForm> poolbull_usages() { return kUsages; }

// The description and the exit codes are plain text, not drawn from the table, so a change of
// options or codes needs an edit here too.
std::string poolbull_help() {
  return files::usage_lines("Usage: ", "poolbull", kUsages) +
         "\n"
         "Run in the door's directory: turns the door's scores and cash bulletins\n"
         "(POOL.CNF lines 7 and 8) into the plain-text and ANSI bulletins that\n"
         "NOPCB.CNF names, and with --page and --json the board's web page of the\n"
         "standings and the same figures as JSON.\n"
         "\n" +
         files::option_lines(kOptions, 16) +
         "\n"
         "Exit codes: 0 all written, 1 otherwise, 2 usage error.\n";
}

}  // namespace pool::bulletins
