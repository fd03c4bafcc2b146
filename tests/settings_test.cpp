#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/Ads.h"
#include "platform/ads/HouseInterstitialService.h"
#include "platform/ads/Settings.h"
#include "platform/ads/TracedInterstitialService.h"
#include "platform/ads/UnavailableInterstitialService.h"
#include "platform/app/Engine.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/store/ProgressStore.h"

using namespace zd;

namespace {

// A complete, valid file. The error cases made by with() change a single key of it, so each has
// one cause for its error.
const char* const kGood = R"({
  "adService": "house",
  "interstitialAdUnitId": "unit-1",
  "houseAdLoadSeconds": 0.25,
  "developerPageAddress": "https://example.test/dev?id=1",
  "rewardedVideoGameId": "game-1"
})";

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the XXXXXX, so the pattern must be a writable string that
    // outlives the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "zdrive-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    file = dir / "settings.json";
  }
  void TearDown() override {
    // The sink captures the fixture. Left in place, a later message would be written into an
    // object that no longer exists.
    Diagnostics::setSink(nullptr);
    std::filesystem::remove_all(dir);
  }
  void write(const std::string& text) { std::ofstream(file) << text; }
  // The engine as the game starts it over this folder, with its diagnostics collected.
  std::unique_ptr<Engine> startEngine() {
    // Set before the Engine is built, because the messages about the settings come while it
    // starts.
    Diagnostics::setSink([this](std::string_view m) { diagnostics.emplace_back(m); });
    EngineConfig config;
    config.contentDir = dir;
    return std::make_unique<Engine>(std::move(config));
  }
  // Ads hands out a tracing wrapper, and inner() is the service behind it, whose real type the
  // tests ask for. The cast is unchecked and relies on the wrapper being there even after the
  // engine is gone.
  static InterstitialService& serving() { return static_cast<TracedInterstitialService&>(Ads::interstitial()).inner(); }

  std::filesystem::path dir, file;
  std::vector<std::string> diagnostics;
};

TEST_F(SettingsFile, ShippedSettingsAreValid) {
  Settings s = Settings::load(std::filesystem::path(ZDRIVE_CONTENT_DIR) / "settings.json");
  EXPECT_EQ(s.adService, "house");
  EXPECT_FALSE(s.interstitialAdUnitId.empty());
  EXPECT_FALSE(s.rewardedVideoGameId.empty());
  EXPECT_EQ(s.developerPageAddress.rfind("https://", 0), 0u);
  EXPECT_EQ(s.webGameAddress.rfind("https://", 0), 0u) << "where shared runs' links lead";
}

TEST_F(SettingsFile, ReadsEveryValue) {
  write(kGood);
  Settings s = Settings::load(file);
  EXPECT_EQ(s.adService, "house");
  EXPECT_EQ(s.interstitialAdUnitId, "unit-1");
  EXPECT_FLOAT_EQ(s.houseAdLoadSeconds, 0.25f);
  EXPECT_EQ(s.developerPageAddress, "https://example.test/dev?id=1");
  EXPECT_EQ(s.rewardedVideoGameId, "game-1");
}

struct BadSettings {
  const char* label;
  std::string text;
  // It may also hold the position that follows the file name, as ":3:3: malformed JSON" does.
  std::string says;  // part of the one-line error, after the file name
};

// The value is JSON text, so a string brings its own quotes: "\"admob\"" is a string and "1" a
// number. An empty value removes the key, and an unknown key is added beside the good ones. The
// text goes through the JSON parser, so malformed files and 1e309 have to be written out as raw
// text.
std::string with(const std::string& key, const std::string& value) {
  auto j = nlohmann::json::parse(kGood);
  if (value.empty())
    j.erase(key);
  else
    j[key] = nlohmann::json::parse(value);
  return j.dump(2);
}

// googletest finds this by name and prints the label for a parameter, not its raw bytes.
void PrintTo(const BadSettings& c, std::ostream* os) { *os << c.label; }

class SettingsErrors : public SettingsFile, public ::testing::WithParamInterface<BadSettings> {};

