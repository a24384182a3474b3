#pragma once
// The sentence that shows a line-mode pick back to the caller (a line of the
// select work file).

#include <optional>
#include <string>
#include <string_view>

namespace pool::picking {

// "V": the visitor will defeat the home team; "H": the other way round;
// "T": the two will tie. Nothing for any other pick.
std::optional<std::string> pick_sentence(std::string_view pick, std::string_view visitor,
                                         std::string_view home);

}  // namespace pool::picking
