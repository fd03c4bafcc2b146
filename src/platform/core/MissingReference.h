#pragma once
#include <stdexcept>
#include <string>

namespace zd {

// Thrown by Ref when it is used while empty or after its target was destroyed. Only the
// engine catches it, at the boundary of the hook, handler, event or routine step that ran.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace zd
