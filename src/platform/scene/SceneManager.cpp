#include "platform/scene/SceneManager.h"

#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace zd {

SceneManager::SceneManager(World& world, SceneCatalogue catalogue) : world_(world), catalogue_(std::move(catalogue)) {}

void SceneManager::requestLoad(const std::string& name) { pending_ = name; }

void SceneManager::applyPendingLoad() {
  if (!pending_) return;
  std::string name = std::move(*pending_);
  // Cleared before loading, so a request made by a callback during the load is kept for the next
  // call.
  pending_.reset();
  loadNow(name);
}

float SceneManager::readiness(const std::string& name) {
  if (!catalogue_.contains(name)) catalogue_.refresh();
  return catalogue_.contains(name) ? 1.0f : 0.0f;
}

void SceneManager::loadNow(const std::string& name) {
  if (!catalogue_.contains(name)) catalogue_.refresh();
  auto file = catalogue_.fileOf(name);
  if (!file) {
    if (refused_) refused_(name);
    return;
  }
  nlohmann::json scene = SceneLoader::readFile(*file);
  world_.destroyScene(sceneId_);
  ++sceneId_;
  world_.activeSceneId = sceneId_;
  active_ = name;
  SceneLoader(world_).build(scene, sceneId_, file->string());
  if (loaded_) loaded_(name);
}

}  // namespace zd
