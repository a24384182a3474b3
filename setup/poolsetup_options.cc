/*
 * Describes poolsetup's command line as constant tables and hands out views of them; it parses and
 * prints nothing itself. Each subcommand with options has an option table, and the usage forms tie
 * a subcommand's name to its table and operands. Looking up a subcommand's options searches those
 * usage forms, so a new subcommand's options are found once its form names their table. The views
 * point at arrays that live as long as the program.
 */
#include "setup/poolsetup_options.h"

#include <algorithm>

namespace pool::setup {

namespace {

using files::CommandOption;
using files::OptionShown;
using files::UsageForm;

constexpr CommandOption kAnswers[] = {
    {.name = "help", .letter = 'h', .help = "prints this help", .shown = OptionShown::alone},
    {.name = "version", .help = "prints the version", .shown = OptionShown::alone},
};

// An entry without .value is a plain switch: --sample-season=1 is refused, while --bbs as the last
// word is refused for want of a value.
constexpr CommandOption kNew[] = {
    {.name = "bbs", .value = "NAME", .help = "the board's name (pool.cnf line 3)"},
    {.name = "sysop", .value = "NAME", .help = "the sysop's name (line 13)"},
    {.name = "pool-type",
     .value = "TEXT",
     .help = "the kind of pool (line 21), e.g. \"Pro Football\""},
    {.name = "cycle",
     .value = "DAYS",
     .help = "0 manual, 1 to 365 Auto-Magic every DAYS days (line 19)"},
    {.name = "board",
     .value = "BOARD",
     .help = "synchronet, enigma, wwiv or mystic: the level's default"},
    {.name = "level",
     .value = "N",
     .help = "lowest security level with sysop rights (options.def)\n"
             "Synchronet 90, ENiGMA 100, WWIV 255, Mystic 255; 100\n"
             "for another board"},
    {.name = "goodbye", .value = "Y|N", .help = "Y: G logs the caller off; N: G is refused"},
    {.name = "bonus",
     .value = "N",
     .help = "points for the last game's exact total, 0 to 100 (line\n"
             "15; 3 unless given), also named in the help files"},
    {.name = "sample", .value = "DIR", .help = "where the sample installation's display files are"},
    {.name = "sample-season", .help = "also the sample's season, laid out from next week on"},
    {.name = "pooldoor", .value = "PATH", .help = "the door program run-pool.sh starts"},
};

constexpr CommandOption kSchedule[] = {
    {.name = "force",
     .help = "writes it even when the season has begun (pool.cnf\n"
             "line 17 above 0); without it, says what would change"},
};

constexpr CommandOption kCheck[] = {
    {.name = "quiet", .letter = 'q', .help = "prints nothing; the exit code tells"},
    {.name = "strict", .help = "warnings fail too (exit code 1)"},
    {.name = "board",
     .value = "BOARD",
     .help = "synchronet, enigma, wwiv or mystic: the levels it gives"},
    {.name = "user",
     .value = "USER",
     .help = "the board's user, whose reading and writing counts\n"
             "(default: the directory's owner when run as root, else\n"
             "you); a file it cannot read or write is named with the\n"
             "command that lets it"},
    {.name = "config", .value = "NAME", .help = "the configuration's name, if not pool.cnf"},
};

constexpr CommandOption kUndo[] = {
    {.name = "drop-changes",
     .help = "puts the files back even when they changed since:\nwhat changed since is lost"},
};

// The last form has no command name, since --help and --version stand without a subcommand; a
// search by name has to allow for that. A form without .options, such as set, leaves its table
// empty.
constexpr UsageForm kUsages[] = {
    {.command = "new", .options = kNew, .operands = "DIR", .abbreviated = true},
    {.command = "schedule", .options = kSchedule, .operands = "SCHEDULE.csv DIR"},
    {.command = "check", .options = kCheck, .operands = "DIR"},
    {.command = "set", .operands = "DIR KEY VALUE"},
    {.command = "roster", .operands = "DIR"},
    {.command = "remove", .operands = "DIR NAME"},
    {.command = "undo", .options = kUndo, .operands = "DIR"},
    {.command = "history", .operands = "DIR"},
    {.options = kAnswers, .answers = true},
};

// A separate list from the usage forms: a new option table has to be entered here too, because the
// man page test takes its tables from this list.
constexpr files::OptionTable kTables[] = {kAnswers, kNew, kSchedule, kCheck, kUndo};

}  // namespace

files::OptionTable answer_options() { return kAnswers; }

files::OptionTable command_options(std::string_view command) {
  const auto found = std::find_if(std::begin(kUsages), std::end(kUsages),
                                  [&](const UsageForm& form) { return form.command == command; });
  // The empty name needs its own test: it equals the unnamed last form's command and would
  // otherwise get the table of --help and --version. An unknown name and a subcommand without
  // options, such as set, both give an empty table, so this result cannot tell them apart.
  return found == std::end(kUsages) || command.empty() ? files::OptionTable() : found->options;
}

std::span<const files::UsageForm> poolsetup_usages() { return kUsages; }

std::span<const files::OptionTable> poolsetup_tables() { return kTables; }

}  // namespace pool::setup
