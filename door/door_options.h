#pragma once
// pooldoor's command lines: the board's start of the door and the try-out
// listener (--listen), each read by its table, --help printed from them.

#include <span>
#include <string>

#include "files/command_options.h"

namespace pool::door {

// --connect, --help, --version.
pool::files::OptionTable door_options();
// --listen and its options, --help.
pool::files::OptionTable listener_options();

// pooldoor's usage lines: the door, the listener, --help | --version.
std::span<const pool::files::UsageForm> door_usages();

// What pooldoor --help prints.
std::string door_help();
// What pooldoor --listen --help prints, and a usage error of the listener.
std::string listener_help();

}  // namespace pool::door
