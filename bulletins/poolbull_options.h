#pragma once
// poolbull's command line: the run, with --page FILE and --json FILE for
// the web page and its JSON, or --help or --version alone.

#include <span>
#include <string>

#include "files/command_options.h"

namespace pool::bulletins {

// --page, --json, --help, --version.
files::OptionTable poolbull_options();

// poolbull's usage lines: the run, --help | --version.
std::span<const files::UsageForm> poolbull_usages();

// What poolbull --help prints.
std::string poolbull_help();

}  // namespace pool::bulletins
