#pragma once

#include <string_view>

namespace pool::door {

// The door's name and version as it logs and greets under; the error log
// keeps its first 20 characters.
inline constexpr std::string_view kProgramTitle = "Vexlowpickmaster 3.0 ";

}  // namespace pool::door
