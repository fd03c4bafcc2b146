#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "TraceEvents.h"

// A physics fixture whose engine writes a trace, read back by event, and which keeps the
// names of the scenes it loaded.
class TracedFixture : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    // The process in the name: the same test run by another build at the same time has a file of its own.
    tracePath = std::filesystem::temp_directory_path() /
                ("zdrive-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                 std::to_string(getpid()) + ".jsonl");
    ASSERT_TRUE(engine->trace.open(tracePath.string()));
    engine->scenes.onLoaded([this](const std::string& name) { loaded.push_back(name); });
  }
  void TearDown() override {
    PhysicsFixture::TearDown();
    std::filesystem::remove(tracePath);
  }

  std::vector<nlohmann::json> trace(const std::string& event) const { return trace_events::only(tracePath, event); }

  std::filesystem::path tracePath;
  std::vector<std::string> loaded;
};
