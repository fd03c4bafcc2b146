#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "platform/app/InputScript.h"
#include "platform/core/ContentError.h"
#include "platform/core/NumberText.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

using namespace zd;

namespace {

// Turns the ContentError into its message. An empty result means the text was accepted, and the
// caller's search for a message part then fails; another exception type is not caught here and
// fails the test by itself.
std::string errorOf(const std::string& text) {
  try {
    InputScript::parse(text, "s.txt");
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

// Every line the checker lets through must run: the numbers it reads are the ones it checked.
TEST(ScriptLines, NumbersOutOfRangeAreErrorsOfTheirLine) {
  // The numbers sit just past a limit: 1e39 and -3.5e38 are beyond the largest float, about
  // 3.4e38, 2147483648 is one more than the largest 32-bit int, and 1e400 is more than a double
  // holds.
  struct Case {
    // A std::string and not a char pointer, because two cases hold NUL bytes. They pass their
    // length (22 and 24) explicitly, or the text would end at the first NUL.
    std::string line;
    std::string says;
  } cases[] = {
      {"at 0 mouse move 1e39 1", "mouse move needs X Y"},
      {"at 0 mouse move 1 -3.5e38", "mouse move needs X Y"},
      {"at 0 mouse down 1e39", "mouse down needs BUTTON 0, 1 or 2"},
      {"at 0 touch 0 down 1 inf", "touch X and Y must be numbers"},
      {"at 0 touch 0 down nan 1", "touch X and Y must be numbers"},
      {"at 0 touch 2147483648 down 1 1", "touch ID must be a whole number from 0 to 2147483647"},
      {"at 0 touch 1.5 down 1 1", "touch ID must be a whole number"},
      {"at 0 touch +1 down 1 1", "touch ID must be a whole number"},
      {std::string("at 0 touch \0\0 down 1 1", 22), "touch ID must be a whole number"},
      {"at 0 touchui 99999999999 down total", "touchui ID must be a whole number from 0 to 2147483647"},
      {std::string("at 0 touchui \0 down Play", 24), "touchui ID must be a whole number"},
      {"at 0 touchui 0 down Play 1e39 0", "touchui DX and DY must be numbers a float can hold"},
      {"at 0 touchui 0 down Play 0 0x10", "touchui DX and DY must be numbers"},
      {"at 1e400 tap Play", "T must be a number of seconds"},
      {"at +1 tap Play", "T must be a number of seconds"},
  };
  for (auto& c : cases) {
    std::string error = errorOf("# first line\n" + c.line + "\n");
    EXPECT_NE(error.find(c.says), std::string::npos) << "line: " << c.line << "\nsaid: " << error;
    EXPECT_NE(error.find("s.txt:2:"), std::string::npos) << error;
  }
}

class ScriptRun : public EngineFixture {};

// Counterpart of the range errors: 3.4e38 still fits a float, 1e-50 is too small for a float to
// tell from zero, and 2147483647 is the largest ID. Nowhere names an object that this test does
// not make, and the step must still not throw.
TEST_F(ScriptRun, AcceptedExtremeNumbersRunWithoutFailing) {
  InputScript script = InputScript::parse(
      "at 0 touch 0 down 1e-50 1\n"
      "at 0 mouse move 3.4e38 -3.4e38\n"
      "at 0 touch 2147483647 down 5 5\n"
      "at 0 touchui 2147483647 down Nowhere -3e38 3e38\n"
      "at 0.05 touch 0 up 1e-50 1\n",
      "s.txt");
  ASSERT_EQ(script.actions().size(), 5u);
  // Time 0 makes the first four lines due. The feed at 0.1 passes the line at 0.05, after which no
  // action is left and finished() turns true.
  script.feed(*engine, 0);
  frames(1);
  script.feed(*engine, 0.1);
  EXPECT_TRUE(script.finished());
  EXPECT_EQ(engine->input.mousePosition().x, 3.4e38f);
}

// Counts the clicks that reach it.
class ClickProbe : public Component {
 public:
  int clicks = 0;
  void onPointerClick(const PointerEvent&) override { ++clicks; }
  static void reflect(ClassBuilder<ClickProbe>&) {}
};
ZD_REGISTER_COMPONENT(ClickProbe);

// A script that looks away lets go of what it holds, as a window that loses focus does: the
// game sees every key, button and stick come up that frame, and a held button no click.
TEST_F(ScriptRun, LookingAwayLetsGoOfEverythingTheScriptHolds) {
  for (const char* away : {"focus lost", "background enter"}) {
    SCOPED_TRACE(away);
    makeEngine(std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures");
    GameObject& gas = object("Gas");
    auto& rect = gas.addComponent<RectTransform>();
    rect.size = {200, 200};
    auto& pedal = gas.addComponent<Button>();
    auto& probe = gas.addComponent<ClickProbe>();
    InputScript script = InputScript::parse(std::string("at 0 keydown w\n"
                                                        "at 0 pad a down\n"
                                                        "at 0 pad dpleft down\n"
                                                        "at 0 axis lefty -1\n"
                                                        "at 0 axis triggerright 1\n"
                                                        "at 0 mouse down 1\n"
                                                        "at 0 touch 4 down 10 10\n"
                                                        "at 0 touchui 0 down Gas\n"
                                                        "at 0.1 ") +
                                                away + "\n",
                                            "s.txt");
    double t = 0;
    engine->addWork(Engine::Phase::Input, [&] { script.feed(*engine, t); });
    frames(1);
    const InputState& in = engine->input;
    ASSERT_TRUE(in.getKey('w') && in.getPadButton(PadButton::A) && in.getMouseButton(1) && pedal.pressed());
    ASSERT_EQ(in.padMove(), Vec2(-1, 1));
    t = 0.1;
    frames(1);
    EXPECT_TRUE(in.getKeyUp('w'));
    EXPECT_FALSE(in.getKey('w'));
    EXPECT_TRUE(in.getPadButtonUp(PadButton::A));
    EXPECT_FALSE(in.getPadButton(PadButton::DpadLeft));
    EXPECT_EQ(in.padMove(), Vec2(0, 0));
    EXPECT_EQ(in.padAxis(PadAxis::TriggerRight), 0);
    EXPECT_TRUE(in.getMouseButtonUp(1));
    ASSERT_FALSE(in.touches().empty());
    for (const Touch& touch : in.touches()) EXPECT_EQ(touch.phase, TouchPhase::Ended);
    EXPECT_FALSE(pedal.pressed());
    EXPECT_EQ(probe.clicks, 0) << "letting go because the player looked away is no click";
  }
}

TEST(ScriptFile, ADirectoryOrAnEndlessFileIsRefused) {
  auto dir = std::filesystem::temp_directory_path();
  for (auto [file, says] :
       {std::pair{dir.string(), "is a directory"}, std::pair{std::string("/dev/zero"), "longer than 4 MiB"}}) {
    try {
      InputScript::load(file);
      ADD_FAILURE() << file << " accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()), file + ": " + says + ", not a script");
    }
  }
}

// The decimal forms a script or option may use, read the same on every target.
TEST(NumberTextReal, TheWholeTextIsOneFiniteDecimalNumber) {
  struct Case {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"1", 1},
      {"-2.5", -2.5},
      {"1e3", 1000},
      {"1E-2", 0.01},
      {".5", 0.5},
      {"5.", 5},
      {"1e-50", 1e-50},
      {"", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1e", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e309", std::nullopt},
      {"1e-400", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberText::real(c.text, -1e300, 1e300), c.value);
  }
  EXPECT_EQ(NumberText::real("7", 0, 5), std::nullopt) << "outside the caller's range";
}
