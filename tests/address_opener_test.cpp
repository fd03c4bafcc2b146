#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TraceEvents.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/os/AddressOpener.h"
#include "platform/store/ProgressStore.h"

using namespace zd;

namespace {

struct AddressCase {
  const char* address;
  bool openable;
};

// The scheme may be in either case, but a host must follow the two slashes: a port or a path alone
// does not count. A space or newline anywhere, or a character before the scheme, makes the address
// unopenable.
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
    Diagnostics::setSink([this](std::string_view m) {
      std::lock_guard lock(diagnosticsMutex);
      diagnostics.emplace_back(m);
    });
    const char* path = std::getenv("PATH");
    savedPath = path ? path : "";
  }
  void TearDown() override {
    engine.reset();
    Diagnostics::setSink(nullptr);
    setenv("PATH", savedPath.c_str(), 1);
    std::filesystem::remove_all(dir);
  }
  void startEngine(bool headless) {
    EngineConfig config;
    config.contentDir = std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures";
    config.headless = headless;
    engine = std::make_unique<Engine>(std::move(config));
    ASSERT_TRUE(engine->trace.open((dir / "trace.jsonl").string()));
  }
  std::vector<nlohmann::json> opened() const { return trace_events::only(dir / "trace.jsonl", "open_address"); }
  static std::string readWhenWritten(const std::filesystem::path& p) {
    for (int i = 0; i < 500 && !std::filesystem::exists(p.string() + ".done"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // SDL_OpenURL starts the xdg-open it finds on PATH: a test puts its own first (an empty
  // script: none at all).
  void openerOnPath(const std::string& script) {
    auto bin = dir / "bin";
    std::filesystem::create_directories(bin);
    if (!script.empty()) {
      std::ofstream(bin / "xdg-open") << script;
      std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    }
    // The empty case drops the saved PATH, or an xdg-open installed on the machine would be found.
    setenv("PATH", (script.empty() ? bin.string() : bin.string() + ":" + savedPath).c_str(), 1);
  }

  std::filesystem::path dir;
  std::string savedPath;
  std::unique_ptr<Engine> engine;
  std::mutex diagnosticsMutex;
  std::vector<std::string> diagnostics;
};

TEST_F(AddressOpenerTest, OnlyWebAddressesWithAHostAreOpenable) {
  for (const auto& c : kAddresses) EXPECT_EQ(AddressOpener::isOpenable(c.address), c.openable) << c.address;
}

TEST_F(AddressOpenerTest, HeadlessRecordsTheAddressInsteadOfOpeningIt) {
  startEngine(true);
  // The script leaves a file behind when it runs, so the file's absence shows that no opener was
  // started.
  openerOnPath("#!/bin/sh\n: > '" + (dir / "ran").string() + "'\n");
  EXPECT_TRUE(AddressOpener::open("https://example.test/dev?id=1"));
  auto o = opened();
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0]["url"], "https://example.test/dev?id=1");
  EXPECT_TRUE(diagnostics.empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
}

TEST_F(AddressOpenerTest, RefusedAddressesAreADiagnosticAndNothingElse) {
  startEngine(true);
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "https://a.test/\nx"}) {
    diagnostics.clear();
    EXPECT_FALSE(AddressOpener::open(address));
    ASSERT_EQ(diagnostics.size(), 1u) << address;
    EXPECT_NE(diagnostics[0].find("only http and https addresses are opened"), std::string::npos);
    // The third address contains a newline, which must not split the diagnostic over two lines.
    EXPECT_EQ(diagnostics[0].find('\n'), std::string::npos);
  }
  EXPECT_TRUE(opened().empty());
}

TEST_F(AddressOpenerTest, WindowedHandsTheAddressOverAsOneArgumentWithoutAShell) {
  startEngine(false);
  auto out = dir / "args";
  // The script writes its argument count, then each argument followed by a bar. The marker comes
  // last, so the reader does not pick up a half-written file.
  openerOnPath("#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" + out.string() + "'\n: > '" + out.string() + ".done'\n");
  // A shell would expand the substitutions and split at the semicolon and the bar; the single
  // unchanged argument shows that none came between.
  const std::string address = "https://example.test/a?b=1&c=$(touch%20" + (dir / "pwned").string() + ");d=`id`|x";
  ASSERT_TRUE(AddressOpener::open(address));
  EXPECT_EQ(readWhenWritten(out), "1|" + address + "|");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
  EXPECT_TRUE(opened().empty()) << "windowed opens, it does not record";
}

TEST_F(AddressOpenerTest, AMissingOpenerIsADiagnostic) {
  startEngine(false);
  openerOnPath("");
  EXPECT_FALSE(AddressOpener::open("https://example.test/"));
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_NE(diagnostics[0].find("no xdg-open on PATH"), std::string::npos) << diagnostics[0];
}

}  // namespace
