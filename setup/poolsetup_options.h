#pragma once
// poolsetup's command lines: each subcommand's options as a table, the
// usage lines of every subcommand, and --help's option lines from them.

#include <span>
#include <string_view>

#include "files/command_options.h"

namespace pool::setup {

// poolsetup --help (-h) and --version, as the first word.
files::OptionTable answer_options();
// The options of new, schedule, check and undo; empty for a subcommand
// that takes none.
files::OptionTable command_options(std::string_view command);

// poolsetup's usage lines, one per subcommand, then --help | --version.
std::span<const files::UsageForm> poolsetup_usages();

// Every table poolsetup reads options by.
std::span<const files::OptionTable> poolsetup_tables();

// The column --help's option lines start their help at.
inline constexpr std::size_t kOptionHelpColumn = 21;

}  // namespace pool::setup
