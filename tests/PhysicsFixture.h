#pragma once
#include <functional>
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

  // An object with a collider (and a body when `body` is not empty), built in one batch so
  // the collider enters the world with its fields set.
  zd::GameObject& solid(const std::string& name, zd::Vec3 position, const std::string& shape, zd::Vec3 size, bool trigger = false,
                        const std::string& body = "") {
    engine->world.beginBatch();
    zd::GameObject& o = object(name);
    o.transform().setPosition(position);
    if (!body.empty()) {
      auto& rb = o.addComponent<zd::Rigidbody>();
      rb.type = body;
    }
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
