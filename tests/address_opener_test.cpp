#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"
#include "platform/os/AddressOpener.h"

using namespace zd;

namespace {

struct AddressCase {
  const char* address;
  bool openable;
};

const AddressCase kAddresses[] = {
    {"https://play.google.com/store/apps/dev?id=1", true},
    {"http://example.test", true},
    {"HTTPS://Example.test/Path#top", true},
    {"https://user@example.test/", true},
    {"https://example.test:8443/x", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"JavaScript://example.test/%0Aalert(1)", false},
    {"data:text/html,<b>hi</b>", false},
    {"ftp://example.test/", false},
    {"intent://scan/#Intent;scheme=zxing;end", false},
    {"https://", false},
    {"https:///path", false},
    {"https://:80/", false},
    {"https:example.test", false},
    {"//example.test", false},
    {"", false},
    {" https://example.test", false},
    {"https://exa mple.test", false},
    {"https://example.test/\nrm -rf", false},
    {"-https://example.test", false},
};

class AddressOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zdrive-open-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    Diagnostics::setSink([this](std::string_view m) { diagnostics.emplace_back(m); });
  }
  void TearDown() override {
    engine.reset();
    Diagnostics::setSink(nullptr);
    AddressOpener::setProgram("xdg-open");
    std::filesystem::remove_all(dir);
  }
  void startEngine(bool headless) {
    EngineConfig config;
    config.contentDir = std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures";
    config.headless = headless;
    engine = std::make_unique<Engine>(std::move(config));
    ASSERT_TRUE(engine->trace.open((dir / "trace.jsonl").string()));
  }
  std::vector<nlohmann::json> opened() const {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);)
      if (auto j = nlohmann::json::parse(line); j["event"] == "open_address") out.push_back(j);
    return out;
  }
  static std::string readWhenWritten(const std::filesystem::path& p) {
    for (int i = 0; i < 500 && !std::filesystem::exists(p.string() + ".done"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> diagnostics;
};

TEST_F(AddressOpenerTest, OnlyWebAddressesWithAHostAreOpenable) {
  for (const auto& c : kAddresses) EXPECT_EQ(AddressOpener::isOpenable(c.address), c.openable) << c.address;
}

TEST_F(AddressOpenerTest, HeadlessRecordsTheAddressInsteadOfOpeningIt) {
  startEngine(true);
  AddressOpener::setProgram((dir / "must-not-run").string());
  EXPECT_TRUE(AddressOpener::open("https://example.test/dev?id=1"));
  auto o = opened();
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0]["url"], "https://example.test/dev?id=1");
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(AddressOpenerTest, RefusedAddressesAreADiagnosticAndNothingElse) {
  startEngine(true);
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "https://a.test/\nx"}) {
    diagnostics.clear();
    EXPECT_FALSE(AddressOpener::open(address));
    ASSERT_EQ(diagnostics.size(), 1u) << address;
    EXPECT_NE(diagnostics[0].find("only http and https addresses are opened"), std::string::npos);
    EXPECT_EQ(diagnostics[0].find('\n'), std::string::npos);
  }
  EXPECT_TRUE(opened().empty());
}

TEST_F(AddressOpenerTest, WindowedHandsTheAddressOverAsOneArgumentWithoutAShell) {
  startEngine(false);
  auto out = dir / "args";
  auto opener = dir / "opener";
  {
    std::ofstream s(opener);
    s << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << "'\ntouch '" << out.string() << ".done'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  AddressOpener::setProgram(opener.string());
  const std::string address = "https://example.test/a?b=1&c=$(touch%20" + (dir / "pwned").string() + ");d=`id`|x";
  ASSERT_TRUE(AddressOpener::open(address));
  EXPECT_EQ(readWhenWritten(out), "1|" + address + "|");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_TRUE(opened().empty()) << "windowed opens, it does not record";
}

TEST_F(AddressOpenerTest, AMissingOpenerIsADiagnostic) {
  startEngine(false);
  AddressOpener::setProgram((dir / "no-such-opener").string());
  EXPECT_FALSE(AddressOpener::open("https://example.test/"));
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_NE(diagnostics[0].find("cannot start"), std::string::npos);
}

}  // namespace
