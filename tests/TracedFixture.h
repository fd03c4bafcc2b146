#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"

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

  std::vector<nlohmann::json> trace(const std::string& event) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
      auto j = nlohmann::json::parse(line);
      if (j["event"] == event) out.push_back(j);
    }
    return out;
  }

  std::filesystem::path tracePath;
  std::vector<std::string> loaded;
};
