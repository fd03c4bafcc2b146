#include "game/levelgen/LevelSceneGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "game/levelgen/LevelScenery.h"
#include "game/levelgen/SceneJsonWriter.h"
#include "game/levelgen/SceneParts.h"
#include "game/levelgen/SeededDraw.h"

namespace game {

using namespace sceneparts;
using zd::Vec2;
using zd::Vec3;

namespace {

json call(const std::string& target, const std::string& method) { return {{"target", target}, {"method", method}}; }
// A UI rectangle: offset from its anchor in the parent, in reference pixels.
json panel(const std::string& name, Vec2 anchor, Vec2 offset, Vec2 size, bool hit = true) {
  json o = node(name, {offset.x, offset.y, 0});
  o["rect"] = {{"anchor", v2(anchor.x, anchor.y)}, {"size", v2(size.x, size.y)}};
  if (!hit) o["rect"]["raycastTarget"] = false;
  return o;
}
// A UI layer stretched over its parent (the whole screen, for a top element), whatever its shape.
json fullScreen(const std::string& name, bool hit = true) {
  json o = panel(name, {0, 0}, {0, 0}, {0, 0}, hit);
  o["rect"]["anchorMax"] = v2(1, 1);
  return o;
}
// A label of figures only (prices, counters): nothing to translate.
json label(const std::string& text, double fontSize, json color = rgba(1, 1, 1)) {
  return {{"text", text}, {"fontSize", fontSize}, {"color", std::move(color)}};
}
// A label saying a string table's text.
json keyLabel(const std::string& key, double fontSize, json color = rgba(1, 1, 1), json fields = nullptr) {
  json l{{"key", key}};
  if (!fields.is_null()) l["fields"] = std::move(fields);
  l["fontSize"] = fontSize;
  l["color"] = std::move(color);
  return l;
}

const json kCarColours[5] = {rgba(0.85, 0.16, 0.12), rgba(0.16, 0.36, 0.86), rgba(0.95, 0.76, 0.1), rgba(0.12, 0.62, 0.32),
                             rgba(0.46, 0.22, 0.72)};
const json kShirts[3] = {rgba(0.82, 0.2, 0.2), rgba(0.2, 0.42, 0.86), rgba(0.26, 0.66, 0.3)};
const json kTyre = rgba(0.1, 0.1, 0.11);

// One car's look, shared by the parked model and the drivable car; the wheels stand where the
// drivable car's suspension holds them at rest.
constexpr float kHalfTrack = 0.78f, kAxle = 1.3f, kWheelY = 0.265f;
// The order is shared with wheelAt(): front before rear, left before right. drivableCar() also
// builds the suspension's wheel paths from these names.
const char* const kWheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
// Odd indices take the positive x side and the first two the front axle, so index 1, "WheelFR",
// stands at (0.78, 0.265, 1.3).
Vec3 wheelAt(int i) { return {i % 2 ? kHalfTrack : -kHalfTrack, kWheelY, i < 2 ? kAxle : -kAxle}; }

json carLook(int car) {
  json children = json::array();
  // Cars are numbered from 1 to 5 and the colours from 0, so a car outside that range would read
  // past the array.
  children.push_back(part("Body", {0, 0.95f, 0}, {1.8f, 1.2f, 4.2f}, "carbody", kCarColours[car - 1]));
  for (int i = 0; i < 4; ++i) children.push_back(part(kWheelNames[i], wheelAt(i), {0.3f, 0.76f, 0.76f}, "wheel", kTyre));
  return children;
}
// The box spans heights 0.4 to 1.2, which keeps its underside off the ground and leaves room for
// the wheels to carry the car.
json chassis() { return box({1.8f, 0.8f, 4.2f}, {0, 0.8f, 0}); }

}  // namespace

// The layout is copied here rather than moved: the order in which arguments are evaluated is not
// fixed, and the other argument still needs layout.theme to find the file.
LevelSceneGenerator::LevelSceneGenerator(LevelLayout layout, const std::filesystem::path& themes)
    : LevelSceneGenerator(layout, LevelTheme::load(themes / (layout.theme + ".json"))) {}

// The road line is built from layout_, because the parameter has already been moved from. Members
// initialise in declaration order, so layout_ must stay declared ahead of line_.
LevelSceneGenerator::LevelSceneGenerator(LevelLayout layout, LevelTheme theme)
    : layout_(std::move(layout)), theme_(std::move(theme)), line_(layout_.road, layout_.cornerRadius) {
  // Stops generation when a theme belongs to another level, before a scene with the wrong title
  // and look can be written.
  if (theme_.level != layout_.name)
    throw std::runtime_error(theme_.file + ".level: \"" + theme_.level + "\" dresses another level than " + layout_.name);
}

// In garage coordinates, car 5 stands at z = 0 and car 1 at 36 with the default spacing of 9. The
// height of 0.12 makes up for the wheels, whose lowest point is 0.265 - 0.38 = -0.115 in the car's
// own space.
Vec3 LevelSceneGenerator::carPlace(int car) const { return {0, 0.12f, (5 - car) * layout_.carSpacing}; }

// A distance along the rounded road. Level 1's straight road is 720 m long, so its finish is at
// 680.
float LevelSceneGenerator::finishAt() const { return line_.length() - layout_.finishBeforeEnd; }

// The road is planar: the second coordinate of a Vec2 becomes world z, and the height is 0. A
// negative offset lies to the left of the driving direction.
Vec3 LevelSceneGenerator::roadPoint(float s, float offset) const {
  Vec2 p = line_.pointAt(s) + line_.sideAt(s) * offset;
  return {p.x, 0, p.y};
}

int LevelSceneGenerator::failSide(float s) const {
  // Compares the heading 50 m before and after the point. The remainder brings the difference into
  // -180 to 180, so going from 170 to -170 degrees counts as a turn of 20, not -340. Left bends
  // and near-straight road both give side 1.
  float turn = std::remainder(line_.yawAt(s + 50) - line_.yawAt(s - 50), 360.0f);
  return turn > 5 ? -1 : 1;  // a right-hand bend throws a car off to the left
}

bool LevelSceneGenerator::nearGarage(Vec3 p, float margin) const {
  // Two opposite corners of the garage's footprint are taken to world space and then sorted, as a
  // turn can swap which is lower. This describes the footprint exactly for yaws in steps of 90
  // degrees. By default, with a margin of 4, it covers x from -0.5 to 19.5 and z from -2 to 58.
  Vec3 g0 = garagePoint({-6 - margin, 0, -6 - margin}), g1 = garagePoint({6 + margin, 0, 4 * layout_.carSpacing + 10 + margin});
  Vec2 lo = glm::min(Vec2(g0.x, g0.z), Vec2(g1.x, g1.z)), hi = glm::max(Vec2(g0.x, g0.z), Vec2(g1.x, g1.z));
  return p.x > lo.x && p.x < hi.x && p.z > lo.y && p.z < hi.y;
}

Vec3 LevelSceneGenerator::garagePoint(Vec3 local) const {
  // The turn comes before the shift, so the garage pivots about its origin, car 5's place.
  return layout_.garageOrigin + zd::angleAxis(layout_.garageYaw, zd::kUp) * local;
}

json LevelSceneGenerator::parkedCar(int car) const {
  // This model is a child of the garage, so it takes the local place as it is; the drivable car is
  // a top-level object and needs garagePoint(). The parked model has a collider but no body.
  json o = node("Car" + std::to_string(car), carPlace(car));
  o["collider"] = chassis();
  o["children"] = carLook(car);
  return o;
}

// Every zone carries Car1Colliders (the first character, with buying). Car 2's zone also lets
// the other two characters board: its car2colliders comes first, so for the first character
// Car1Colliders speaks last and an unbought car 2 still shows its price, not a free ride.
json LevelSceneGenerator::zone(int car) const {
  Vec3 at = carPlace(car);
  json o = node("Zone" + std::to_string(car), {-1.5f, 0, at.z});
  o["tag"] = "Car" + std::to_string(car);
  // The zone is 7 m long and the default car spacing is 9, which leaves 2 m between neighbouring
  // zones, so a character does not stand in two of them at once. A smaller carSpacing would eat
  // into that gap.
  json c = box({9, 3, 7}, {0, 1.5f, 0});
  c["isTrigger"] = true;
  o["collider"] = std::move(c);
  json components = json::array();
  if (car == 2) components.push_back(component("car2colliders"));
  components.push_back(component("Car1Colliders"));
  o["components"] = std::move(components);
  return o;
}

json LevelSceneGenerator::garage() const {
  float span = 4 * layout_.carSpacing;
  json o = node(kGaragePath, layout_.garageOrigin, {0, layout_.garageYaw, 0});
  json f;
  for (int i = 1; i <= 5; ++i) {
    std::string n = std::to_string(i);
    f["Car" + n] = "Garage/Car" + n;
  }
  for (int i = 1; i <= 5; ++i) f["Playcar" + std::to_string(i)] = "Playcar" + std::to_string(i);
  for (int i = 1; i <= 5; ++i) f["Selectcar" + std::to_string(i)] = "Canvas/Selectcar" + std::to_string(i);
  f["controls"] = "Canvas/controls";
  f["charecterui"] = "Canvas/charecterui";
  f["Entrycollider"] = "Garage/Entrycollider";
  f["Carcamera"] = "CarCamera";
  f["maincamera"] = "MainCamera";
  f["Walkcharecter1"] = "Walker";
  for (int i = 2; i <= 5; ++i) f["Buy" + std::to_string(i)] = "Canvas/Buy" + std::to_string(i);
  f["Totalcoins"] = "Canvas/Totalcoins";
  for (int i = 2; i <= 5; ++i) f["Car" + std::to_string(i) + "cost"] = "Canvas/Car" + std::to_string(i) + "cost";
  f["PlusPopup"] = "TopUpPopup";  // the shared top-up prefab's panel
  o["components"] = json::array({component("CarsActivate", std::move(f))});

  json parts = json::array();
  json pad = part("Pad", {0, 0.02f, span * 0.5f}, {9, 0.04f, span + 12}, "box", rgba(0.62, 0.62, 0.6));
  parts.push_back(pad);
  json wall = part("BackWall", {5, 2, span * 0.5f}, {0.4f, 4, span + 12}, "box", rgba(0.82, 0.78, 0.7));
  wall["collider"] = box({1, 1, 1});  // scaled with the wall
  parts.push_back(wall);
  // Glass, and casting no shadow: the car camera looks down through it at the boarded car.
  json roof = part("Roof", {0.25f, 4.2f, span * 0.5f}, {10.5f, 0.3f, span + 12}, "box", rgba(0.62, 0.8, 0.9, 0.3));
  roof["mesh"]["castShadows"] = false;
  parts.push_back(roof);
  for (int i = 0; i <= 5; ++i) {
    json pillar = part("Pillar" + std::to_string(i + 1), {-4.3f, 2, (i - 0.5f) * layout_.carSpacing}, {0.4f, 4, 0.4f}, "box",
                       rgba(0.9, 0.9, 0.88));
    pillar["collider"] = box({1, 1, 1});
    parts.push_back(pillar);
  }
  json entry = node("Entrycollider", {0, 0, span + layout_.carSpacing * 0.5f + 2});
  json trigger = box({10, 3, 1}, {0, 1.5f, 0});
  trigger["isTrigger"] = true;
  entry["collider"] = std::move(trigger);
  parts.push_back(entry);
  for (int car = 1; car <= 5; ++car) parts.push_back(parkedCar(car));
  for (int car = 1; car <= 5; ++car) parts.push_back(zone(car));
  o["children"] = std::move(parts);
  return o;
}

json LevelSceneGenerator::drivableCar(int car) const {
  std::string n = std::to_string(car);
  json o = node("Playcar" + n, garagePoint(carPlace(car) + Vec3(0, 0.03f, 0)), {0, layout_.garageYaw, 0});
  o["tag"] = "Player";
  o["active"] = false;
  o["body"] = {{"type", "dynamic"}, {"mass", 1200}, {"angularDamping", 0.3}};
  o["collider"] = chassis();
  json wheels = json::array();
  for (const char* w : kWheelNames) wheels.push_back("Playcar" + n + "/" + w);
  o["components"] = json::array({component("DrivableCar", {{"wheels", std::move(wheels)}}), component("CrashDamage"),
                                 component("CharecterDowncollder", {{"spawnpoint", "RespawnPoint"}}), component("CarSounds")});
  json look = carLook(car);
  if (theme_.headlights) {
    // Lamps that glow and a pool of their light on the road ahead: brighter than white, so they
    // glow whatever the night's light.
    for (float x : {-0.6f, 0.6f}) {
      json lamp = part(x < 0 ? "HeadlightL" : "HeadlightR", {x, 0.85f, 2.12f}, {0.38f, 0.16f, 0.05f}, "box", rgba(1.2, 1.2, 1));
      lamp["mesh"]["castShadows"] = false;
      look.push_back(std::move(lamp));
    }
    json beam = part("Beam", {0, 0.05f, 10}, {6, 0.02f, 17}, "sphere", rgba(1.1, 1, 0.8, 0.3));
    beam["mesh"]["castShadows"] = false;
    look.push_back(std::move(beam));
  }
  o["children"] = std::move(look);
  return o;
}

json LevelSceneGenerator::drivableCars() const {
  json cars = json::array();
  for (int car = 1; car <= 5; ++car) cars.push_back(drivableCar(car));
  return cars;
}

std::vector<Vec2> LevelSceneGenerator::swampCentres() const {
  std::vector<Vec2> out;
  for (float s : layout_.failZones) {
    // The same place that failZones() computes for the swamp. The two expressions must stay equal,
    // or scenery would be kept off the wrong ground.
    Vec3 p = roadPoint(s, failSide(s) * 23);
    out.push_back({p.x, p.z});
  }
  return out;
}

// Both obstacles() and keepsClear() ask for this list, so what is built and what is kept clear
// agree.
std::vector<std::pair<float, Vec3>> LevelSceneGenerator::obstaclePlaces() const {
  std::vector<std::pair<float, Vec3>> out;
  int side = 1;
  // Level 1 runs from 110 m in steps of 70 while below 650, ending at 600: eight places. The side
  // flips in the loop header, so a place dropped near the garage does not upset the alternation of
  // those after it.
  for (float s = layout_.zombiesFrom - 40; s < finishAt() - 30; s += layout_.obstacleSpacing, side = -side) {
    Vec3 at = roadPoint(s, side * layout_.obstacleSetback);
    if (!nearGarage(at, 4)) out.emplace_back(s, at);
  }
  return out;
}

// True means the spot must stay empty for something of radius `reach`: it lies by the garage, a
// swamp or an obstacle. scene() hands this test to the scenery.
bool LevelSceneGenerator::keepsClear(Vec2 p, float reach) const {
  if (nearGarage({p.x, 0, p.y}, reach)) return true;
  for (Vec2 c : swampCentres())
    if (glm::distance(p, c) < 16 + reach) return true;  // the swamp's half diagonal, and a margin
  for (auto& [s, c] : obstaclePlaces())
    if (glm::distance(p, Vec2(c.x, c.z)) < 2.5f + reach) return true;
  return false;
}

namespace {

// A blocky figure, feet at the origin: the animation clips swing the limbs about their pivots.
json figureBody(const json& skin, const json& shirt, const json& trousers) {
  auto limb = [](const std::string& name, Vec3 pivot, Vec3 scale, json colour) {
    json o = node(name, pivot);
    // The mesh hangs half its length below the node, so turning the node swings the limb from its
    // top. A leg with its pivot at 0.9 and a length of 0.9 ends exactly at the ground.
    o["children"] = json::array({part("Mesh", {0, -scale.y * 0.5f, 0}, scale, "limb", std::move(colour))});
    return o;
  };
  json body = node("Body", Vec3(0));
  body["children"] = json::array({
      part("Torso", {0, 1.25f, 0}, {0.55f, 0.7f, 0.3f}, "torso", shirt),
      part("Head", {0, 1.78f, 0}, {0.34f, 0.34f, 0.34f}, "head", skin),
      limb("ArmL", {-0.36f, 1.55f, 0}, {0.17f, 0.64f, 0.17f}, shirt),
      limb("ArmR", {0.36f, 1.55f, 0}, {0.17f, 0.64f, 0.17f}, shirt),
      limb("LegL", {-0.14f, 0.9f, 0}, {0.22f, 0.9f, 0.22f}, trousers),
      limb("LegR", {0.14f, 0.9f, 0}, {0.22f, 0.9f, 0.22f}, trousers),
  });
  return body;
}

}  // namespace

json LevelSceneGenerator::figure(int character) const {
  // Both the object's name and its tag: GameplayManager's paths use the one, and car2colliders
  // compares the other.
  std::string tag = "Charecter" + std::to_string(character);
  json o = node(tag, Vec3(0));
  o["tag"] = tag;
  o["body"] = {{"type", "kinematic"}};
  o["collider"] = {{"shape", "capsule"}, {"radius", 0.35}, {"height", 1.8}, {"center", v3({0, 0.9f, 0})}};
  o["children"] = json::array({figureBody(rgba(0.95, 0.78, 0.62), kShirts[character - 1], rgba(0.2, 0.24, 0.42))});
  return o;
}

json LevelSceneGenerator::walker() const {
  json o = node("Walker", layout_.walkStart, {0, layout_.walkYaw, 0});
  o["animation"] = json::object();
  o["components"] = json::array({
      component("ThirdPersonCharacterControl", {{"walkSpeed", 3}}),
      component("ThridPersonInput",
                {{"LeftJoystick", "Canvas/charecterui/Joystick"}, {"TouchField", "Canvas/charecterui/TouchField"}}),
  });
  json children = json::array({node("FrontTarget", {0, 0, 1}), node("BackTarget", {0, 0, -1})});
  for (int c = 1; c <= 3; ++c) children.push_back(figure(c));
  o["children"] = std::move(children);
  return o;
}

json LevelSceneGenerator::cameras() const {
  json list = json::array();
  Vec3 behindWalker = layout_.walkStart + zd::Vec3(0, 3, 4);
  json main = node("MainCamera", behindWalker);
  main["camera"] = {{"fieldOfView", 60}, {"near", 0.3}, {"far", 1000}};
  list.push_back(std::move(main));

  Vec3 car1 = garagePoint(carPlace(1));
  json car = node("CarCamera", car1 + layout_.carCameraOffset);
  car["active"] = false;  // its first frame, which picks the car to follow, waits for boarding
  car["camera"] = {{"fieldOfView", 60}, {"near", 0.3}, {"far", 1000}};
  json follow;
  if (layout_.carCamera == "newsmoothfollow")
    follow = component("newsmoothfollow",
                       {{"relCameraPos", v3(layout_.carCameraOffset)}, {"heightDamping", 2}, {"rotationDamping", 3}});
  else if (layout_.carCamera == "NewFollowCamera")
    follow = component("NewFollowCamera", {{"speed", 4}});
  else
    follow = component("SmooothCameraold");
  car["components"] = json::array({component("CarCameraStart", {{"offset", v3(layout_.carCameraOffset)}}), std::move(follow)});
  list.push_back(std::move(car));
  return list;
}

json LevelSceneGenerator::gameManager() const {
  json o = node("GameManager", Vec3(0));
  o["components"] = json::array(
      {component("GameplayManager",
                 {{"Charecter1", "Walker/Charecter1"}, {"Charecter2", "Walker/Charecter2"}, {"Charecter3", "Walker/Charecter3"}}),
       component("PathGizmos")});
  return o;
}

namespace {

const json kZombieSkin = rgba(0.55, 0.7, 0.45), kZombieTrousers = rgba(0.28, 0.25, 0.2);
const json kZombieShirts[3] = {rgba(0.45, 0.35, 0.3), rgba(0.35, 0.4, 0.5), rgba(0.5, 0.45, 0.25)};
const json kPathColours[3] = {rgba(1, 0.3, 0.3), rgba(0.3, 0.7, 1), rgba(0.8, 0.4, 1)};

}  // namespace

// The route a driver takes: out of the garage from car 1's place, then along the road's
// centre line to its end, past the finish.
json LevelSceneGenerator::roadPath() const {
  // waypathfollow collects children in order, so the order in which points are added here is the
  // driving order.
  json o = node("RoadPath", Vec3(0));
  o["components"] = json::array({component("waypathfollow", {{"raycolor", rgba(1, 0.85, 0.1)}})});
  Vec3 start = garagePoint(carPlace(1));
  // Leads the car 14 m straight out along the garage's +Z before it turns towards the road, clear
  // of the pillars.
  Vec3 out = garagePoint(carPlace(1) + Vec3(0, 0, 14));
  std::vector<Vec3> points{{start.x, 0, start.z}, {out.x, 0, out.z}};
  float joinAt = 0;
  // The returned distance is not needed; the call is made for joinAt, how far along the road its
  // nearest point to the exit lies.
  line_.distanceTo({out.x, out.z}, &joinAt);
  // Starting 18 m past the nearest point lets the car merge at a slant instead of turning square
  // onto the road. In level 1 the exit at (9.5, 58) gives joinAt 98, so road points run from 116
  // to 716 in tens.
  for (float s = joinAt + 18; s < line_.length(); s += 10) points.push_back(roadPoint(s, 0));
  // The loop stops short of the end, so the exact end is added on its own; in level 1 that is 720.
  points.push_back(roadPoint(line_.length(), 0));
  json children = json::array();
  for (size_t i = 0; i < points.size(); ++i) children.push_back(node("W" + std::to_string(i + 1), points[i]));
  o["children"] = std::move(children);
  return o;
}

// Copied onto a zombie at each strike, at chest height: the blood, and the strike's knock,
// splat and "+10".
json LevelSceneGenerator::bloodTemplate() const {
  json o = node("BloodTemplate", Vec3(0));
  o["active"] = false;
  const json red = rgba(0.62, 0.02, 0.02);
  json drops = json::array({part("Burst", Vec3(0), Vec3(0.55f), "sphere", red)});
  const Vec3 at[5] = {
      {0.35f, 0.2f, 0.1f}, {-0.3f, 0.25f, -0.15f}, {0.1f, -0.3f, 0.3f}, {-0.15f, 0.4f, 0.3f}, {0.25f, -0.1f, -0.35f}};
  for (int i = 0; i < 5; ++i) drops.push_back(part("Drop" + std::to_string(i + 1), at[i], Vec3(0.16f), "sphere", red));
  for (auto& d : drops) d["mesh"]["castShadows"] = false;
  o["children"] = std::move(drops);
  o["components"] = json::array({component("StrikeEffect", {{"popup", "StrikePopups/CoinPop#Text"}})});
  return o;
}

// Groups of zombies stand on the road; every `walkerEvery`th group is a single zombie walking
// across it, on a waypoint path or straight to a point on the far side.
json LevelSceneGenerator::zombies() const {
  json zombies = node("Zombies", Vec3(0));
  json paths = node("ZombiePaths", Vec3(0));
  json targets = node("ZombieTargets", Vec3(0));
  json zs = json::array(), ps = json::array(), ts = json::array();
  SeededDraw draw(layout_.seed);
  int n = 0, group = 0, walkers = 0;
  auto zombie = [&](Vec3 at, float yaw, const char* clip) {
    std::string name = "Zombie" + std::to_string(++n);
    json z = node(name, at, {0, yaw, 0});
    z["tag"] = "Enemy";
    json trigger = box({1.3f, 2, 1.3f}, {0, 1, 0});
    trigger["isTrigger"] = true;
    z["collider"] = std::move(trigger);
    z["components"] = json::array({component(
        "PlayerHit", {{"Charanim", "Zombies/" + name + "/Figure"}, {"Blood", "BloodTemplate"}, {"Zombieshit", "hit"}})});
    json figure = node("Figure", Vec3(0));
    figure["animation"] = {{"clip", clip}};
    figure["children"] = json::array({figureBody(kZombieSkin, kZombieShirts[n % 3], kZombieTrousers)});
    z["children"] = json::array({std::move(figure)});
    return z;
  };
  float half = layout_.roadWidth * 0.5f;
  for (float s = layout_.zombiesFrom; s < finishAt() - 25; s += layout_.zombieSpacing, ++group) {
    float yaw = line_.yawAt(s) + 180;  // facing the oncoming car
    if (layout_.walkerEvery > 0 && (group + 1) % layout_.walkerEvery == 0) {
      int side = draw.unit() < 0.5f ? -1 : 1;
      if (walkers++ % 2 == 0) {
        // Zig-zags across the road on a waypoint path, and stays at its last waypoint.
        std::string name = "Path" + std::to_string(walkers);
        json path = node(name, Vec3(0));
        path["components"] = json::array({component("waypathfollow", {{"raycolor", kPathColours[walkers % 3]}})});
        json points = json::array();
        for (int k = 0; k < 5; ++k)
          points.push_back(node("W" + std::to_string(k + 1), roadPoint(s + 9 * k, (k % 2 ? -side : side) * (half + 2))));
        path["children"] = std::move(points);
        ps.push_back(std::move(path));
        json z = zombie(roadPoint(s, side * (half + 2)), line_.yawAt(s) + (side > 0 ? -90 : 90), "Walking");
        z["body"] = {{"type", "kinematic"}};
        z["components"].push_back(component("moveobject", {{"pathtofollow", "ZombiePaths/" + name + "#waypathfollow"},
                                                           {"speed", num(draw.between(1.2, 1.8))},
                                                           {"rotationspeed", 5},
                                                           {"pathname", name}}));
        zs.push_back(std::move(z));
      } else {
        // Walks straight over to a point on the far side, without turning.
        std::string name = "Target" + std::to_string(walkers);
        ts.push_back(node(name, roadPoint(s + 6, -side * (half + 6))));
        json z = zombie(roadPoint(s, side * (half + 6)), line_.yawAt(s) + (side > 0 ? -90 : 90), "Walking");
        z["body"] = {{"type", "kinematic"}};
        z["components"].push_back(
            component("MoveObject", {{"target", "ZombieTargets/" + name}, {"speed", num(draw.between(0.8, 1.2))}}));
        zs.push_back(std::move(z));
      }
      continue;
    }
    int count = 1 + draw.below(3);
    for (int k = 0; k < count; ++k) {
      float along = s + draw.between(-4, 4), offset = draw.between(-2.2f, 2.2f);
      zs.push_back(zombie(roadPoint(along, offset), yaw + draw.between(-25, 25), "Idle"));
    }
  }
  zombies["children"] = std::move(zs);
  paths["children"] = std::move(ps);
  targets["children"] = std::move(ts);
  return json::array({std::move(zombies), std::move(paths), std::move(targets)});
}

// Crates and barriers just off the road, sides alternating: hard to hit by staying on the
// road, hard on the car when hit.
json LevelSceneGenerator::obstacles() const {
  json o = node("Obstacles", Vec3(0));
  json list = json::array();
  int n = 0;
  for (auto& [s, at] : obstaclePlaces()) {
    bool crate = (n % 2) == 0;
    std::string name = (crate ? "Crate" : "Barrier") + std::to_string(++n);
    json ob = node(name, at, {0, line_.yawAt(s), 0});
    Vec3 size = crate ? Vec3(1.6f) : Vec3(0.6f, 1, 3);
    ob["collider"] = box(size, {0, size.y * 0.5f, 0});
    ob["children"] =
        json::array({part("Mesh", {0, size.y * 0.5f, 0}, size, "box", crate ? rgba(0.6, 0.42, 0.22) : rgba(0.9, 0.2, 0.15))});
    list.push_back(std::move(ob));
  }
  o["children"] = std::move(list);
  return o;
}

// A swamp on the outside of a bend: driving into it ends the level shortly after, or at once on
// hitting the wreck in it, whose crash the car camera, frozen by it, watches.
json LevelSceneGenerator::failZones() const {
  json o = node("FailZones", Vec3(0));
  json list = json::array();
  int n = 0;
  for (float s : layout_.failZones) {
    std::string name = "FailZone" + std::to_string(++n);
    json zone = node(name, roadPoint(s, failSide(s) * 23), {0, line_.yawAt(s), 0});
    json trigger = box({14, 3, 26}, {0, 1.5f, 0});
    trigger["isTrigger"] = true;
    zone["collider"] = std::move(trigger);
    json fields{{"Levelfail", "Levelfail"}};
    if (std::find(layout_.overlays.begin(), layout_.overlays.end(), "PauseOverlay") != layout_.overlays.end())
      fields["PauseOverlay"] = "PauseOverlay";
    zone["components"] =
        json::array({component("Failtag", std::move(fields)), component("PlayerEnterSound", {{"clip", "failsting"}})});
    json water = part("Water", {0, 0.03f, 0}, planeScale({14, 26}), "plane", rgba(0.16, 0.28, 0.22));
    json wreck = node("Wreck", {0, 0, 4}, {0, 35, 0});
    wreck["collider"] = box({2, 1.2f, 4}, {0, 0.6f, 0});
    wreck["components"] =
        json::array({component("Destroymenuplayer", {{"car", "CarCamera"}, {"failtag", "FailZones/" + name + "#Failtag"}})});
    wreck["children"] = json::array({part("Mesh", {0, 0.6f, 0}, {2, 1.2f, 4}, "carbody", rgba(0.42, 0.3, 0.22))});
    zone["children"] = json::array({std::move(water), std::move(wreck)});
    list.push_back(std::move(zone));
  }
  o["children"] = std::move(list);
  return o;
}

json LevelSceneGenerator::finish() const {
  float s = finishAt(), half = layout_.roadWidth * 0.5f;
  json o = node("Finish", roadPoint(s, 0), {0, line_.yawAt(s), 0});
  o["tag"] = "Finish";
  // Reaches 4 m past each edge of the road, so a car that crosses the line on the verge still
  // finishes.
  json trigger = box({layout_.roadWidth + 8, 4, 2}, {0, 2, 0});
  trigger["isTrigger"] = true;
  o["collider"] = std::move(trigger);
  o["components"] = json::array({component("LevelFinishTag"), component("PlayerEnterSound", {{"clip", "fanfare"}})});
  json parts = json::array({
      part("PostLeft", {-(half + 1.5f), 2.5f, 0}, {0.4f, 5, 0.4f}, "box", rgba(0.95, 0.95, 0.95)),
      part("PostRight", {half + 1.5f, 2.5f, 0}, {0.4f, 5, 0.4f}, "box", rgba(0.95, 0.95, 0.95)),
      part("Line", {0, 0.03f, 0}, {layout_.roadWidth, 0.01f, 1.2f}, "box", rgba(0.96, 0.96, 0.96)),
  });
  for (int k = 0; k < 8; ++k) {
    // Eight slats share the 13 m between the posts, 1.625 m each. The first is centred at -6.5 +
    // 0.81, about -5.69, so their outer ends meet the posts' centres.
    float w = (layout_.roadWidth + 3) / 8;
    parts.push_back(part("Banner" + std::to_string(k + 1), {-(half + 1.5f) + w * (k + 0.5f), 4.7f, 0}, {w, 0.8f, 0.15f}, "box",
                         k % 2 ? rgba(0.08, 0.08, 0.08) : rgba(0.96, 0.96, 0.96)));
  }
  o["children"] = std::move(parts);
  return o;
}

// Where a car that fell off the world comes back: on the road just past the garage.
json LevelSceneGenerator::respawn() const {
  // By default this is 120 m along, 30 m before the first zombies. The car comes back 1 m above
  // the road and drops onto it, so its wheels do not start inside the ground.
  Vec3 at = roadPoint(layout_.zombiesFrom - 30, 0) + Vec3(0, 1, 0);
  return node("RespawnPoint", at);
}

json LevelSceneGenerator::fallCatcher() const {
  // The extremes start inverted, so the first point replaces both.
  Vec2 lo(1e9f), hi(-1e9f);
  for (Vec2 p : line_.points()) lo = glm::min(lo, p), hi = glm::max(hi, p);
  // The added 1200 puts 600 m around the road's bounds on every side, to catch a car that left the
  // road far from it. The slab is 10 m thick and centred at -40, so it lies from -45 to -35, well
  // below the ground.
  Vec2 size = hi - lo + Vec2(1200), centre = (lo + hi) * 0.5f;
  json o = node("FallCatcher", {centre.x, -40, centre.y});
  o["tag"] = "Cube";
  json trigger = box({size.x, 10, size.y});
  trigger["isTrigger"] = true;
  o["collider"] = std::move(trigger);
  return o;
}

namespace {

const std::string kWalkControls = "Canvas/charecterui#NewCharecterControls";
const std::string kDriveControls = "Canvas/controls#DrivingControls";
const std::string kGarageCars = "Garage#CarsActivate";
// Slate light enough to stand out on a night road and dark enough to carry white text on a
// bright field: the same buttons read on every theme.
const json kControlColour = rgba(0.3, 0.33, 0.4, 0.72);

json holdButton(const std::string& name, Vec2 anchor, Vec2 at, Vec2 size, json colour, const std::string& key,
                const std::string& target, const std::string& down, const std::string& up) {
  json b = panel(name, anchor, at, size);
  b["image"] = {{"color", std::move(colour)}, {"cornerRadius", 24}};
  b["text"] = keyLabel(key, 30);
  b["button"] = {{"onDown", json::array({call(target, down)})}, {"onUp", json::array({call(target, up)})}};
  return b;
}

json clickButton(const std::string& name, json colour, const std::string& key, const std::string& target,
                 const std::string& method) {
  json b = panel(name, {0.5f, 0}, {0, 130}, {300, 100});
  b["active"] = false;
  b["image"] = {{"color", std::move(colour)}, {"cornerRadius", 28}};
  b["text"] = keyLabel(key, 44);
  // DRIVE and BUY are what the pad's A presses while walking.
  b["button"] = {{"onClick", json::array({call(target, method)})}, {"focus", "first"}};
  return b;
}

}  // namespace

// On foot: a drag field for the view, the stick, and four hold buttons that walk and turn.
json LevelSceneGenerator::onFootControls() const {
  json onFoot = fullScreen("charecterui", false);
  onFoot["components"] = json::array(
      {component("NewCharecterControls",
                 {{"FrontMoveTarget", "Walker/FrontTarget"}, {"BackMoveTarget", "Walker/BackTarget"}, {"Charecter", "Walker"}})});
  json field = fullScreen("TouchField");  // the right two thirds of the screen, top to bottom
  field["rect"]["anchor"] = v2(0.32, 0);
  field["image"] = {{"color", rgba(1, 1, 1, 0)}};
  field["components"] = json::array({component("FixedTouchField")});
  json stick = panel("Joystick", {0, 0}, {190, 190}, {240, 240});
  stick["image"] = {{"color", rgba(1, 1, 1, 0.22)}, {"cornerRadius", 120}};
  stick["components"] =
      json::array({component("VirtualJoystick", {{"radius", 80}, {"handle", "Canvas/charecterui/Joystick/Knob"}})});
  json knob = panel("Knob", {0.5f, 0.5f}, {0, 0}, {100, 100}, false);
  knob["image"] = {{"color", rgba(1, 1, 1, 0.6)}, {"cornerRadius", 50}};
  stick["children"] = json::array({std::move(knob)});
  const std::string& walk = kWalkControls;
  onFoot["children"] = json::array({
      std::move(field),
      std::move(stick),
      holdButton("WalkFront", {1, 0}, {-190, 270}, {100, 100}, kControlColour, "hud.forward", walk, "CarFrontMoveFunc",
                 "CarFrontMoveStopFunc"),
      holdButton("WalkBack", {1, 0}, {-190, 90}, {100, 100}, kControlColour, "hud.back", walk, "CarBackMoveFunc",
                 "CarBackMoveStopFunc"),
      holdButton("TurnLeft", {1, 0}, {-300, 180}, {100, 100}, kControlColour, "hud.left", walk, "CarLeftMoveFunc",
                 "CarLeftMoveStopFunc"),
      holdButton("TurnRight", {1, 0}, {-80, 180}, {100, 100}, kControlColour, "hud.right", walk, "CarRightMoveFunc",
                 "CarRightMoveStopFunc"),
  });
  return onFoot;
}

// Driving: gas and brake at the bottom right, steering at the bottom left; shown once a car is boarded.
json LevelSceneGenerator::drivingControls() const {
  json driving = fullScreen("controls", false);
  driving["active"] = false;
  driving["components"] = json::array({component("DrivingControls", {{"accelerate", "Canvas/controls/Accelerate"},
                                                                     {"brake", "Canvas/controls/Brake"},
                                                                     {"left", "Canvas/controls/Left"},
                                                                     {"right", "Canvas/controls/Right"}})});
  const std::string& drive = kDriveControls;
  driving["children"] = json::array({
      holdButton("Accelerate", {1, 0}, {-140, 150}, {180, 180}, rgba(0.2, 0.7, 0.3, 0.8), "hud.gas", drive, "AccelerateDown",
                 "AccelerateUp"),
      holdButton("Brake", {1, 0}, {-340, 120}, {150, 150}, rgba(0.8, 0.22, 0.2, 0.8), "hud.brake", drive, "BrakeDown", "BrakeUp"),
      holdButton("Left", {0, 0}, {130, 130}, {160, 160}, kControlColour, "hud.left", drive, "LeftDown", "LeftUp"),
      holdButton("Right", {0, 0}, {320, 130}, {160, 160}, kControlColour, "hud.right", drive, "RightDown", "RightUp"),
  });
  return driving;
}

// The rest of the screen: the garage's DRIVE and BUY buttons and prices, the coin figures and
// the health bar.
json LevelSceneGenerator::hud() const {
  json children = json::array();
  for (int car = 1; car <= 5; ++car)
    children.push_back(clickButton("Selectcar" + std::to_string(car), rgba(0.96, 0.55, 0.1, 0.95), "hud.drive", kGarageCars,
                                   "playerbike" + std::to_string(car) + "btn"));
  for (int car = 2; car <= 5; ++car)
    children.push_back(clickButton("Buy" + std::to_string(car), rgba(0.2, 0.66, 0.3, 0.95), "common.buy", kGarageCars,
                                   "buy" + std::to_string(car)));
  for (int car = 2; car <= 5; ++car) {
    json price = panel("Car" + std::to_string(car) + "cost", {0.5f, 0}, {0, 225}, {300, 64}, false);
    price["active"] = false;
    price["image"] = {{"color", rgba(0.05, 0.05, 0.08, 0.6)}, {"cornerRadius", 16}};
    price["text"] = label(kPrices[car - 2], 40, rgba(1, 0.86, 0.25));
    children.push_back(std::move(price));
  }
  // Top-left corner, 24 px in like the pause button at the top right; the coin icon sits inside
  // the screen to the left of the counter's digits.
  json total = panel("Totalcoins", {0, 1}, {194, -54}, {340, 60}, false);
  total["text"] = keyLabel("common.total", 38, rgba(1, 0.86, 0.25), {{"coins", "0"}});
  total["text"]["align"] = "left";
  children.push_back(std::move(total));

  json counter = panel("CoinCounter", {0, 1}, {238, -115}, {340, 60}, false);
  counter["text"] = label("0", 38, rgba(1, 0.86, 0.25));
  counter["text"]["align"] = "left";
  counter["components"] = json::array({component("CoinCollection", {{"CountText", "Canvas/CoinCounter#Text"}})});
  json coin = panel("CoinIcon", {0, 0.5f}, {-26, 0}, {36, 36}, false);
  coin["image"] = {{"color", rgba(1, 0.8, 0.15)}, {"cornerRadius", 18}};
  counter["children"] = json::array({std::move(coin)});
  children.push_back(std::move(counter));

  json health = panel("HealthBar", {0.5f, 1}, {0, -42}, {420, 30}, false);
  health["image"] = {{"color", rgba(0.08, 0.08, 0.1, 0.7)}, {"cornerRadius", 10}};
  health["components"] = json::array({component("playerHealthbar", {{"HealthBar", "Canvas/HealthBar/Fill#Image"}})});
  json fill = panel("Fill", {0.5f, 0.5f}, {0, 0}, {410, 20}, false);
  fill["image"] = {{"color", rgba(0.3, 0.85, 0.3)}, {"fillMethod", "horizontal"}, {"cornerRadius", 6}};
  health["children"] = json::array({std::move(fill)});
  children.push_back(std::move(health));
  // The top-right corner stays free for the shared pause and help overlays.
  return children;
}

// The level's screen: the on-foot controls, the driving controls, then the HUD, in that order.
json LevelSceneGenerator::canvas() const {
  json children = json::array({onFootControls(), drivingControls()});
  for (json& o : hud()) children.push_back(std::move(o));
  json o = fullScreen("Canvas", false);
  o["children"] = std::move(children);
  return o;
}

// Shown by the fail zones, over everything else on the screen: the level has stopped, and
// its backdrop takes every tap but those on its own buttons, which retry this level, go home,
// or share or watch the run that just ended, as the Fail screen does.
json LevelSceneGenerator::failPanel() const {
  json o = fullScreen("Levelfail");
  o["active"] = false;
  o["rect"]["sortOrder"] = kFailPanelSortOrder;
  o["image"] = {{"color", rgba(0, 0, 0, 0.6)}};
  o["components"] = json::array({component("menubtns", {{"Randamnumber", layout_.number}})});
  json card = panel("FailCard", {0.5f, 0.5f}, {0, 0}, {760, 620}, false);
  card["image"] = {{"color", rgba(0.75, 0.1, 0.08, 0.95)}, {"cornerRadius", 32}};
  const std::string status = "Levelfail/FailCard/FailStatus#Text";
  card["components"] = json::array({component("RunShare", {{"Status", status}}), component("RunReplay", {{"Status", status}})});
  json title = panel("FailTitle", {0.5f, 0.5f}, {0, 230}, {640, 90}, false);
  title["text"] = keyLabel("fail.title", 64);
  json hint = panel("FailHint", {0.5f, 0.5f}, {0, 155}, {640, 40}, false);
  hint["text"] = keyLabel("hud.swamp", 30, rgba(1, 0.9, 0.85));
  struct Look {
    Vec2 size;
    json colour;
    int cornerRadius;
    double fontSize;
  };
  const Look plain{{420, 100}, rgba(0.2, 0.35, 0.55), 22, 48}, forRun{{320, 96}, rgba(0.2, 0.5, 0.9), 28, 44};
  auto button = [](const std::string& name, Vec2 at, const Look& look, const std::string& key, const std::string& target,
                   const std::string& method) {
    json b = panel(name, {0.5f, 0.5f}, at, look.size);
    b["image"] = {{"color", look.colour}, {"cornerRadius", look.cornerRadius}};
    b["text"] = keyLabel(key, look.fontSize);
    b["button"] = {{"onClick", json::array({call(target, method)})}};
    return b;
  };
  json retry = button("FailRetry", {0, 50}, plain, "common.retry", "Levelfail#menubtns", "Retry");
  retry["button"]["focus"] = "first";
  json statusLine = panel("FailStatus", {0.5f, 0.5f}, {0, -272}, {700, 40}, false);
  statusLine["text"] = {{"text", ""}, {"fontSize", 32}, {"color", rgba(1, 1, 1, 0.9)}};
  card["children"] = json::array(
      {std::move(title), std::move(hint), std::move(retry),
       button("FailHome", {0, -70}, plain, "common.home", "Levelfail#menubtns", "Home"),
       button("Share", {-180, -200}, forRun, "common.share", "Levelfail/FailCard#RunShare", "Share"),
       button("Replay", {180, -200}, forRun, "common.replay", "Levelfail/FailCard#RunReplay", "Replay"), std::move(statusLine)});
  o["children"] = json::array({std::move(card)});
  return o;
}

// The level's name and hint for its first two seconds, under the health bar; it takes no taps.
json LevelSceneGenerator::intro() const {
  json o = fullScreen("LevelIntro", false);
  o["components"] = json::array({component("LevelIntro", {{"title", "LevelIntro/Banner/Title#Text"},
                                                          {"hint", "LevelIntro/Banner/Hint#Text"},
                                                          {"backdrop", "LevelIntro/Banner#Image"}})});
  json banner = panel("Banner", {0.5f, 1}, {0, -160}, {860, 170}, false);
  banner["image"] = {{"color", rgba(0.04, 0.05, 0.08, 0.62)}, {"cornerRadius", 28}};
  json title = panel("Title", {0.5f, 0.5f}, {0, 28}, {800, 80}, false);
  title["text"] = keyLabel(theme_.title, 64, rgba(1, 0.86, 0.25));
  json hint = panel("Hint", {0.5f, 0.5f}, {0, -42}, {800, 44}, false);
  hint["text"] = keyLabel(theme_.hint, 30);
  banner["children"] = json::array({std::move(title), std::move(hint)});
  o["children"] = json::array({std::move(banner)});
  return o;
}

// Where each strike's "+10" rises: a label over the 3D view that the strikes copy.
json LevelSceneGenerator::strikePopups() const {
  json o = fullScreen("StrikePopups", false);
  // The centre anchor in a full-screen parent is required: StrikeEffect::placePopup() sets
  // positions relative to the screen's centre, and another anchor would shift the labels.
  json pop = panel("CoinPop", {0.5f, 0.5f}, {0, 0}, {220, 80}, false);
  pop["text"] = label("", 56, rgba(1, 0.86, 0.25));
  o["children"] = json::array({std::move(pop)});
  return o;
}

// The level, stage by stage, in the order its scene file lists the objects: the place (from the
// theme), the garage and cars, the people, the zombies, the hazards and the finish, the screen.
json LevelSceneGenerator::scene() const {
  // The scenery asks back through this callback before placing things, which keeps it clear of the
  // garage, swamps and obstacles without knowing how they are laid out.
  LevelScenery scenery(layout_, theme_, line_, [this](Vec2 p, float reach) { return keepsClear(p, reach); });
  using Stage = std::function<json()>;
  const Stage stages[] = {
      [&] { return scenery.environment(); },
      [&] { return cameras(); },
      [&] { return gameManager(); },
      [&] { return scenery.ground(); },
      [&] { return scenery.road(); },
      [&] { return roadPath(); },
      [&] { return scenery.props(); },
      [&] { return garage(); },
      [&] { return drivableCars(); },
      [&] { return walker(); },
      [&] { return bloodTemplate(); },
      [&] { return zombies(); },
      [&] { return obstacles(); },
      [&] { return failZones(); },
      [&] { return finish(); },
      [&] { return respawn(); },
      [&] { return fallCatcher(); },
      [&] { return strikePopups(); },
      [&] { return canvas(); },
      [&] { return failPanel(); },
      [&] { return intro(); },
  };
  json objects = json::array();
  for (const Stage& stage : stages) {
    json made = stage();  // one object, or a list of them
    // Builders such as cameras() and zombies() return several top-level objects. Their lists are
    // flattened here, so the scene holds one flat list.
    if (made.is_array())
      for (auto& o : made) objects.push_back(tidy(o));
    else
      objects.push_back(tidy(made));
  }
  // The shared overlays come last, after the level's own screen objects, as bare references to
  // prefabs that bypass tidy().
  for (auto& overlay : layout_.overlays) objects.push_back({{"prefab", overlay}});
  return {{"objects", std::move(objects)}};
}

std::string LevelSceneGenerator::text() const { return SceneJsonWriter::write(scene()); }

}  // namespace game
