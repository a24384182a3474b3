#include "picking/work_file_names.h"

namespace pool::picking {

std::string picks_work_file(int node) { return "picks" + std::to_string(node) + ".vpm"; }
std::string select_work_file(int node) { return "select" + std::to_string(node) + ".vpm"; }
std::string next_work_file(int node) { return "next" + std::to_string(node) + ".vpm"; }

}  // namespace pool::picking
