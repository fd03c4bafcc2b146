#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace zd {

// A progress value: each key holds either a 32-bit integer or a string.
using StoredValue = std::variant<int32_t, std::string>;

struct StoredEntry {
  std::string key;
  StoredValue value;
  bool operator==(const StoredEntry&) const = default;
};

}  // namespace zd
