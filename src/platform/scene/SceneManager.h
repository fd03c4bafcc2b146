#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/scene/SceneCatalogue.h"

namespace zd {

class World;

// The loaded scene and the deferred load: a request takes effect at the end of the frame,
// replacing every object that is not kept alive.
class SceneManager {
 public:
  SceneManager(World& world, SceneCatalogue catalogue);

  void requestLoad(const std::string& name);
  bool hasPendingLoad() const { return pending_.has_value(); }
  // Applies the pending request; throws ContentError for a scene file that cannot be used.
  void applyPendingLoad();
  void loadNow(const std::string& name);

  const std::string& activeName() const { return active_; }
  // 1 once the scene's file is there; a file that arrived since the last look counts.
  float readiness(const std::string& name);
  const SceneCatalogue& catalogue() const { return catalogue_; }

  void onLoaded(std::function<void(const std::string&)> f) { loaded_ = std::move(f); }
  void onRefused(std::function<void(const std::string&)> f) { refused_ = std::move(f); }

 private:
  World& world_;
  SceneCatalogue catalogue_;
  std::string active_;
  int sceneId_ = 0;
  std::optional<std::string> pending_;
  std::function<void(const std::string&)> loaded_, refused_;
};

// Game code's view of scene loading.
class Scenes {
 public:
  static void use(SceneManager* m) { manager_ = m; }
  static void load(const std::string& name) { manager_->requestLoad(name); }
  static const std::string& activeName() { return manager_->activeName(); }
  static float readiness(const std::string& name) { return manager_->readiness(name); }

 private:
  static inline SceneManager* manager_ = nullptr;
};

}  // namespace zd
