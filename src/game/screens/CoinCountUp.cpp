#include "game/screens/CoinCountUp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/time/Clock.h"

namespace game {

using namespace zd;

namespace {
long long trailingNumber(const std::string& s) {
  size_t start = s.size();
  while (start > 0 && std::isdigit(static_cast<unsigned char>(s[start - 1]))) --start;
  // No trailing digits, or more than 15, count as 0; the cap keeps the value inside long long and
  // exact as a double.
  if (start == s.size() || s.size() - start > 15) return 0;
  long long n = std::atoll(s.c_str() + start);
  return start > 0 && s[start - 1] == '-' ? -n : n;
}
}  // namespace

void CoinCountUp::update() {
  elapsed_ += Time::deltaTime();
  // The figure a keyed label was given, wherever its language puts it; else its text's last number.
  const std::string& coins = source->field("coins");
  const long long target = trailingNumber(coins.empty() ? source->text : coins);
  const float p = seconds > 0 ? std::clamp((elapsed_ - delay) / seconds, 0.0f, 1.0f) : 1.0f;
  const float eased = 1 - (1 - p) * (1 - p);  // fast at first, settling on the figure
  figure->text = prefix + std::to_string(static_cast<long long>(std::llround(double(target) * eased)));
}

void CoinCountUp::reflect(ClassBuilder<CoinCountUp>& c) {
  c.field("source", &CoinCountUp::source)
      .field("figure", &CoinCountUp::figure)
      .field("prefix", &CoinCountUp::prefix)
      .field("delay", &CoinCountUp::delay)
      .field("seconds", &CoinCountUp::seconds);
}

ZD_REGISTER_COMPONENT(CoinCountUp);

}  // namespace game
