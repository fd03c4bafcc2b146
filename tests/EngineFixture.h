#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"

// A running engine over an empty content folder (or the game's own), an in-memory store,
// and the game's log lines collected for assertions.
class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override { makeEngine(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures"); }

  void makeEngine(const std::filesystem::path& content) {
    engine.reset();
    zd::EngineConfig config;
    config.contentDir = content;
    engine = std::make_unique<zd::Engine>(std::move(config));
    engine->fps = 60;
    zd::Log::setSink([this](std::string_view line) { log.emplace_back(line); });
  }

  void TearDown() override { engine.reset(); }

  zd::GameObject& object(const std::string& name, zd::GameObject* parent = nullptr) { return engine->world.create(name, parent); }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->runFrame(dt);
  }

  std::unique_ptr<zd::Engine> engine;
  std::vector<std::string> log;
};
