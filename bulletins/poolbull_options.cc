#include "bulletins/poolbull_options.h"

namespace pool::bulletins {

namespace {

using files::CommandOption;
using files::OptionShown;
using files::UsageForm;

constexpr CommandOption kOptions[] = {
    {.name = "help", .help = "prints this help", .shown = OptionShown::alone},
    {.name = "version", .help = "prints the version", .shown = OptionShown::alone},
};

constexpr UsageForm kUsages[] = {
    {.options = {}},
    {.options = kOptions, .answers = true},
};

}  // namespace

files::OptionTable poolbull_options() { return kOptions; }

std::span<const files::UsageForm> poolbull_usages() { return kUsages; }

std::string poolbull_help() {
  return files::usage_lines("Usage: ", "poolbull", kUsages) +
         "\n"
         "Run in the door's directory: turns the door's scores and cash bulletins\n"
         "(POOL.CNF lines 7 and 8) into the plain-text and ANSI bulletins that\n"
         "NOPCB.CNF names. Exit codes: 0 all four written, 1 otherwise, 2 usage error.\n";
}

}  // namespace pool::bulletins
