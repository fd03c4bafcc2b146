#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"

using zd::CommandLine;

namespace {

// A list that parses gives an empty text. No expected fragment is found in that, so a bad argument
// that gets accepted fails its row.
std::string errorOf(const std::vector<std::string>& args) {
  try {
    CommandLine::parse(args);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "";
}

}  // namespace

// After `progress set` the next three words are taken by position, so "-5" is a value and not an
// option. A `--` lets even "--data-dir" be the value. --force is accepted before the command as
// well as after the value.
TEST(CommandLine, ProgressSetTakesWordsThatLookLikeOptionsAsValues) {
  struct Case {
    std::vector<std::string> args;
    std::string key, type, value;
    bool force;
  } cases[] = {
      {{"progress", "set", "TotalCoins", "int", "-5"}, "TotalCoins", "int", "-5", false},
      {{"progress", "set", "TotalCoins", "int", "-2147483648", "--data-dir", "d"}, "TotalCoins", "int", "-2147483648", false},
      {{"progress", "set", "--", "Sound", "string", "--data-dir"}, "Sound", "string", "--data-dir", false},
      {{"progress", "set", "Sound", "string", "-"}, "Sound", "string", "-", false},
      {{"--force", "progress", "set", "Anything", "string", "x"}, "Anything", "string", "x", true},
      {{"progress", "set", "TotalCoins", "string", "lots", "--force"}, "TotalCoins", "string", "lots", true},
  };
  for (auto& c : cases) {
    CommandLine cl = CommandLine::parse(c.args);
    EXPECT_EQ(cl.mode, CommandLine::Mode::ProgressSet);
    EXPECT_EQ(cl.key, c.key);
    EXPECT_EQ(cl.type, c.type);
    EXPECT_EQ(cl.value, c.value);
    EXPECT_EQ(cl.force, c.force);
  }
  // Once the value has been read, --data-dir is an option again.
  EXPECT_EQ(CommandLine::parse({"progress", "set", "Sound", "string", "On", "--data-dir", "d"}).dataDir, "d");
}

TEST(CommandLine, BadArgumentsAreOneLineSayingWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--headless", "--seed", "4294967296"}, "--seed needs a whole number from 0 to 4294967295, not \"4294967296\""},
      {{"--headless", "--seed", "-1"}, "from 0 to 4294967295"},
      {{"--headless", "--seed", "1e300"}, "from 0 to 4294967295"},
      {{"--headless", "--fps", "30.5"}, "--fps needs a whole number from 1 to 1000"},
      {{"--headless", "--seconds", "1e400"}, "--seconds needs a number from 0 to 86400"},
      {{"--headless", "--seconds", " 5"}, "--seconds needs a number"},
      {{"--size", "64x99999999999999999999"}, "--size needs a whole number from 64 to 8192"},
      {{"--size", "10x"}, "not \"10x\""},  // the whole value, whichever side is wrong
      {{"--size", "1280x10"}, "not \"1280x10\""},
      {{"--size", "x720"}, "not \"x720\""},
      {{"--size", "1280"}, "--size needs WxH, not \"1280\""},
      {{"progress", "set", "TotalCoins", "int", "2147483648"}, "is not a 32-bit integer"},
      {{"progress", "set", "TotalCoins", "int", "-2147483649"}, "is not a 32-bit integer"},
      {{"progress", "set", "TotalCoins", "int", " 5"}, "\" 5\" is not a 32-bit integer"},
      {{"progress", "set", "TotalCoins", "int", "+5"}, "\"+5\" is not a 32-bit integer"},
      {{"progress", "set", "TotalCoins", "int", "5 "}, "is not a 32-bit integer"},
      {{"progress", "set", "Totalcoins", "int", "5"}, "no key \"Totalcoins\" (it keeps BikeBuy1, BikeBuy2, CarBuy, Coins"},
      {{"progress", "set", "TotalCoins", "string", "5"}, "\"TotalCoins\" holds an int, not a string (--force"},
      {{"progress", "set", "Sound", "int", "1"}, "\"Sound\" holds a string, not an int"},
      {{"progress", "set", "Sound", "string", "On\nTotalCoins\tint\t99"}, "may not hold a tab, line break or NUL"},
      {{"progress", "set", "Sound\tx", "string", "On", "--force"}, "may not hold a tab"},
      {{"progress", "set", "X", "string", std::string("a\0b", 3), "--force"}, "NUL"},
      {{"progress", "set", "Sound", "string"}, "usage: zdrive progress"},
      {{"--headless", "--force"}, "--force is only for progress set"},
      {{"progress", "--force"}, "--force is only for progress set"},
      {{"--headless", "-5"}, "unknown option -5"},
      {{"--headless", "--body-hashes", "0"}, "--body-hashes needs a whole number from 1 to 1000000"},
      {{"--body-hashes", "10"}, "--body-hashes traces a headless run; add --headless"},
  };
  for (auto& c : cases) {
    std::string error = errorOf(c.args);
    EXPECT_NE(error.find(c.says), std::string::npos) << "said: " << error << "\nexpected: " << c.says;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// 4294967295 is 2^32 - 1, the largest unsigned 32-bit number; a signed 32-bit parse would lose it.
TEST(CommandLine, TheSeedTakesEveryThirtyTwoBitValue) {
  EXPECT_EQ(CommandLine::parse({"--headless", "--seed", "4294967295"}).seed, 4294967295ULL);
  EXPECT_EQ(CommandLine::parse({"--headless", "--seed", "0"}).seed, 0ULL);
}
