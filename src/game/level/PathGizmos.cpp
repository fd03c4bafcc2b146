#include "game/level/PathGizmos.h"

#include "game/level/waypathfollow.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/MeshRenderer.h"

namespace game {

using namespace zd;

namespace {
GameObject& meshPart(GameObject& parent, const std::string& name, MeshKind shape, Color color) {
  GameObject& o = World::current().create(name, &parent);
  auto& mesh = o.addComponent<MeshRenderer>();
  mesh.shape = shape;
  mesh.color = color;
  mesh.castShadows = false;
  return o;
}
}  // namespace

void PathGizmos::update() {
  if (!Input::getKeyDown(Key::fromName(toggleKey))) return;
  if (showing())
    hide();
  else
    show();
}

void PathGizmos::show() {
  hide();
  World& world = World::current();
  std::vector<waypathfollow::Drawing> drawings;
  for (auto& o : world.objects())
    for (auto* path : o->activeInHierarchy() ? o->getComponents<waypathfollow>() : std::vector<waypathfollow*>{})
      if (path->enabled()) drawings.push_back(path->drawing());
  GameObject& root = world.create("PathDrawing", &gameObject());
  drawing_ = &root;
  int n = 0;
  for (const waypathfollow::Drawing& d : drawings) {
    const Vec3 up(0, lift, 0);
    for (auto [from, to] : d.lines) {
      from += up, to += up;
      GameObject& line = meshPart(root, "Line" + std::to_string(++n), MeshKind::Box, d.color);
      line.transform().setPosition((from + to) * 0.5f);
      line.transform().setRotation(lookRotation(to - from));
      line.transform().setLocalScale({lineWidth, lineWidth, glm::distance(from, to)});
    }
    for (Vec3 at : d.spheres) {
      GameObject& sphere = meshPart(root, "Sphere" + std::to_string(++n), MeshKind::Sphere, d.color);
      sphere.transform().setPosition(at + up);
      sphere.transform().setLocalScale(Vec3(2 * waypathfollow::kSphereRadius));
    }
  }
}

void PathGizmos::hide() {
  if (drawing_.valid()) World::current().destroy(*drawing_);
  // Makes `showing` false at once, ready for the next toggle.
  drawing_.reset();
}

void PathGizmos::reflect(ClassBuilder<PathGizmos>& c) {
  c.field("toggleKey", &PathGizmos::toggleKey).field("lineWidth", &PathGizmos::lineWidth).field("lift", &PathGizmos::lift);
}

ZD_REGISTER_COMPONENT(PathGizmos);

}  // namespace game
