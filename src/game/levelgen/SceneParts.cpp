/*
 * Builds scene JSON from small helpers that call one another: part builds on node and mesh, while
 * v3, v2 and rgba pass their values through num for rounding. Keys stay in insertion order, since
 * json here is ordered_json, and tidy relies on that.
 */
#include "game/levelgen/SceneParts.h"

#include <cmath>

namespace game::sceneparts {

using zd::Vec3;

// Rounds to three decimals, so 0.12345 becomes 0.123 and 2.0004 becomes the integer 2. The 1e9
// limit keeps the cast within int64_t range.
json num(double v) {
  double r = std::round(v * 1000) / 1000;
  if (r == std::floor(r) && std::abs(r) < 1e9) return static_cast<int64_t>(r);
  return r;
}
json v3(Vec3 v) { return {num(v.x), num(v.y), num(v.z)}; }
json v2(float x, float y) { return {num(x), num(y)}; }
json rgba(double r, double g, double b, double a) { return {num(r), num(g), num(b), num(a)}; }
json rgba(zd::Color c) { return rgba(c.r, c.g, c.b, c.a); }

// Copies the listed keys first, then the rest in their old order, and adds children last, tidied
// the same way.
json tidy(const json& o) {
  static const char* const first[] = {"name", "tag", "active", "position", "rotation", "scale"};
  json out;
  for (const char* k : first)
    if (o.contains(k)) out[k] = o[k];
  for (auto& [k, v] : o.items())
    if (!out.contains(k) && k != "children") out[k] = v;
  if (o.contains("children")) {
    json kids = json::array();
    for (auto& c : o["children"]) kids.push_back(tidy(c));
    out["children"] = std::move(kids);
  }
  return out;
}

json node(const std::string& name, Vec3 position, Vec3 rotation, Vec3 scale) {
  json o;
  o["name"] = name;
  if (position != Vec3(0)) o["position"] = v3(position);
  if (rotation != Vec3(0)) o["rotation"] = v3(rotation);
  if (scale != Vec3(1)) o["scale"] = v3(scale);
  return o;
}
json mesh(const char* shape, json color) { return {{"shape", shape}, {"color", std::move(color)}}; }
json part(const std::string& name, Vec3 position, Vec3 scale, const char* shape, json color) {
  json o = node(name, position, Vec3(0), scale);
  o["mesh"] = mesh(shape, std::move(color));
  return o;
}
json box(Vec3 size, Vec3 center) {
  json c{{"shape", "box"}, {"size", v3(size)}};
  if (center != Vec3(0)) c["center"] = v3(center);
  return c;
}
// A size of 20 by 5 m gives (2, 1, 0.5).
Vec3 planeScale(zd::Vec2 size) { return {size.x / 10, 1, size.y / 10}; }
json component(const char* type, json fields) {
  json c{{"type", type}};
  if (!fields.empty()) c["fields"] = std::move(fields);
  return c;
}

}  // namespace game::sceneparts
