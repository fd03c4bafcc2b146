#include "platform/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace zd {

namespace {

// Zero alpha leaves the instance colour as it is; the paints below have alpha 1 and replace it
// fully.
constexpr Vec4 kOwnColor{0, 0, 0, 0};
constexpr Vec4 kTyre{0.11f, 0.11f, 0.12f, 1};
constexpr Vec4 kGlass{0.16f, 0.22f, 0.30f, 1};
constexpr Vec4 kHeadlamp{1.0f, 0.96f, 0.78f, 1};
constexpr Vec4 kTailLamp{0.80f, 0.08f, 0.06f, 1};
constexpr Vec4 kEye{0.06f, 0.06f, 0.08f, 1};
constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Adds a flat convex polygon, wound to face away from `inside`, a point inside the convex
// piece it bounds. Repeated points (the poles of a revolution) collapse.
void addPolygon(MeshData& mesh, const std::vector<Vec3>& points, Vec3 inside, Vec4 paint) {
  // At a sphere's pole two corners of a quad coincide, so it is left with three points and becomes
  // a triangle. The closing pair is compared as well, since the outline is a loop.
  std::vector<Vec3> p;
  for (Vec3 q : points)
    if (p.empty() || glm::distance(q, p.back()) > 1e-6f) p.push_back(q);
  while (p.size() > 1 && glm::distance(p.front(), p.back()) <= 1e-6f) p.pop_back();
  if (p.size() < 3) return;

  Vec3 normal{0};  // Newell's method: twice the vector area
  Vec3 centre{0};
  for (size_t i = 0; i < p.size(); ++i) {
    normal += glm::cross(p[i], p[(i + 1) % p.size()]);
    centre += p[i];
  }
  float length = glm::length(normal);
  // Points along one line span no area and have no normal, so the face is dropped before the
  // division.
  if (length < 1e-9f) return;
  normal /= length;
  centre /= static_cast<float>(p.size());
  // An outward normal points the same way as the step from the inside point to the face. Points
  // and normal are flipped together, so the winding always matches the lighting.
  if (glm::dot(normal, centre - inside) < 0) {
    std::reverse(p.begin(), p.end());
    normal = -normal;
  }

  // Taken before the new vertices are added, so the indices are relative to this face. The fan
  // from the first point needs a convex outline: eight points give six triangles.
  auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (Vec3 q : p) mesh.vertices.push_back({q, normal, paint});
  for (std::uint32_t i = 1; i + 1 < p.size(); ++i) mesh.indices.insert(mesh.indices.end(), {base, base + i, base + i + 1});
}

// Extrudes a convex 2D profile from w0 to w1; `place` puts a profile point at a depth.
void addPrism(MeshData& mesh, const std::vector<Vec2>& profile, float w0, float w1, const std::function<Vec3(Vec2, float)>& place,
              const std::function<Vec4(size_t)>& sidePaint, Vec4 capPaint) {
  Vec2 mid{0};
  for (Vec2 q : profile) mid += q;
  mid /= static_cast<float>(profile.size());
  Vec3 inside = place(mid, (w0 + w1) / 2);
  std::vector<Vec3> cap0, cap1;
  for (size_t i = 0; i < profile.size(); ++i) {
    Vec2 a = profile[i], b = profile[(i + 1) % profile.size()];
    addPolygon(mesh, {place(a, w0), place(b, w0), place(b, w1), place(a, w1)}, inside, sidePaint(i));
    cap0.push_back(place(a, w0));
    cap1.push_back(place(a, w1));
  }
  addPolygon(mesh, cap0, inside, capPaint);
  addPolygon(mesh, cap1, inside, capPaint);
}

void addBox(MeshData& mesh, Vec3 lo, Vec3 hi, Vec4 paint) {
  std::vector<Vec2> square{{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  addPrism(
      mesh, square, lo.z, hi.z, [](Vec2 p, float w) { return Vec3(p.x, p.y, w); }, [&](size_t) { return paint; }, paint);
}

// Turns a profile of (radius, y) points, from the bottom of the axis to its top, about Y.
void addRevolution(MeshData& mesh, const std::vector<Vec2>& profile, int segments, const std::function<Vec4(size_t)>& edgePaint) {
  float y0 = profile.front().y, y1 = profile.back().y;
  Vec3 inside{0, (y0 + y1) / 2, 0};
  auto ring = [](Vec2 p, float angle) { return Vec3(p.x * std::sin(angle), p.y, p.x * std::cos(angle)); };
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int j = 0; j < segments; ++j) {
      float a0 = kTau * static_cast<float>(j) / static_cast<float>(segments);
      float a1 = kTau * static_cast<float>(j + 1) / static_cast<float>(segments);
      addPolygon(mesh, {ring(profile[i], a0), ring(profile[i], a1), ring(profile[i + 1], a1), ring(profile[i + 1], a0)}, inside,
                 edgePaint(i));
    }
  }
}

auto plain() {
  return [](size_t) { return kOwnColor; };
}

// A rectangle of half sizes hx, hz with its corners cut by c.
std::vector<Vec2> octagon(float hx, float hz, float c) {
  return {{-hx + c, -hz}, {hx - c, -hz}, {hx, -hz + c}, {hx, hz - c}, {hx - c, hz}, {-hx + c, hz}, {-hx, hz - c}, {-hx, -hz + c}};
}

// Vertical prism: profile in XZ, extruded along Y from -0.5 to 0.5.
void addUprightPrism(MeshData& mesh, const std::vector<Vec2>& profile) {
  addPrism(
      mesh, profile, -0.5f, 0.5f, [](Vec2 p, float w) { return Vec3(p.x, w, p.y); }, plain(), kOwnColor);
}

MeshData box() {
  MeshData m;
  addBox(m, Vec3(-0.5f), Vec3(0.5f), kOwnColor);
  return m;
}

MeshData sphere() {
  constexpr int rings = 8;
  std::vector<Vec2> profile;
  for (int k = 0; k <= rings; ++k) {
    // Runs from the bottom pole to the top: k = 0 gives (0, -0.5), k = 4 the equator (0.5, 0).
    float t = std::numbers::pi_v<float> * static_cast<float>(k) / rings;
    profile.emplace_back(0.5f * std::sin(t), -0.5f * std::cos(t));
  }
  MeshData m;
  addRevolution(m, profile, 12, plain());
  return m;
}

MeshData capsule() {
  constexpr int capRings = 4;
  std::vector<Vec2> profile;
  for (int k = 0; k <= capRings; ++k) {
    float t = std::numbers::pi_v<float> / 2 * static_cast<float>(k) / capRings;
    profile.emplace_back(0.5f * std::sin(t), -0.5f - 0.5f * std::cos(t));
  }
  // The straight side needs no points of its own: it is the edge from the lower cap's last point
  // (0.5, -0.5) to this cap's first (0.5, 0.5). The whole is 2 high.
  for (int k = 0; k <= capRings; ++k) {
    float t = std::numbers::pi_v<float> / 2 * static_cast<float>(k) / capRings;
    profile.emplace_back(0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t));
  }
  MeshData m;
  addRevolution(m, profile, 16, plain());
  return m;
}

