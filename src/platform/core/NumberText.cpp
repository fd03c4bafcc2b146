/*
 * Turns text into numbers strictly: the whole text has to be one number within the caller's
 * bounds, or the answer is nullopt. Integers go straight through std::from_chars. Floating point
 * passes a small hand-written grammar first and only then reaches strtod, which by itself would
 * also take leading spaces, a '+', hex, "inf" and "nan".
 */
#include "platform/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace zd {

std::optional<long long> NumberText::whole(std::string_view text, long long min, long long max) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
  return v;
}

namespace {

// [-]digits[.digits][e[+|-]digits], at least one digit before the exponent: the decimal form that
// std::from_chars reads, which the browser build's library lacks for floating point.
bool isDecimal(std::string_view text) {
  size_t i = 0, digits = 0;
  auto run = [&] {
    size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && text[i] == '-') ++i;
  digits += run();
  if (i < text.size() && text[i] == '.') {
    ++i;
    digits += run();
  }
  // "-" and "." stop here, while "5." and ".5" have a digit and go on.
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (run() == 0) return false;
  }
  return i == text.size();
}

}  // namespace

std::optional<double> NumberText::real(std::string_view text, double min, double max) {
  if (!isDecimal(text)) return std::nullopt;
  // strtod needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  // strtod leaves errno alone on success, so an older ERANGE would make a good number look out of
  // range.
  errno = 0;
  const double v = std::strtod(copy.c_str(), nullptr);
  if (errno == ERANGE || !std::isfinite(v) || v < min || v > max) return std::nullopt;
  return v;
}

std::optional<float> NumberText::real32(std::string_view text) {
  constexpr double limit = std::numeric_limits<float>::max();
  if (auto v = real(text, -limit, limit)) return static_cast<float>(*v);
  return std::nullopt;
}

}  // namespace zd
