#pragma once
#include <memory>
#include <string_view>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"

// An engine over the fuzz fixtures (a tiny scene, no ads) whose diagnostics and game log lines go
// nowhere: the fuzzer's output stays readable and its runs fast.
inline std::unique_ptr<zd::Engine> quietEngine() {
  zd::Diagnostics::setSink([](std::string_view) {});
  zd::EngineConfig config;
  config.contentDir = ZDRIVE_FUZZ_FIXTURES;
  auto engine = std::make_unique<zd::Engine>(std::move(config));
  zd::Log::setSink([](std::string_view) {});  // after the engine, which points it at stdout
  engine->fps = 10;
  return engine;
}
