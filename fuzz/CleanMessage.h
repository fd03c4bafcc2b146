#pragma once
#include <cstdlib>
#include <string_view>

#include "platform/core/DiagnosticText.h"

// A diagnostic stays one short line whatever the input held: no control characters, no bytes that
// are not UTF-8 (escaping it again changes nothing), and no echo of a long input.
inline void requireCleanMessage(std::string_view message) {
  constexpr size_t kLongest = 2048;
  if (message.size() > kLongest || zd::DiagnosticText::shown(message, kLongest * 4) != message) std::abort();
}
