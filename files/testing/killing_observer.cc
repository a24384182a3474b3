// Linked only into the kill tests' builds of the programs (pooldoor_killable,
// poolsetup_killable), never into the installed ones: registers, before
// main, an observer of the staged file system that numbers every file
// operation from 1 and
//   POOLDOOR_KILL_AT_OPERATION=n   kills the process (SIGKILL) as the n-th
//                                  begins;
//   POOLDOOR_OPERATION_TRACE=FILE  appends a line "n CALL NAME PHASE" for
//                                  each (PHASE: disk, staged or commit).
// Without either the observer is not registered.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "files/operation_observer.h"
#include "files/unique_fd.h"

namespace pool::files {
namespace {

class KillingObserver final : public OperationObserver {
 public:
  KillingObserver() {
    if (const char* at = std::getenv("POOLDOOR_KILL_AT_OPERATION")) kill_at_ = std::atol(at);
    if (const char* trace = std::getenv("POOLDOOR_OPERATION_TRACE")) trace_ = trace;
    if (kill_at_ > 0 || !trace_.empty()) set_operation_observer(this);
  }
  KillingObserver(const KillingObserver&) = delete;
  KillingObserver& operator=(const KillingObserver&) = delete;
  // A file operation in another object's destructor after this one's goes
  // unobserved.
  ~KillingObserver() override {
    if (operation_observer() == this) set_operation_observer(nullptr);
  }

  void operation(const char* call, const std::string& name, OperationPhase phase) override {
    ++operations_;
    if (!trace_.empty()) {
      const std::string line =
          std::to_string(operations_) + " " + call + " " + name + " " + phase_name(phase) + "\n";
      const int fd = ::open(trace_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
      if (fd >= 0) {
        files::write_all(fd, line);
        ::close(fd);
      }
    }
    if (operations_ == kill_at_) ::raise(SIGKILL);
  }

 private:
  long kill_at_ = 0;
  std::string trace_;
  long operations_ = 0;
};

KillingObserver observer;

}  // namespace
}  // namespace pool::files
