#pragma once
// The one way the file layer and the readers of the door's files say that
// something failed: a Status is ok, or an error with the system's error
// number (0 when the fault is in the bytes, not the system) and a message
// (what is wrong, in the words the caller shows, or the name of the file a
// step failed on). A Result<T> is a value or the Status of why there is
// none. Both must be looked at: dropping one is a compile error.
//
// What a failure means to the program (reported and carried on, or fatal
// through DoorFiles::fatal and the DoorExit it throws) stays the caller's to
// say.

#include <optional>
#include <string>
#include <utility>

namespace pool::files {

class [[nodiscard]] Status {
 public:
  // Ok.
  Status() = default;
  // The failure of a system call: its errno, and optionally what it was on;
  // ok for 0 (a call that gives 0 or the errno).
  static Status from_errno(int error_number, std::string message = {}) {
    return error_number == 0 ? Status() : Status(error_number, std::move(message));
  }
  // A fault that no errno names: a damaged or malformed file.
  static Status error(std::string message) { return Status(0, std::move(message)); }

  bool ok() const { return !failed_; }
  // The errno of a failed system call; 0 when ok or for a fault of the bytes.
  int error_number() const { return error_number_; }
  // Empty when ok.
  const std::string& message() const { return message_; }

  // For a caller that has nothing to do on a failure (a clean-up whose
  // failure leaves only a stale file behind): says so where it is called.
  void ignore() const {}

 private:
  Status(int error_number, std::string message)
      : failed_(true), error_number_(error_number), message_(std::move(message)) {}

  bool failed_ = false;
  int error_number_ = 0;
  std::string message_;
};

template <class T>
class [[nodiscard]] Result {
 public:
  // The value.
  Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  // A failure; an ok status here is a mistake of the caller and reads as
  // a failure without a message.
  Result(Status status)  // NOLINT(google-explicit-constructor)
      : status_(status.ok() ? Status::error({}) : std::move(status)) {}

  bool ok() const { return value_.has_value(); }
  // Ok when there is a value.
  const Status& status() const { return status_; }
  int error_number() const { return status_.error_number(); }
  const std::string& message() const { return status_.message(); }

  // Only when ok().
  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T& operator*() & { return *value_; }
  const T& operator*() const& { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // The value, or fallback when there is none.
  T value_or(T fallback) const { return value_ ? *value_ : std::move(fallback); }

 private:
  std::optional<T> value_;
  Status status_;
};

}  // namespace pool::files
