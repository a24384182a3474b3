#include "files/operation_observer.h"

namespace pool::files {

namespace {

// Constant-initialised, so an observer registered by another object's
// static initialiser is never overwritten.
constinit OperationObserver* registered = nullptr;

}  // namespace

const char* phase_name(OperationPhase phase) {
  switch (phase) {
    case OperationPhase::disk:
      return "disk";
    case OperationPhase::staged:
      return "staged";
    case OperationPhase::commit:
      return "commit";
  }
  return "disk";
}

void set_operation_observer(OperationObserver* observer) { registered = observer; }

OperationObserver* operation_observer() { return registered; }

}  // namespace pool::files
