#pragma once
#include <stdexcept>
#include <string>

namespace zd {

// A scene or settings file that cannot be used: the message names the file and the place.
class ContentError : public std::runtime_error {
 public:
  explicit ContentError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace zd
