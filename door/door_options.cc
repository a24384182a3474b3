#include "door/door_options.h"

namespace pool::door {

namespace {

using pool::files::CommandOption;
using pool::files::OptionShown;
using pool::files::UsageForm;

constexpr CommandOption kDoorOptions[] = {
    {.name = "connect",
     .value = "WHERE",
     .help = "the caller's line is a connection to HOST:PORT or\n"
             "unix:PATH, where the board listens"},
    {.name = "help", .help = "prints this help", .shown = OptionShown::alone},
    {.name = "version", .help = "prints the version", .shown = OptionShown::alone},
};

constexpr CommandOption kListenerOptions[] = {
    {.name = "listen",
     .value = "ADDRESS:PORT",
     .help = "127.0.0.1 or [::1] or, with --allow-remote, any address\n"
             "of this machine; PORT 0 takes a free port (the one taken\n"
             "is printed)",
     .shown = OptionShown::required},
    {.name = "nodes", .value = "N", .help = "nodes 1 to N, 99 at most (4)"},
    {.name = "name", .value = "NAME", .help = "the caller on node N is \"NAME N\" (Guest)"},
    {.name = "level", .value = "N", .help = "the callers' security level, 0 to 255 (10)"},
    {.name = "config",
     .value = "FILE",
     .help = "the configuration in DIR each door is given\n(pool.cnf)"},
    {.name = "allow-remote", .help = "lets other machines connect"},
    {.name = "help", .help = "prints this help", .shown = OptionShown::alone},
};

constexpr UsageForm kDoorUsages[] = {
    {.options = kDoorOptions, .operands = "CONFIG_FILE SYSTEM_DIR [LOCAL]"},
    {.options = kListenerOptions, .operands = "DIR"},
    {.options = kDoorOptions, .answers = true},
};

constexpr std::size_t kHelpColumn = 20;

}  // namespace

pool::files::OptionTable door_options() { return kDoorOptions; }

pool::files::OptionTable listener_options() { return kListenerOptions; }

std::span<const pool::files::UsageForm> door_usages() { return kDoorUsages; }

std::string door_help() {
  return pool::files::usage_lines("Usage:   ", "pooldoor", kDoorUsages) +
         "\n"
         "The pool door for one caller of a board, run in the door's directory.\n"
         "CONFIG_FILE   the door's configuration (pool.cnf)\n"
         "SYSTEM_DIR    where the board wrote the drop file (DOOR32.SYS, DOOR.SYS,\n"
         "              PCBOARD.SYS or DORINFO1.DEF)\n"
         "LOCAL         a session at this terminal\n" +
         pool::files::option_lines(kDoorOptions, kHelpColumn) +
         "\n"
         "The try-out listener: each telnet connection gets the door in DIR on a\n"
         "node of its own.\n" +
         pool::files::option_lines(
             std::span(kListenerOptions).first(std::size(kListenerOptions) - 1), kHelpColumn) +
         "\n"
         "Exit codes: 0 after a visit, 99 after a fatal error (see $door.err).\n"
         "Settings from the environment and every file: pooldoor(8).\n";
}

std::string listener_help() {
  return pool::files::usage_lines("Usage: ", "pooldoor", std::span(kDoorUsages).subspan(1, 1)) +
         "Starts the door in DIR for each telnet connection, on a node of its own.\n" +
         pool::files::option_lines(kListenerOptions, kHelpColumn);
}

}  // namespace pool::door
