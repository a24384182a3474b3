#pragma once
// What the caller sees around a lookup by name: "not found!" for a name that
// had to be there, the beep, the new-player letter and its pauses, the
// "Adding Team" line of team loading. run_door_visit gives every visit these screens.

#include "visit_state/enrolment_prompts.h"
#include "visit_state/visit.h"

namespace pool::door {

class EnrolmentScreens final : public visit_state::EnrolmentPrompts {
 public:
  explicit EnrolmentScreens(visit_state::Visit& visit) : visit_(visit) {}
  void name_missing(std::string_view lookup_name) override;
  void enrolled(std::string_view lookup_name) override;
  void after_enrolment() override;

 private:
  visit_state::Visit& visit_;
};

// The letter a new player is greeted with, up to its last empty line.
void show_new_player_letter(visit_state::Visit& visit);

}  // namespace pool::door
