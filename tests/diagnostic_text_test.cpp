#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "platform/ads/Settings.h"
#include "platform/app/CommandLine.h"
#include "platform/app/InputScript.h"
#include "platform/core/ContentError.h"
#include "platform/core/DiagnosticText.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/ProgressStore.h"

using zd::DiagnosticText;

TEST(DiagnosticText, EscapesWhatATerminalWouldActOnAndCutsLongText) {
  const std::string a64(64, 'a');
  struct Case {
    std::string text, quoted;
  } cases[] = {
      {"Play", "\"Play\""},
      {"", "\"\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab\there\r\n", "\"tab\\x09here\\x0D\\x0A\""},
      {std::string("a\0b", 3), "\"a\\x00b\""},
      {"\x1b[2Jgone\x7f", "\"\\x1B[2Jgone\\x7F\""},
      {"caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x9a\x97", "\"caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x9a\x97\""},  // UTF-8 stays
      {"\xc3", "\"\\xC3\""},                                                                           // cut short
      {"\xff\xfe", "\"\\xFF\\xFE\""},                                                                  // never UTF-8
      {"\xc0\x80", "\"\\xC0\\x80\""},                                                                  // an overlong NUL
      {"\xed\xa0\x80", "\"\\xED\\xA0\\x80\""},                                                         // a surrogate
      {"\xf4\x90\x80\x80", "\"\\xF4\\x90\\x80\\x80\""},                                                // past U+10FFFF
      {"\xc2\x9b"
       "31m",
       "\"\\xC2\\x9B31m\""},  // C1 CSI
      {a64, "\"" + a64 + "\""},
      {a64 + "b", "\"" + a64 + "…\""},
      {std::string(1 << 20, 'x'), "\"" + std::string(64, 'x') + "…\""},
      {std::string(63, 'a') + "\xc3\xa9", "\"" + std::string(63, 'a') + "…\""},  // a character is not split
      {std::string(62, 'a') + "\x01", "\"" + std::string(62, 'a') + "…\""},      // nor an escape
  };
  for (auto& c : cases) EXPECT_EQ(DiagnosticText::quoted(c.text), c.quoted);
  EXPECT_EQ(DiagnosticText::shown("-\x1b"), "-\\x1B");
  EXPECT_EQ(DiagnosticText::shown("\"q\""), "\"q\"");
}

namespace {

// A name as a hostile file or argument gives it: a terminal command, a NUL, then a megabyte.
const std::string kHostile = std::string("\x1b[2J\0", 5) + std::string(1 << 20, 'x');
const std::string kHostileShown = "\\x1B[2J\\x00xxx";
// A stored key may not hold a NUL at all.
const std::string kHostileKey = "\x1b[2J" + std::string(1 << 20, 'x');

std::string jsonText(const std::string& s) { return nlohmann::json(s).dump(); }

std::string errorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

class HostileDiagnostics : public EngineFixture {};

TEST_F(HostileDiagnostics, ShowOutsideTextEscapedAndShort) {
  std::string stored;
  struct Case {
    const char* source;
    std::function<std::string()> message;
  } cases[] = {
      {"scene key",
       [&] {
         return errorOf([&] {
           auto scene = zd::SceneLoader::parse("{\"objects\": [{\"name\": \"A\", " + jsonText(kHostile) + ": 1}]}", "x.json");
           zd::SceneLoader(engine->world).build(scene, 99, "x.json");
         });
       }},
      {"scene object name",
       [&] {
         return errorOf([&] {
           auto scene = zd::SceneLoader::parse("{\"objects\": [{\"name\": " + jsonText(kHostile) + ", \"tag\": 1}]}", "x.json");
           zd::SceneLoader(engine->world).build(scene, 99, "x.json");
         });
       }},
      {"scene field value",
       [&] {
         return errorOf([&] {
           auto scene = zd::SceneLoader::parse(
               "{\"objects\": [{\"name\": \"A\", \"collider\": {\"shape\": " + jsonText(kHostile) + "}}]}", "x.json");
           zd::SceneLoader(engine->world).build(scene, 99, "x.json");
         });
       }},
      {"scene duplicate key",
       [&] {
         return errorOf(
             [&] { zd::SceneLoader::parse("{" + jsonText(kHostile) + ": 1, " + jsonText(kHostile) + ": 2}", "x.json"); });
       }},
      {"script action", [&] { return errorOf([&] { zd::InputScript::parse("at 0 " + kHostile + "\n", "s.txt"); }); }},
      {"script key", [&] { return errorOf([&] { zd::InputScript::parse("at 0 key " + kHostile + "\n", "s.txt"); }); }},
      {"script file", [&] { return errorOf([&] { zd::InputScript::load("/nonexistent/" + kHostile); }); }},
      {"argument value", [&] { return errorOf([&] {
                                 zd::CommandLine::parse({"--headless", "--seed", kHostile});
                               }); }},
      {"unknown option", [&] { return errorOf([&] { zd::CommandLine::parse({"--" + kHostile}); }); }},
      {"unknown command", [&] { return errorOf([&] { zd::CommandLine::parse({kHostile}); }); }},
      {"stored key", [&] { return errorOf([&] {
                             zd::CommandLine::parse({"progress", "set", kHostileKey, "int", "1"});
                           }); }},
      {"settings key",
       [&] { return errorOf([&] {
               zd::Settings::parse(nlohmann::json::object({{kHostile, 1}}), "settings.json");
             }); }},
      {"store folder",
       [&] {
         zd::ProgressStore::open("/dev/null/" + kHostile, [&](const std::string& m) { stored += m; });
         return stored;
       }},
  };
  for (auto& c : cases) {
    std::string message = c.message();
    ASSERT_FALSE(message.empty()) << c.source;
    EXPECT_LT(message.size(), 600u) << c.source << ": " << message.substr(0, 600);
    EXPECT_NE(message.find("\\x1B[2J"), std::string::npos) << c.source << ": " << message.substr(0, 600);
    EXPECT_TRUE(message.find(kHostileShown) != std::string::npos || std::string(c.source) == "stored key")
        << c.source << ": " << message.substr(0, 600);
    EXPECT_NE(message.find("…"), std::string::npos) << c.source << ": " << message.substr(0, 600);
    // Nothing left that a terminal would act on: the message is what escaping it would give.
    EXPECT_EQ(DiagnosticText::shown(message, message.size() * 4), message) << c.source;
  }
}
