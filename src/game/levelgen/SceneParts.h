#pragma once
// The small pieces a generated scene is written with: numbers rounded as a person writes them,
// vectors, colours, objects, meshes and colliders in the scene file's own keys.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace game::sceneparts {

using json = nlohmann::ordered_json;

json num(double v);  // millimetres at most, whole ones without a point
json v3(zd::Vec3 v);
json v2(float x, float y);
json rgba(double r, double g, double b, double a = 1);
json rgba(zd::Color c);
// Puts an object's keys in the order people look for them, children last, all the way down.
json tidy(const json& o);
json node(const std::string& name, zd::Vec3 position, zd::Vec3 rotation = zd::Vec3(0), zd::Vec3 scale = zd::Vec3(1));
json mesh(const char* shape, json color);
json part(const std::string& name, zd::Vec3 position, zd::Vec3 scale, const char* shape, json color);
json box(zd::Vec3 size, zd::Vec3 center = zd::Vec3(0));
zd::Vec3 planeScale(zd::Vec2 size);  // the plane mesh is 10 x 10 m: the scale that makes it size.x by size.y
json component(const char* type, json fields = json::object());

}  // namespace game::sceneparts
