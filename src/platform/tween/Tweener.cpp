#include "platform/tween/Tweener.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/time/Clock.h"

namespace zd {

namespace {

// Frame times add up in binary fractions and delays come as floats (0.1f is a little over 0.1):
// a motion due within a microsecond of a frame's time is due in that frame.
constexpr double kEpsilon = 1e-6;

Vec3 withAxes(Vec3 v, const TweenArgs& a) {
  if (a.x) v.x = *a.x;
  if (a.y) v.y = *a.y;
  if (a.z) v.z = *a.z;
  return v;
}

const char* opName(TweenOp op) {
  switch (op) {
    case TweenOp::moveFrom: return "moveFrom";
    case TweenOp::scaleFrom: return "scaleFrom";
    case TweenOp::moveTo: return "moveTo";
    case TweenOp::scaleTo: return "scaleTo";
  }
  return "?";
}

// A float as the decimal it was written as (0.05f, not 0.05000000074505806), for the trace: the
// fewest significant digits that read back as the same float. (Not float to_chars, which the
// browser build's libc++ lacks.)
double shortest(float v) {
  char buf[32];
  for (int digits = 1; digits < 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) return std::strtod(buf, nullptr);
  }
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return std::strtod(buf, nullptr);
}

bool alive(const TweenMotion& m) { return !m.life.expired() && !m.target->isDestroyed(); }

// The local position a world point has under the object's current parent.
Vec3 localOf(Transform& t, Vec3 world) {
  Vec3 keep = t.localPosition();
  t.setPosition(world);
  Vec3 local = t.localPosition();
  t.setLocalPosition(keep);
  return local;
}

}  // namespace

double Tweener::now(const TweenMotion& m) const { return m.args.unscaled ? Time::clock().unscaledTime() : Time::clock().time(); }

void Tweener::request(GameObject& target, TweenOp op, const TweenArgs& args) {
  TweenMotion m;
  m.life = target.weak_from_this();
  m.target = &target;
  m.op = op;
  m.args = args;
  m.startsAt = now(m) + std::max(0.0f, args.delay);
  m.endsAt = m.startsAt + std::max(0.0f, args.time);
  Transform& t = target.transform();
  switch (op) {
    case TweenOp::moveFrom:
      // The object jumps to the given place now and waits there; it returns to where it is now.
      m.to = t.localPosition();
      if (args.local)
        t.setLocalPosition(withAxes(t.localPosition(), args));
      else
        t.setPosition(withAxes(t.position(), args));
      m.from = t.localPosition();
      break;
    case TweenOp::scaleFrom:
      m.to = t.localScale();
      t.setLocalScale(withAxes(t.localScale(), args));
      m.from = t.localScale();
      break;
    case TweenOp::moveTo:
    case TweenOp::scaleTo: break;  // they start from wherever the object is when the delay ends
  }
  if (services_.tracing()) traceRequest(m);
  motions_.push_back(m);
}

void Tweener::begin(TweenMotion& m) {
  m.begun = true;
  Transform& t = m.target->transform();
  if (m.op == TweenOp::moveTo) {
    m.from = t.localPosition();
    m.to = m.args.local ? withAxes(m.from, m.args) : localOf(t, withAxes(t.position(), m.args));
  } else if (m.op == TweenOp::scaleTo) {
    m.from = t.localScale();
    m.to = withAxes(m.from, m.args);
  }
  for (auto& other : motions_)
    if (&other != &m && other.begun && !other.finished && other.target == m.target && other.isMove() == m.isMove())
      other.finished = true;
}

void Tweener::write(TweenMotion& m, double q, bool last) {
  Transform& t = m.target->transform();
  Vec3 v = m.isMove() ? t.localPosition() : t.localScale();
  auto axis = [&](int i, bool given) {
    if (!given && !m.writesAllAxes()) return;
    // The last step lands on the end value itself, not on a sum that rounds near it.
    v[i] = last ? m.to[i] : static_cast<float>(m.from[i] + (double(m.to[i]) - m.from[i]) * q);
  };
  axis(0, m.args.x.has_value());
  axis(1, m.args.y.has_value());
  axis(2, m.args.z.has_value());
  if (m.isMove())
    t.setLocalPosition(v);
  else
    t.setLocalScale(v);
}

void Tweener::step() {
  for (size_t i = 0; i < motions_.size(); ++i) {
    TweenMotion& m = motions_[i];
    if (m.finished) continue;
    const double now = this->now(m);
    if (!alive(m)) {
      m.finished = true;
      continue;
    }
    if (now + kEpsilon < m.startsAt) continue;
    if (!m.begun) begin(m);
    if (now + kEpsilon >= m.endsAt) {
      write(m, 1.0, true);
      m.finished = true;
      if (services_.tracing()) traceEnd(m);
      continue;
    }
    double p = (now - m.startsAt) / (m.endsAt - m.startsAt);
    write(m, Ease::apply(m.args.ease, p), false);
  }
  std::erase_if(motions_, [](const TweenMotion& m) { return m.finished; });
}

void Tweener::traceRequest(const TweenMotion& m) {
  nlohmann::ordered_json f{{"object", m.target->path()}, {"op", opName(m.op)}};
  if (m.args.x) f["x"] = shortest(*m.args.x);
  if (m.args.y) f["y"] = shortest(*m.args.y);
  if (m.args.z) f["z"] = shortest(*m.args.z);
  f["time"] = shortest(m.args.time);
  f["delay"] = shortest(m.args.delay);
  f["ease"] = Ease::name(m.args.ease);
  f["local"] = m.args.local;
  if (m.args.unscaled) f["unscaled"] = true;  // only then, so older traces read the same
  services_.emit("tween", std::move(f));
}

void Tweener::traceEnd(const TweenMotion& m) {
  Vec3 v = m.isMove() ? m.target->transform().localPosition() : m.target->transform().localScale();
  services_.emit("tween_end", {{"object", m.target->path()},
                               {"op", opName(m.op)},
                               {m.isMove() ? "localPosition" : "localScale", {shortest(v.x), shortest(v.y), shortest(v.z)}}});
}

ZD_ENGINE_MODULE(tween, [](Services& s) -> std::unique_ptr<Services::Module> {
  auto m = std::make_unique<Tweener>(s);
  s.addWork(Services::Phase::Animate, [t = m.get()] { t->step(); });
  return m;
});

}  // namespace zd
