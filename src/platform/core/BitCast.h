#pragma once
#include <cstring>
#include <type_traits>

namespace zd {

// std::bit_cast, which the browser build's standard library does not have.
template <class To, class From>
To bitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace zd
