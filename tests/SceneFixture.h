#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

// An engine fixture that builds objects from scene JSON (so field names are checked as a
// scene file would check them) and can feed input during a frame's input phase.
class SceneFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    hookInput();
  }
  void makeEngineAt(const std::filesystem::path& content) {
    makeEngine(content);
    hookInput();
  }

  void build(const std::string& sceneJson) {
    zd::SceneLoader(engine->world).build(nlohmann::json::parse(sceneJson), engine->world.activeSceneId, "test scene");
  }
  zd::GameObject& named(const std::string& path) {
    zd::GameObject* o = engine->world.findByPath(path, engine->world.activeSceneId);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Runs one frame in whose input phase `f` acts on the input state.
  void frameWithInput(std::function<void(zd::InputState&)> f, double dt = 1.0 / 60) {
    feed_ = std::move(f);
    engine->runFrame(dt);
    feed_ = nullptr;
  }
  double now() const { return engine->clock.time(); }
  void runUntil(double t, double dt = 1.0 / 60) {
    while (now() < t - 1e-9) engine->runFrame(dt);
  }

 private:
  void hookInput() {
    engine->addWork(zd::Engine::Phase::Input, [this] {
      if (feed_) feed_(engine->input);
    });
  }
  std::function<void(zd::InputState&)> feed_;
};
