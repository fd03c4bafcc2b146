#include "game/levelgen/LevelScenery.h"

#include <algorithm>
#include <cmath>

#include "game/levelgen/SceneParts.h"
#include "game/levelgen/SeededDraw.h"

namespace game {

using namespace sceneparts;
using zd::Vec2;
using zd::Vec3;

LevelScenery::LevelScenery(const LevelLayout& layout, const LevelTheme& theme, const RoadLine& line, KeepClear keepClear)
    : layout_(layout), theme_(theme), line_(line), keepClear_(std::move(keepClear)) {}

json LevelScenery::environment() const {
  json o = node("Environment", Vec3(0));
  const LevelTheme& t = theme_;
  o["environment"] = {
      {"sky", rgba(t.sky)}, {"sunDirection", v3(t.sunDirection)}, {"sunColor", rgba(t.sunColor)}, {"ambient", rgba(t.ambient)},
      {"fog", rgba(t.fog)}, {"fogStart", num(t.fogStart)},        {"fogEnd", num(t.fogEnd)}};
  if (t.moonRadius > 0) {
    o["environment"]["moonRadius"] = num(t.moonRadius);
    o["environment"]["moonDirection"] = v3(t.moonDirection);
    o["environment"]["moonColor"] = rgba(t.moonColor);
  }
  return o;
}

json LevelScenery::ground() const {
  // The bounds start inside out so that the first point replaces them; the garage is then folded
  // in, so it has ground even when it stands beyond the road's extent.
  Vec2 lo(1e9f), hi(-1e9f);
  for (Vec2 p : layout_.road) lo = glm::min(lo, p), hi = glm::max(hi, p);
  Vec3 g = layout_.garageOrigin;
  lo = glm::min(lo, Vec2(g.x, g.z)), hi = glm::max(hi, Vec2(g.x, g.z));
  // Adds 150 of margin on every side: bounds from 0 to 400 in x give a width of 700 centred on
  // 200, reaching from -150 to 550.
  Vec2 size = hi - lo + Vec2(300), centre = (lo + hi) * 0.5f;
  // The node sits half the collider's height down, which puts the collider's top and the grass at
  // height 0.
  json o = node("Ground", {centre.x, -0.5f, centre.y});
  o["collider"] = box({size.x, 1, size.y});
  o["children"] = json::array({part("Grass", {0, 0.5f, 0}, planeScale(size), "plane", rgba(theme_.ground))});
  return o;
}

json LevelScenery::road() const {
  json o = node("Road", Vec3(0));
  json parts = json::array();
  float half = layout_.roadWidth * 0.5f;
  int dash = 0;
  const auto& points = line_.points();
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    Vec2 a = points[i], b = points[i + 1];
    Vec2 d = b - a;
    float length = glm::length(d);
    float yaw = glm::degrees(std::atan2(d.x, d.y));
    Vec2 mid = (a + b) * 0.5f;
    json segment = node("Segment" + std::to_string(i + 1), {mid.x, 0, mid.y}, {0, yaw, 0});
    json pieces = json::array();
    pieces.push_back(
        part("Asphalt", {0, 0.01f, 0}, {layout_.roadWidth, 0.02f, length + layout_.roadWidth}, "box", rgba(theme_.asphalt)));
    if (theme_.vergeWidth > 0)
      pieces.push_back(part("Verge", {0, 0.005f, 0}, {layout_.roadWidth + 2 * theme_.vergeWidth, 0.01f, length + 1}, "box",
                            rgba(theme_.verge)));
    pieces.push_back(part("EdgeLeft", {-(half - 0.4f), 0.025f, 0}, {0.2f, 0.01f, length}, "box", rgba(theme_.edgeLine)));
    pieces.push_back(part("EdgeRight", {half - 0.4f, 0.025f, 0}, {0.2f, 0.01f, length}, "box", rgba(theme_.edgeLine)));
    for (float s = -length * 0.5f + 4; s < length * 0.5f - 2; s += 10)
      pieces.push_back(
          part("Dash" + std::to_string(++dash), {0, 0.025f, s + 1.5f}, {0.25f, 0.01f, 3}, "box", rgba(theme_.centreLine)));
    for (auto& p : pieces) p["mesh"]["castShadows"] = false;  // flat on the ground
    segment["children"] = std::move(pieces);
    parts.push_back(std::move(segment));
  }
  o["children"] = std::move(parts);
  return o;
}

