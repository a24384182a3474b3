#pragma once
// What a lookup by name shows the caller. visit_state/ draws nothing: the visit
// (door/) hands find_or_enrol_player its screens through Visit::prompts.
// Without prompts a lookup is silent.

namespace pool {
struct Visit;
}

namespace pool::players {

class EnrolmentPrompts {
 public:
  virtual ~EnrolmentPrompts() = default;
  // report_missing mode: session.lookup_name is not in pool.vpm.
  virtual void name_missing(Visit& visit) = 0;
  // A new record is about to be made for session.lookup_name (the beep,
  // the new-player letter, "Adding Team"). No lock is held.
  virtual void before_enrolment(Visit& visit) = 0;
  // The record and the roster line are written (the pause after them).
  virtual void after_enrolment(Visit& visit) = 0;
};

}  // namespace pool::players
