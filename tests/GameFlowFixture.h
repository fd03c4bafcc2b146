#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentCopy.h"
#include "EngineFixture.h"
#include "ScriptedInterstitial.h"
#include "TraceEvents.h"
#include "game/flow/Loading.h"
#include "game/flow/menubtns.h"
#include "platform/ads/Ads.h"
#include "platform/input/Input.h"

// An engine over a copy of the game's content with a trace, a hand-driven interstitial
// service, key presses that land in a frame's input phase, and taps on UI objects by name.
class GameFlowFixture : public EngineFixture {
 protected:
  // Shared by the whole suite, so a file one test writes there is still present for the next.
  static inline std::unique_ptr<ContentCopy> content;
  static void SetUpTestSuite() { content = std::make_unique<ContentCopy>(); }
  static void TearDownTestSuite() { content.reset(); }

  void SetUp() override { startEngine(content->dir()); }

  void startEngine(const std::filesystem::path& dir) {
    makeEngine(dir);
    tracePath = dir / ("trace-" + std::to_string(++traces_) + ".jsonl");
    ASSERT_TRUE(engine->trace.open(tracePath.string()));
    engine->addWork(zd::Engine::Phase::Input, [this] {
      for (int k : held_) engine->input.keyUp(k);
      held_ = std::move(keys_);
      keys_.clear();
      for (int k : held_) engine->input.keyDown(k);
    });
    ads = std::make_shared<ScriptedInterstitial>();
    ads->scenes = &engine->scenes;
    zd::Ads::useInterstitial(ads);
    game::Loading::levelName = "Loading";
    game::menubtns::PlayedLevel = 0;
  }

  // Boot scene → menu, as a player starts the game.
  void boot() {
    engine->start("Boot");
    // The limit of 200 frames turns a boot that never reaches the menu into a failed assertion
    // rather than an endless loop.
    for (int i = 0; i < 200 && engine->scenes.activeName() != "Menu"; ++i) frames(1);
    ASSERT_EQ(engine->scenes.activeName(), "Menu");
  }
  // Into a level and through its first frame.
  void enterLevel(const std::string& name = "Level1") {
    engine->scenes.loadNow(name);
    frames(1);
  }

  void pressKey(int code) { keys_.push_back(code); }

  // Down and up are sent at once, with no frame between them. The router picks the target by
  // position, so an element covering the centre gets the tap instead of the named one.
  void tap(const std::string& name) {
    zd::GameObject* o = engine->pointers.findUiObject(name);
    ASSERT_NE(o, nullptr) << "no active UI object " << name;
    zd::Vec2 p = engine->pointers.rectOf(*o).centre();
    engine->pointers.pointerDown(0, p);
    engine->pointers.pointerUp(0, p);
  }

  std::vector<nlohmann::json> trace(const std::string& event) const { return trace_events::only(tracePath, event); }

  std::string shippedSetting(const std::string& key) const {
    std::ifstream in(std::filesystem::path(ZDRIVE_CONTENT_DIR) / "settings.json");
    return nlohmann::json::parse(in)[key].get<std::string>();
  }

  std::shared_ptr<ScriptedInterstitial> ads;
  std::filesystem::path tracePath;

 private:
  static inline int traces_ = 0;
  std::vector<int> keys_, held_;
};