// Three rules hold for each error: it begins with the full path, contains the expected part and
// has no line break, so that it fits on one diagnostic line.
TEST_P(SettingsErrors, AreOneLineNamingTheFile) {
  write(GetParam().text);
  try {
    Settings::load(file);
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    std::string m = e.what();
    EXPECT_EQ(m.rfind(file.string(), 0), 0u) << m;
    EXPECT_NE(m.find(GetParam().says), std::string::npos) << m;
    EXPECT_EQ(m.find('\n'), std::string::npos) << m;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsErrors,
    ::testing::Values(
        BadSettings{"Malformed", "{\n  \"adService\": \"house\",\n  oops\n}", ":3:3: malformed JSON"},
        BadSettings{"NotAnObject", "[1, 2]", "must be a JSON object"},
        BadSettings{"UnknownKey", with("adServise", "\"house\""), "unknown key \"adServise\""},
        BadSettings{"MissingAdUnit", with("interstitialAdUnitId", ""), "\"interstitialAdUnitId\" is missing"},
        BadSettings{"MissingGameId", with("rewardedVideoGameId", ""), "\"rewardedVideoGameId\" is missing"},
        BadSettings{"AdServiceNotText", with("adService", "1"), "\"adService\" must be a string"},
        BadSettings{"UnknownService", with("adService", "\"admob\""), "must be \"house\" or \"unavailable\", not \"admob\""},
        BadSettings{"EmptyAdUnit", with("interstitialAdUnitId", "\"\""), "\"interstitialAdUnitId\" must be a non-empty"},
        BadSettings{"AdUnitWithSpace", with("interstitialAdUnitId", "\"a b\""), "\"interstitialAdUnitId\" must be"},
        BadSettings{"FileAddress", with("developerPageAddress", "\"file:///etc/passwd\""), "must be an http or https"},
        BadSettings{"ScriptAddress", with("developerPageAddress", "\"javascript:alert(1)\""), "must be an http or https"},
        BadSettings{"AddressWithNewline", with("developerPageAddress", "\"https://a.test/\\nx\""),
                    "\\x0A"},  // escaped as every diagnostic escapes outside text
        BadSettings{"WebPageNotAnAddress", with("webGameAddress", "\"zdrive\""), "\"webGameAddress\" must be an http"},
        BadSettings{"WebPageWithFragment", with("webGameAddress", "\"https://a.test/#run=x\""), "without a fragment"},
        BadSettings{"NegativeLoad", with("houseAdLoadSeconds", "-1"), "\"houseAdLoadSeconds\" must be"},
        BadSettings{"EndlessLoad", with("houseAdLoadSeconds", "100"), "from 0 to 30"},
        BadSettings{"LoadAsText", with("houseAdLoadSeconds", "\"fast\""), "\"houseAdLoadSeconds\" must be"},
        BadSettings{"NumberNoDoubleHolds", "{\n  \"houseAdLoadSeconds\": 1e309\n}", ":2:29: number out of range"}),
    [](const auto& info) { return std::string(info.param.label); });

// SetUp makes the folder but no file, so nothing has to be removed first.
TEST_F(SettingsFile, MissingFileIsAnErrorNamingIt) {
  try {
    Settings::load(file);
    FAIL() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()), file.string() + ": no settings file");
  }
}

TEST_F(SettingsFile, EngineStartSetsUpTheChosenService) {
  write(kGood);
  auto engine = startEngine();
  EXPECT_TRUE(diagnostics.empty());
  EXPECT_NE(dynamic_cast<HouseInterstitialService*>(&serving()), nullptr);
  EXPECT_EQ(Ads::adUnitId(), "unit-1");
  EXPECT_EQ(Ads::developerPageAddress(), "https://example.test/dev?id=1");
  EXPECT_EQ(Ads::rewardedVideoGameId(), "game-1");
  // Destroying the engine must put the unavailable service back, since Ads can still be called
  // afterwards.
  engine.reset();
  EXPECT_NE(dynamic_cast<UnavailableInterstitialService*>(&serving()), nullptr) << "nothing outlives the engine";
}

TEST_F(SettingsFile, AnUnusableFileTurnsAdsOffWithOneLine) {
  for (const std::string& text :
       {std::string("{"), with("adService", "\"admob\""), std::string("{\"houseAdLoadSeconds\": 1e309}"), std::string()}) {
    diagnostics.clear();
    if (text.empty())
      std::filesystem::remove(file);
    else
      write(text);
    auto engine = startEngine();
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].rfind(file.string(), 0), 0u) << diagnostics[0];
    EXPECT_NE(diagnostics[0].find("no ads this run"), std::string::npos);
    EXPECT_NE(dynamic_cast<UnavailableInterstitialService*>(&serving()), nullptr);
    EXPECT_EQ(Ads::adUnitId(), "");
  }
}

}  // namespace
