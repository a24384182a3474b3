#include "services/raw_terminal.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <iterator>

namespace pool::services {

namespace {

constexpr int kFatalSignals[] = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGSEGV,
                                 SIGBUS, SIGFPE,  SIGILL, SIGABRT};
constexpr std::size_t kSignalCount = std::size(kFatalSignals);

// Read by signal handlers and the exit hook: set up before raw_active.
termios saved_settings;
int raw_fd = -1;
volatile std::sig_atomic_t raw_active = 0;

struct sigaction previous_actions[kSignalCount];
bool handler_installed[kSignalCount] = {};

// Faults that end the program whatever handler they meet: a handler found
// for one of these (a sanitizer's, a crash reporter's) is kept and called
// after the terminal is restored. The others with a handler of their own
// (the door's hang-up signals) are left to it.
bool is_fault(int signal_number) {
  return signal_number == SIGSEGV || signal_number == SIGBUS || signal_number == SIGFPE ||
         signal_number == SIGILL || signal_number == SIGABRT;
}

// Async-signal-safe: tcsetattr is on the list.
void restore_settings() {
  if (raw_active) {
    raw_active = 0;
    ::tcsetattr(raw_fd, TCSANOW, &saved_settings);
  }
}

void on_fatal_signal(int signal_number, siginfo_t* info, void*) {
  restore_settings();
  // The action found before ours comes back (SA_RESETHAND alone would put
  // the default back). A fault the processor raised comes again when this
  // handler returns, with its own details for that handler; a signal that
  // was sent is raised again and delivered once this handler returns.
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (kFatalSignals[i] == signal_number)
      ::sigaction(signal_number, &previous_actions[i], nullptr);
  }
  const bool from_the_processor = is_fault(signal_number) && info != nullptr && info->si_code > 0;
  if (!from_the_processor) ::raise(signal_number);
}

void restore_at_exit() { restore_settings(); }

bool is_ours(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == on_fatal_signal;
}

void install_fatal_handlers() {
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    struct sigaction current;
    if (::sigaction(kFatalSignals[i], nullptr, &current) != 0) continue;
    const bool default_action =
        (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL;
    const bool ignored = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
    if (!default_action && (ignored || !is_fault(kFatalSignals[i]))) continue;
    struct sigaction action = {};
    action.sa_sigaction = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    if (::sigaction(kFatalSignals[i], &action, &previous_actions[i]) == 0) {
      handler_installed[i] = true;
    }
  }
}

void remove_fatal_handlers() {
  for (std::size_t i = 0; i < kSignalCount; ++i) {
    if (!handler_installed[i]) continue;
    handler_installed[i] = false;
    struct sigaction current;
    // Someone else's handler, installed since, stays.
    if (::sigaction(kFatalSignals[i], nullptr, &current) == 0 && is_ours(current)) {
      ::sigaction(kFatalSignals[i], &previous_actions[i], nullptr);
    }
  }
}

}  // namespace

bool enter_raw_mode(int fd) {
  if (raw_active) return false;
  termios settings;
  if (!::isatty(fd) || ::tcgetattr(fd, &settings) != 0) return false;
  termios raw = settings;
  ::cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  static const bool exit_hook = std::atexit(restore_at_exit) == 0;
  (void)exit_hook;

  saved_settings = settings;
  raw_fd = fd;
  install_fatal_handlers();
  // Active before the switch, so a signal in between still restores.
  raw_active = 1;
  if (::tcsetattr(fd, TCSANOW, &raw) != 0) {
    raw_active = 0;
    remove_fatal_handlers();
    return false;
  }
  return true;
}

void leave_raw_mode() {
  restore_settings();
  remove_fatal_handlers();
}

}  // namespace pool::services
