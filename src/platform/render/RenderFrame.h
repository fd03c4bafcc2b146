#pragma once
// What one frame draws, as plain data: the scene fills it, the renderer draws it.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"

namespace zd {

// Built-in low-poly meshes, made at start-up. Sizes follow the usual engine primitives;
// every mesh is centred on the origin, and its front (where it has one) faces +Z.
enum class MeshKind : std::uint32_t {
  Box,             // 1 x 1 x 1
  Sphere,          // diameter 1
  Capsule,         // diameter 1, height 2 along Y
  Cylinder,        // diameter 1, height 2 along Y
  Plane,           // 10 x 10 in XZ, seen from +Y only; the ground: it casts no shadow
  Wheel,           // diameter 1 about an axle along X, 0.4 wide; dark tyre, hub in the instance colour
  CarBody,         // fits the 1 x 1 x 1 box, bonnet towards +Z; dark windows, lamps
  CharacterHead,   // fits the 1 x 1 x 1 box, eyes on the +Z side
  CharacterTorso,  // fits the 1 x 1 x 1 box, edges bevelled
  CharacterLimb,   // fits the 1 x 1 x 1 box, an octagonal prism along Y (scale it long)
  Count
};

// A built-in kind, or a mesh added with Renderer::addMesh.
struct MeshId {
  std::uint32_t value = 0;
  constexpr MeshId() = default;
  constexpr MeshId(MeshKind kind) : value(static_cast<std::uint32_t>(kind)) {}
  constexpr explicit MeshId(std::uint32_t id) : value(id) {}
  bool operator==(const MeshId&) const = default;
};

// An image added with Renderer::addTexture; the default one is plain white.
struct TextureId {
  std::uint32_t value = 0;
  bool operator==(const TextureId&) const = default;
};

// The camera looks along its own +Z; its +X is screen right and its +Y screen up.
struct RenderCamera {
  Vec3 position{0, 2, -10};
  Quat rotation{1, 0, 0, 0};
  float verticalFov = 60;  // degrees
  float nearPlane = 0.1f;
  float farPlane = 500;
};

struct RenderLighting {
  Vec3 sunDirection{-0.35f, -0.85f, 0.4f};  // the way the sunlight travels; need not be unit length
  Color sunColor{0.62f, 0.58f, 0.50f, 1};
  Color ambientColor{0.52f, 0.56f, 0.64f, 1};
  Color skyColor{0.36f, 0.64f, 0.93f, 1};  // at the zenith; the horizon takes the fog colour
  Color fogColor{0.78f, 0.86f, 0.94f, 1};
  float fogStart = 40;  // metres from the camera
  float fogEnd = 160;
  float discRadius = 0;   // degrees: a disc in the sky (the moon); 0 none
  Vec3 discDirection{0};  // the way to it from the camera; zero: where the light comes from
  Color discColor{0.86f, 0.88f, 0.95f, 1};
  bool shadows = true;
  float shadowDistance = 50;  // metres from the camera that the shadow map covers
};

// An instance whose mesh id is unknown to the renderer is skipped. Scales must not mirror
// (negative determinant): faces would turn inside out.
struct MeshInstance {
  MeshId mesh = MeshKind::Box;
  Mat4 model{1.0f};
  Color color{};  // alpha below 1 is drawn blended, after the opaque instances; above 1 in r, g or b it glows (unlit)
  bool castsShadow = true;
};

// UI coordinates are drawable pixels, origin top-left, y down.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct UiRect {
  PixelRect rect{};
  Color color{};
  float cornerRadius = 0;  // pixels
};

enum class FillMethod {
  Full,
  Horizontal,  // the left part, growing to the right
  Radial360,   // a pie from 12 o'clock, clockwise
};

struct UiImage {
  PixelRect rect{};
  Color color{};        // multiplies the texture
  TextureId texture{};  // default: plain white
  FillMethod fill = FillMethod::Full;
  float fillAmount = 1;    // 0..1
  float cornerRadius = 0;  // pixels
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct UiText {
  PixelRect rect{};
  std::string text{};    // UTF-8; '\n' starts a new line
  float pixelSize = 32;  // em size in pixels
  Color color{};
  TextAlign align = TextAlign::Left;
  TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
  // Light text gets a dark outline, so it reads over a bright sky, a dark night road or a
  // bright plate alike.
  bool outline = true;
  // Too long for its rect: drawn smaller down to leastPixelSize (0: a share of pixelSize), then
  // broken at spaces when it may wrap.
  bool wrap = false;
  float leastPixelSize = 0;
};

using UiItem = std::variant<UiRect, UiImage, UiText>;

// A picture of a few meshes drawn apart from the frame, for the UI to show as an image (a
// character's portrait). Requests with the same key are the same picture.
struct PortraitRequest {
  std::uint64_t key = 0;
  int width = 256, height = 256;
  RenderCamera camera{};
  RenderLighting lighting{};
  std::vector<MeshInstance> instances{};
};

struct RenderFrame {
  RenderCamera camera{};
  RenderLighting lighting{};
  std::vector<MeshInstance> instances{};
  std::vector<UiItem> ui{};  // drawn in list order, over the 3D view
};

}  // namespace zd
