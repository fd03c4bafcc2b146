#include "platform/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace zd {

std::optional<long long> NumberText::whole(std::string_view text, long long min, long long max) {
  long long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return std::nullopt;
  return v;
}

std::optional<double> NumberText::real(std::string_view text, double min, double max) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < min || v > max)
    return std::nullopt;
  return v;
}

std::optional<float> NumberText::real32(std::string_view text) {
  constexpr double limit = std::numeric_limits<float>::max();
  if (auto v = real(text, -limit, limit)) return static_cast<float>(*v);
  return std::nullopt;
}

}  // namespace zd
