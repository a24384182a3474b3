#pragma once
// What a lookup by name shows the caller. visit_state/ draws nothing: a
// lookup that may enrol is given the screens to show (door/ makes the
// visit's, kept in PoolState::prompts from the visit's start). Without
// prompts a lookup is silent.

#include <string_view>

namespace pool::visit_state {

class EnrolmentPrompts {
 public:
  virtual ~EnrolmentPrompts() = default;
  // A name that had to be in pool.vpm (the sysop's change of user) is not.
  virtual void name_missing(std::string_view lookup_name) = 0;
  // A new record for lookup_name and its roster line are written (the
  // beep, the new-player letter, "Adding Team").
  virtual void enrolled(std::string_view lookup_name) = 0;
  // Then the pause after them.
  virtual void after_enrolment() = 0;
};

}  // namespace pool::visit_state
