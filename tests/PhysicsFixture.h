#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/Collision.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"

// Records every contact event its object hears, as "enter:Other" / "exit:Other" lines.
class ContactRecorder : public zd::Component {
 public:
  std::vector<std::string> events;
  std::vector<zd::Collision> collisions;
  std::function<void(zd::GameObject&)> onEnter;  // extra action on a trigger entry

  void onTriggerEnter(zd::GameObject& other) override {
    events.push_back("enter:" + other.name);
    if (onEnter) onEnter(other);
  }
  void onTriggerExit(zd::GameObject& other) override { events.push_back("exit:" + other.name); }
  void onCollisionEnter(const zd::Collision& c) override {
    events.push_back("hit:" + c.gameObject->name);
    collisions.push_back(c);
  }
  void onCollisionExit(const zd::Collision& c) override { events.push_back("part:" + c.gameObject->name); }
};

class PhysicsFixture : public EngineFixture {
 protected:
  zd::PhysicsWorld& physics() { return engine->module<zd::PhysicsModule>()->world(); }

  // An object with a collider (and a body when `body` is given), built in one batch so
  // the collider enters the world with its fields set.
  zd::GameObject& solid(const std::string& name, zd::Vec3 position, zd::Collider::Shape shape, zd::Vec3 size,
                        bool trigger = false, std::optional<zd::Rigidbody::Type> body = std::nullopt) {
    engine->world.beginBatch();
    zd::GameObject& o = object(name);
    o.transform().setPosition(position);
    if (body) o.addComponent<zd::Rigidbody>().type = *body;
    auto& c = o.addComponent<zd::Collider>();
    c.shape = shape;
    c.size = size;
    c.radius = size.x * 0.5f;
    c.height = size.y;
    c.isTrigger = trigger;
    engine->world.endBatch();
    return o;
  }
  ContactRecorder& recorder(zd::GameObject& o) { return o.addComponent<ContactRecorder>(); }
  // Physics steps are 1/50 s; frames of 1/50 s run one each.
  void steps(int n) { frames(n, 1.0 / 50); }
};
