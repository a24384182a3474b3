#pragma once
// Raw mode for the terminal on standard input: no echo, no line editing, no
// signal keys, no flow control, no output processing, one byte at a time.
// The old settings come back on leave_raw_mode(), at exit, and when a fatal
// signal arrives (the signal then goes on to the action it had before).
// One terminal at a time: the settings live where a signal handler can
// reach them.

namespace pool::services {

// Saves the settings of the terminal on fd and switches it to raw mode.
// Returns false (and changes nothing) when fd is not a terminal, its
// settings cannot be read or set, or a terminal is already in raw mode.
// While raw, each of SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGSEGV, SIGBUS,
// SIGFPE, SIGILL and SIGABRT whose action is the default gets a handler
// that restores the terminal and re-raises. The faults (SIGSEGV, SIGBUS,
// SIGFPE, SIGILL, SIGABRT) get it over a handler of someone else's too (a
// sanitizer's), which is called after the restore. Ignored signals, and
// the others with a handler of their own (install_hangup_signals), are
// left alone.
bool enter_raw_mode(int fd);

// Puts the saved settings back and removes the handlers enter_raw_mode
// added. Does nothing when no terminal is in raw mode.
void leave_raw_mode();

}  // namespace pool::services
