#include "platform/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace zd {

namespace {

constexpr double kPi = std::numbers::pi;

// Four parabolic arcs of decreasing height, the last one landing on 1.
double bounceOut(double p) {
  // k is d squared, so the first arc reaches 1 at p = 1/d. The later arcs are shifted to dip to
  // 0.75, 0.9375 and 0.984375; at p = 1 the last adds 0.015625 and gives 1.
  constexpr double k = 7.5625, d = 2.75;
  if (p < 1 / d) return k * p * p;
  if (p < 2 / d) {
    p -= 1.5 / d;
    return k * p * p + 0.75;
  }
  if (p < 2.5 / d) {
    p -= 2.25 / d;
    return k * p * p + 0.9375;
  }
  p -= 2.625 / d;
  return k * p * p + 0.984375;
}

constexpr std::array<std::pair<EaseType, std::string_view>, 7> kNames{{
    {EaseType::linear, "linear"},
    {EaseType::easeInOutSine, "easeInOutSine"},
    {EaseType::spring, "spring"},
    {EaseType::easeInOutBounce, "easeInOutBounce"},
    {EaseType::easeInBounce, "easeInBounce"},
    {EaseType::easeOutBounce, "easeOutBounce"},
    {EaseType::easeInCirc, "easeInCirc"},
}};

}  // namespace

double Ease::apply(EaseType type, double p) {
  p = std::clamp(p, 0.0, 1.0);
  switch (type) {
    case EaseType::linear: return p;
    case EaseType::easeInOutSine: return -(std::cos(kPi * p) - 1) / 2;
    case EaseType::spring:
      // Overshoots the end, swings back and settles on it.
      return (std::sin(p * kPi * (0.2 + 2.5 * p * p * p)) * std::pow(1 - p, 2.2) + p) * (1 + 1.2 * (1 - p));
    case EaseType::easeInOutBounce: return p < 0.5 ? (1 - bounceOut(1 - 2 * p)) / 2 : bounceOut(2 * p - 1) / 2 + 0.5;
    case EaseType::easeInBounce: return 1 - bounceOut(1 - p);
    case EaseType::easeOutBounce: return bounceOut(p);
    case EaseType::easeInCirc: return 1 - std::sqrt(1 - p * p);
  }
  return p;
}

std::string_view Ease::name(EaseType type) {
  for (auto& [t, n] : kNames)
    if (t == type) return n;
  return "linear";
}

}  // namespace zd