// Whether every part that must keep off the road does, by the corners of its footprint (the
// plane mesh is ten times the others); a part tilted about x or z is taken by its widest extent.
bool LevelScenery::offTheRoad(const LevelTheme::Prop& prop, Vec3 foot, float yaw) const {
  const float clear = layout_.roadWidth * 0.5f + 0.5f;
  const zd::Quat turn = zd::angleAxis(yaw, zd::kUp);
  for (const LevelTheme::Part& part : prop.parts) {
    if (part.overRoad) continue;
    float base = part.shape == "plane" ? 5.0f : 0.5f;
    Vec2 half = Vec2(part.scale.x, part.scale.z) * base;
    if (part.rotation.x != 0 || part.rotation.z != 0) half = Vec2(base * std::max({part.scale.x, part.scale.y, part.scale.z}));
    const zd::Quat own = zd::angleAxis(part.rotation.y, zd::kUp);
    // Samples the corners, edge midpoints and centre, so a part lying across the road can be
    // caught even when its corners are clear on both sides.
    for (float u : {-1.0f, 0.0f, 1.0f})
      for (float v : {-1.0f, 0.0f, 1.0f}) {
        Vec3 at = foot + turn * (part.position + own * Vec3(half.x * u, 0, half.y * v));
        if (line_.distanceTo({at.x, at.z}) < clear) return false;
      }
  }
  return true;
}

json LevelScenery::props() const {
  json o = node("Scenery", Vec3(0));
  json list = json::array();
  // Each row has its own seed, so changing one row's spacing or jitter leaves the others in place;
  // reordering rows changes their seeds.
  for (size_t i = 0; i < theme_.props.size(); ++i) propRow(theme_.props[i], layout_.seed * 31 + uint32_t(i), list);
  o["children"] = std::move(list);
  return o;
}

// One prop every `spacing` metres along the centre line, each side it stands on, its +X away
// from the road; the draw varies each a little, the same way every time.
void LevelScenery::propRow(const LevelTheme::Prop& prop, uint32_t seed, json& out) const {
  SeededDraw draw(seed);
  float reach = 0;  // how far the prop's parts spread about its foot
  for (auto& p : prop.parts)
    reach = std::max(reach, glm::length(Vec2(p.position.x, p.position.z)) + 0.5f * std::max(p.scale.x, p.scale.z));
  int n = 0;
  for (float s = prop.from; s < line_.length(); s += prop.spacing) {
    for (int side : prop.sides) {
      float along = s + draw.between(-prop.jitterAlong, prop.jitterAlong);
      float setback = prop.setback + draw.between(-prop.jitterSetback, prop.jitterSetback);
      float turn = draw.between(-prop.jitterYaw, prop.jitterYaw);
      float pick = draw.unit();
      Vec2 p = line_.pointAt(along) + line_.sideAt(along) * (float(side) * setback);
      // Off the inside of a bend, where another stretch of road runs close, and clear of the
      // garage's ground and the swamps.
      if (line_.distanceTo(p) < setback - 1) continue;
      if (keepClear_(p, reach)) continue;
      float yaw = line_.yawAt(along) + (side < 0 ? 180 : 0) + turn;
      if (!offTheRoad(prop, {p.x, 0, p.y}, yaw)) continue;
      json o = node(prop.name + std::to_string(++n), {p.x, 0, p.y}, {0, std::remainder(yaw, 360.0f), 0});
      if (prop.colliderSize != Vec3(0)) o["collider"] = box(prop.colliderSize, {0, prop.colliderSize.y * 0.5f, 0});
      json parts = json::array();
      for (size_t k = 0; k < prop.parts.size(); ++k) {
        const LevelTheme::Part& part = prop.parts[k];
        zd::Color colour = part.color;
        if (k == 0 && !prop.palette.empty())
          colour = prop.palette[std::min(prop.palette.size() - 1, size_t(pick * prop.palette.size()))];
        json m = node(prop.parts.size() == 1 ? "Mesh" : "Part" + std::to_string(k + 1), part.position, part.rotation, part.scale);
        m["mesh"] = mesh(part.shape.c_str(), rgba(colour));
        if (!part.castShadows) m["mesh"]["castShadows"] = false;
        parts.push_back(std::move(m));
      }
      o["children"] = std::move(parts);
      out.push_back(std::move(o));
    }
  }
}

}  // namespace game
