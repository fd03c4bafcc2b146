#pragma once
// World conventions of the engine: Y up, +Z forward, +X right, metres, degrees.
// Euler angles are applied Z first, then X, then Y, and read back in 0..360.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace zd {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};

Quat eulerToRotation(Vec3 degrees);
Vec3 rotationToEuler(Quat q);  // each angle in [0, 360)
Quat angleAxis(float degrees, Vec3 axis);
// Turns +Z onto dir with up as close to `up` as possible; identity for a zero direction.
Quat lookRotation(Vec3 dir, Vec3 up = kUp);

float lerp(float a, float b, float t);  // t clamped to 0..1
Vec3 lerp(Vec3 a, Vec3 b, float t);     // t clamped to 0..1
Vec3 moveTowards(Vec3 from, Vec3 to, float maxDelta);
Quat slerp(Quat a, Quat b, float t);         // t clamped to 0..1
Quat nlerp(Quat a, Quat b, float t);         // t clamped to 0..1
float deltaAngle(float from, float to);      // shortest signed difference, -180..180
float lerpAngle(float a, float b, float t);  // shortest way, t clamped
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace zd
