#pragma once
// What the staged file system tells about each file operation it takes, for
// the test builds of the programs that kill themselves at a chosen
// operation (files/testing/killing_observer.cc). The installed programs
// register no observer: each operation then costs one test of a null
// pointer, and nothing is counted or read from the environment.

#include <string>

namespace pool::files {

// Where the operation stands: straight on the disk (outside a group),
// on a group's copies in memory, or in the commit that puts a group on the
// disk.
enum class OperationPhase { disk, staged, commit };

const char* phase_name(OperationPhase phase);

class OperationObserver {
 public:
  virtual ~OperationObserver() = default;
  // Called as the operation call ("open", "write", "rename", ...) on name
  // begins.
  virtual void operation(const char* call, const std::string& name, OperationPhase phase) = 0;
};

// Makes observer (nullptr: none) the one every StagedFileSystem tells; set
// once, before the program's first file operation.
void set_operation_observer(OperationObserver* observer);
OperationObserver* operation_observer();

}  // namespace pool::files