MeshData cylinder() {
  MeshData m;
  addRevolution(m, {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, 12, plain());
  return m;
}

MeshData plane() {
  MeshData m;
  // In the order listed the points face down; the inside point below the plane makes addPolygon()
  // reverse them to face +Y.
  addPolygon(m, {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, Vec3(0, -1, 0), kOwnColor);
  return m;
}

MeshData wheel() {
  // Profile along the axle (y here), hub disc then bevelled tyre; turned onto X afterwards.
  std::vector<Vec2> profile{{0, -0.2f},    {0.3f, -0.2f}, {0.44f, -0.2f}, {0.5f, -0.14f},
                            {0.5f, 0.14f}, {0.44f, 0.2f}, {0.3f, 0.2f},   {0, 0.2f}};
  MeshData m;
  addRevolution(m, profile, 12, [&](size_t edge) { return edge == 0 || edge == profile.size() - 2 ? kOwnColor : kTyre; });
  for (MeshVertex& v : m.vertices) {  // rotate -90 degrees about Z: +Y goes to +X
    v.position = Vec3(v.position.y, -v.position.x, v.position.z);
    v.normal = Vec3(v.normal.y, -v.normal.x, v.normal.z);
  }
  return m;
}

MeshData carBody() {
  MeshData m;
  // Side profiles as (z, y), extruded across the car along X.
  auto across = [](Vec2 p, float w) { return Vec3(w, p.y, p.x); };
  std::vector<Vec2> body{{-0.47f, -0.5f}, {0.47f, -0.5f},  {0.485f, -0.42f},  {0.485f, -0.12f},
                         {0.42f, 0.05f},  {-0.44f, 0.05f}, {-0.485f, -0.05f}, {-0.485f, -0.42f}};
  addPrism(m, body, -0.5f, 0.5f, across, plain(), kOwnColor);
  // Cabin: bottom, windscreen, roof, rear window; the sides are glass.
  std::vector<Vec2> cabin{{-0.38f, 0.0f}, {0.2f, 0.0f}, {0.0f, 0.5f}, {-0.3f, 0.5f}};
  addPrism(
      m, cabin, -0.42f, 0.42f, across, [](size_t edge) { return edge == 1 || edge == 3 ? kGlass : kOwnColor; }, kGlass);
  for (float side : {-1.0f, 1.0f}) {
    float x0 = side * 0.28f, x1 = side * 0.44f;
    addBox(m, Vec3(std::min(x0, x1), -0.2f, 0.47f), Vec3(std::max(x0, x1), -0.1f, 0.5f), kHeadlamp);
    addBox(m, Vec3(std::min(x0, x1), -0.16f, -0.5f), Vec3(std::max(x0, x1), -0.06f, -0.47f), kTailLamp);
  }
  return m;
}

MeshData characterHead() {
  MeshData m;
  addUprightPrism(m, octagon(0.5f, 0.46f, 0.1f));
  // The face is at z = 0.46, so the eyes stand 0.04 proud of it.
  addBox(m, Vec3(0.12f, 0.0f, 0.44f), Vec3(0.26f, 0.16f, 0.5f), kEye);
  addBox(m, Vec3(-0.26f, 0.0f, 0.44f), Vec3(-0.12f, 0.16f, 0.5f), kEye);
  return m;
}

MeshData characterTorso() {
  MeshData m;
  addUprightPrism(m, octagon(0.5f, 0.5f, 0.15f));
  return m;
}

MeshData characterLimb() {
  MeshData m;
  // The cut edge is 0.2929 times the root of 2, or 0.414, the same as the 1 - 2 * 0.2929 left of
  // each side.
  addUprightPrism(m, octagon(0.5f, 0.5f, 0.2929f));  // a regular octagon
  return m;
}

}  // namespace

MeshData MeshFactory::build(MeshKind kind) {
  switch (kind) {
    case MeshKind::Box: return box();
    case MeshKind::Sphere: return sphere();
    case MeshKind::Capsule: return capsule();
    case MeshKind::Cylinder: return cylinder();
    case MeshKind::Plane: return plane();
    case MeshKind::Wheel: return wheel();
    case MeshKind::CarBody: return carBody();
    case MeshKind::CharacterHead: return characterHead();
    case MeshKind::CharacterTorso: return characterTorso();
    case MeshKind::CharacterLimb: return characterLimb();
    // Count is no shape, so it yields an empty mesh, as does a value outside the enum.
    case MeshKind::Count: break;
  }
  return {};
}

}  // namespace zd
