#pragma once

namespace zd {

// Broadphase groups and masks. Pairs that can never matter are never formed: static
// geometry only meets moving bodies, triggers only meet what can enter them.
namespace CollisionGroups {
inline constexpr int Dynamic = 1, Static = 2, Kinematic = 4, Trigger = 16;
inline constexpr int DynamicMask = -1;
inline constexpr int StaticMask = Dynamic;
inline constexpr int KinematicMask = Dynamic | Trigger;
inline constexpr int TriggerMask = Dynamic | Kinematic;
}  // namespace CollisionGroups

}  // namespace zd
