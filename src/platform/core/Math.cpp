#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace zd {

namespace {
float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative such as -1e-6 rounds to exactly 360 once 360 is added, and this brings it to
  // 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Quat angleAxis(float degrees, Vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

Quat eulerToRotation(Vec3 d) { return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward); }

Vec3 rotationToEuler(Quat q) {
  // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  float m12 = m[2][1];  // row 1, column 2 = -sin(x)
  // Rounding can push the value just past 1, where asin gives NaN.
  float x = std::asin(std::clamp(-m12, -1.0f, 1.0f));
  float y, z;
  // Beyond about 89.2 degrees of x, cos(x) nears zero and so do the atan2 inputs; y and z then
  // turn about nearly the same axis.
  if (std::abs(m12) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {  // gimbal lock: put the whole turn on y
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrap360(glm::degrees(x)), wrap360(glm::degrees(y)), wrap360(glm::degrees(z))};
}

Quat lookRotation(Vec3 dir, Vec3 up) {
  float len = glm::length(dir);
  if (len < 1e-6f) return Quat(1, 0, 0, 0);
  Vec3 f = dir / len;
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) {  // looking straight along up: pick any right axis
    r = glm::cross(std::abs(f.z) < 0.9f ? kForward : kRight, f);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: where +X, +Y and +Z go
  return glm::normalize(glm::quat_cast(m));
}

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * clamp01(t); }

Vec3 moveTowards(Vec3 from, Vec3 to, float maxDelta) {
  Vec3 d = to - from;
  float dist = glm::length(d);
  // A target within reach is returned exactly, so repeated steps settle on it. The zero test also
  // keeps d / dist defined when maxDelta is negative.
  if (dist <= maxDelta || dist == 0.0f) return to;
  return from + d / dist * maxDelta;
}

Quat slerp(Quat a, Quat b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

Quat nlerp(Quat a, Quat b, float t) {
  t = clamp01(t);
  // b and -b are the same rotation; the sign that makes the dot product positive gives the shorter
  // way.
  if (glm::dot(a, b) < 0) b = -b;
  Quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
  return glm::normalize(q);
}

float deltaAngle(float from, float to) {
  // From 350 to 10 the difference is -340, which becomes 20, the short way round.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Unwraps the target: from 350 towards 10 it becomes 370, so the result may leave 0..360.
  target = current + deltaAngle(current, target);
  // Critically damped spring, the usual closed-form approximation.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  // Going from 0 to 10, an out of 10.5 makes both sides true and is pulled back to 10.
  if ((target - current > 0.0f) == (out > target)) {  // never overshoot
    out = target;
    velocity = deltaTime > 0 ? (out - target) / deltaTime : 0.0f;
  }
  return out;
}

}  // namespace zd
