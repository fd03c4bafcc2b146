#pragma once
#include <string>
#include <utility>
#include <vector>

namespace zd {

// The values of a pattern's named fields ("Total: {coins}" takes {"coins", "120"}), in any order.
using TextFields = std::vector<std::pair<std::string, std::string>>;

}  // namespace zd
