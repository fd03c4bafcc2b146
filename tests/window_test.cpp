// The windowed game: no display, screenshots and their check, the UI drawn where the headless
// layout puts it, and a real window under X driven by xdotool. Tests that need a display skip
// without one; ./scripts/test runs them under xvfb-run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "ContentCopy.h"
#include "EngineFixture.h"
#include "RunGame.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

extern char** environ;

using namespace zd;

namespace {

// A DISPLAY that is set but empty counts as none.
bool hasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// The shell looks the name up, so builtins count as well as programs on the PATH, and its messages
// are thrown away.
bool hasProgram(const std::string& name) { return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0; }

// What a shell command printed on stdout.
std::string output(const std::string& command) {
  // Stays empty when the command can't be started. The exit status is not returned, which is why
  // callers that need it add "echo rc=$?" and search the text for it.
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// Polls every 50 ms on a clock that changes to the system time don't touch. The last call after
// the deadline catches a condition that came true during the final sleep, and means that even zero
// seconds tests it once.
bool waitUntil(const std::function<bool()>& done, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

bool traceHasScene(const std::filesystem::path& trace, const std::string& scene) {
  // The trace is read again from the start on each call, as the game is still adding to it. A file
  // that isn't there yet gives no lines and so false.
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    auto e = nlohmann::json::parse(line, nullptr, false);  // the last line may still be half written
    // The discarded check has to come first, since a half-written line has no fields to look up. A
    // missing field reads as null, which equals no string.
    if (!e.is_discarded() && e["event"] == "scene_loaded" && e["scene"] == scene) return true;
  }
  return false;
}

// The game running in the background, its output in files.
class GameProcess {
 public:
  // Starts the game at once. `dir` must already exist, because both output files are created in
  // it.
  GameProcess(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    std::vector<std::string> argv{ZDRIVE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // These pointers lead into argv's strings, so argv must be complete before they are taken and
    // must not change until the spawn is done. The null pointer added last ends the list, as exec
    // expects.
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The child gets an empty stdin and can't wait for the terminal. Its stdout and stderr go to
    // files that the tests print when something fails.
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, (dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // posix_spawn returns an error number and leaves errno alone. On failure pid_ is set to -1,
    // which started() and running() take as no process.
    if (posix_spawn(&pid_, raw[0], &files, nullptr, raw.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
  }
  // Cleans up when a failed assertion leaves a test early. After the kill the child is waited for,
  // so no zombie stays behind.
  ~GameProcess() {
    if (running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // More than a question: it also collects the exit status. A child can be waited for only once,
  // so the result is kept in exited_ and code_ and later calls don't ask again. With WNOHANG,
  // waitpid gives 0 while the child still runs. A child ended by a signal gets code -1.
  bool running() {
    if (pid_ <= 0 || exited_) return false;
    int status;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return !exited_;
  }
  // Needs a process that started, which the tests assert first: to kill(), a pid of -1 means every
  // process it may signal.
  void stop() { kill(pid_, SIGTERM); }  // SDL turns it into a quit, as closing the window does
  // The exit code once it has ended within `seconds`, or -2.
  int waitForExit(double seconds) {
    // Each poll goes through running(), which is what fills in code_. The -2 for a timeout stays
    // apart from the -1 of a child killed by a signal.
    waitUntil([&] { return !running(); }, seconds);
    return exited_ ? code_ : -2;
  }

 private:
  pid_t pid_ = -1;
  // Once set, the pid is neither waited for nor signalled again; the system may have given it to
  // another process by then.
  bool exited_ = false;
  int code_ = -1;
};

}  // namespace

TEST(WindowRun, WithoutADisplayItSaysSoOnOneLineAndExits2) {
  // SDL_VIDEODRIVER is removed too, since it could pick a driver that needs no display and the
  // game would then open its window.
  GameRun r = runGame({}, "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("zdrive: window: no display available"), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(WindowRun, BadContentIsReportedBeforeAWindowOpens) {
  auto dir = freshDir("badscript");
  std::ofstream(dir / "script.txt") << "at 1 jump Play\n";
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"--scene", "Nowhere"}, {"--script", (dir / "script.txt").string()}}) {
    SCOPED_TRACE(args[0]);
    GameRun r = runGame(args, "env -u DISPLAY");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err.find("no display"), std::string::npos) << "the content is checked first: " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  std::filesystem::remove_all(dir);
}

TEST(ScreenshotCheck, RejectsABlankImage) {
  auto dir = freshDir("blank");
  PixelImage blank{1280, 720, std::vector<std::uint8_t>(1280 * 720 * 4, 0)};
  // Only the third byte of each four-byte pixel is set, so the image has exactly one colour.
  for (size_t i = 0; i < blank.pixels.size(); i += 4) blank.pixels[i + 2] = 200;  // all one blue
  std::string error;
  ASSERT_TRUE(blank.savePng((dir / "blank.png").string(), error)) << error;
  std::string cmd = shellQuote(ZDRIVE_SCREENSHOT_CHECK) + " " + shellQuote((dir / "blank.png").string()) + " --at 3";
  // The checker's exit code is printed after its report, so both can be read from one string.
  std::string report = output(cmd + "; echo rc=$?");
  EXPECT_NE(report.find("rc=1"), std::string::npos) << report;
  EXPECT_NE(report.find("1 distinct colours"), std::string::npos) << report;
  EXPECT_NE(report.find("  FAIL "), std::string::npos) << "the menu's labels are missing: " << report;
  std::filesystem::remove_all(dir);
}

// Two levels at the same moment of the same drive: in each the road ahead of the car shows and
// each looks unlike the other. Painted over with the field beside it, the road is missed; a shot
// held against itself is no different.
TEST(ScreenshotCheck, TheRoadAheadShowsAndTwoLevelsLookApart) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
  auto dir = freshDir("levels");
  const std::string script = std::string(ZDRIVE_TEST_DIR) + "/scripts/autopilot_level.txt";
  // Takes one screenshot eight seconds into the scripted drive and returns its path.
  auto shot = [&](const std::string& scene) {
    const std::string png = (dir / (scene + ".png")).string();
    // Both levels start without stored data, so the second run can't be changed by what the first
    // one saved.
    std::filesystem::remove_all(dir / "data");
    GameRun r = runGame({"--screenshot", png, "--at", "8", "--size", "800x360", "--scene", scene, "--script", script,
                         "--data-dir", (dir / "data").string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return png;
  };
  // Runs the checker with the same moment, scene and script as the shot, so that it works out the
  // car's place on the road for the same drive.
  auto check = [&](const std::string& png, const std::string& scene, const std::string& more) {
    return output(shellQuote(ZDRIVE_SCREENSHOT_CHECK) + " " + shellQuote(png) + " --at 8 --scene " + scene + " --script " +
                  shellQuote(script) + " " + more + "; echo rc=$?");
  };
  const std::string day = shot("Level1"), night = shot("Level5");
  // Each level is held against the other, so the difference has to be found both ways round.
  for (auto [png, scene, other] : {std::tuple{day, "Level1", night}, std::tuple{night, "Level5", day}}) {
    std::string report = check(png, scene, "--road-ahead --differs-from " + shellQuote(other));
    EXPECT_NE(report.find("ok   road ahead"), std::string::npos) << report;
    EXPECT_NE(report.find("ok   differs from"), std::string::npos) << report;
    EXPECT_NE(report.find("rc=0"), std::string::npos) << report;
  }
  std::string self = check(day, "Level1", "--differs-from " + shellQuote(day));
  EXPECT_NE(self.find("FAIL differs from"), std::string::npos) << self;
  EXPECT_NE(self.find("rc=1"), std::string::npos) << self;

  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
  // and is not used.
  unsigned char* rgba = stbi_load(day.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(rgba, nullptr);
  // The pixels are copied into the vector, so stb's buffer can be freed right after. Widening w
  // first keeps the product in size_t.
  PixelImage painted{w, h, std::vector<std::uint8_t>(rgba, rgba + std::size_t(w) * h * 4)};
  stbi_image_free(rgba);
  // A sample from the field left of the road, 10% across and 30% down. In the 800 x 360 shot that
  // is pixel (80, 108).
  const std::uint8_t* field = &painted.pixels[(std::size_t(h * 3 / 10) * w + w / 10) * 4];
  const std::uint8_t green[4] = {field[0], field[1], field[2], 255};
  // Covers the middle fifth of the width from 28% to 42% of the height: columns 320 to 479 and
  // rows 100 to 150 here. The rest of the shot stays as it was, so the check fails over the road
  // alone.
  for (int y = h * 28 / 100; y < h * 42 / 100; ++y)
    for (int x = w * 40 / 100; x < w * 60 / 100; ++x) std::copy(green, green + 4, &painted.pixels[(std::size_t(y) * w + x) * 4]);
  std::string error;
  const std::string paintedPng = (dir / "painted.png").string();
  ASSERT_TRUE(painted.savePng(paintedPng, error)) << error;
  std::string report = check(paintedPng, "Level1", "--road-ahead");
  EXPECT_NE(report.find("FAIL road ahead"), std::string::npos) << report;
  EXPECT_NE(report.find("rc=1"), std::string::npos) << report;
  std::filesystem::remove_all(dir);
}

// A label too faint for what lies behind it and a button smaller than a finger fail the check;
// the shipped menu passes both (ScreenshotOfTheMenuShowsItsLabels).
TEST(ScreenshotCheck, AFaintLabelAndASmallButtonFail) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
  ContentCopy content;
  const auto menuPath = content.dir() / "scenes" / "Menu.json";
  std::string menu;
  {
    std::ifstream in(menuPath);
    menu.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto replace = [&](const std::string& from, const std::string& to) {
    const auto at = menu.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    menu.replace(at, from.size(), to);
  };
  // Mid grey is too dark for an outline and too light for the olive ground; the top-right
  // button is made a strip a third of a finger high, its label with it.
  replace(R"("key": "menu.drag_to_spin", "fontSize": 28, "color": [1, 1, 1, 1])",
          R"("key": "menu.drag_to_spin", "fontSize": 28, "color": [0.45, 0.45, 0.42, 1])");
  replace(R"("name": "More", "position": [-150, -62, 0], "rect": {"anchor": [1, 1], "size": [240, 84]})",
          R"("name": "More", "position": [-150, -62, 0], "rect": {"anchor": [1, 1], "size": [240, 18]})");
  content.write("scenes/Menu.json", menu);

  auto dir = freshDir("faint");
  const std::string png = (dir / "menu.png").string();
  const std::string env = "ZDRIVE_CONTENT=" + shellQuote(content.dir().string());
  GameRun r = runGame({"--screenshot", png, "--at", "3", "--scene", "Menu", "--data-dir", (dir / "data").string()}, env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string report =
      output(env + " " + shellQuote(ZDRIVE_SCREENSHOT_CHECK) + " " + shellQuote(png) + " --at 3 --scene Menu; echo rc=$?");
  auto line = [&](const std::string& start) {
    const auto at = report.find(start);
    return at == std::string::npos ? std::string() : report.substr(at, report.find('\n', at) - at);
  };
  EXPECT_NE(line("FAIL Canvas/DragHint").find("(need 4.5:1)"), std::string::npos) << report;
  EXPECT_NE(line("FAIL touch target Canvas/More:"), "") << report;
  EXPECT_NE(line("ok   touch target Canvas/Play:"), "") << report;
  EXPECT_NE(line("ok   Canvas/Play/Label"), "") << report;
  EXPECT_NE(report.find("rc=1"), std::string::npos) << report;
  std::filesystem::remove_all(dir);
}

TEST(WindowRun, ScreenshotOfTheMenuShowsItsLabels) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
  auto dir = freshDir("shot");
  auto png = (dir / "menu.png").string();
  GameRun r = runGame({"--screenshot", png, "--at", "3", "--data-dir", (dir / "data").string(), "--size", "960x540"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string report = output(shellQuote(ZDRIVE_SCREENSHOT_CHECK) + " " + shellQuote(png) + " --at 3; echo rc=$?");
  EXPECT_NE(report.find("960x540"), std::string::npos) << report;
  EXPECT_NE(report.find("  ok   "), std::string::npos) << report;
  EXPECT_EQ(report.find("FAIL"), std::string::npos) << report;
  EXPECT_NE(report.find("rc=0"), std::string::npos) << report;

  GameRun bad =
      runGame({"--screenshot", (dir / "no/such/dir/x.png").string(), "--at", "0.1", "--data-dir", (dir / "data").string()});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("no/such/dir/x.png"), std::string::npos) << bad.err;
  std::filesystem::remove_all(dir);
}

// The pixels land where the headless layout (the one scripted taps use) puts each element.
class UiParity : public EngineFixture {};

// The same objects are laid out anew for each of three window shapes. For every square, the
// layout's rectangle, the hit test and the drawn pixels have to agree.
TEST_F(UiParity, DrawnPixelsMatchTheHeadlessLayoutAtEverySize) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
  struct Square {
    const char* name;
    Vec2 anchor, offset, size;
    const char* parent;
    Color color;
  };
  const Square squares[] = {
      {"TopLeft", {0, 1}, {80, -60}, {120, 80}, nullptr, {1, 0, 0, 1}},
      {"BottomRight", {1, 0}, {-100, 70}, {140, 90}, nullptr, {0, 1, 0, 1}},
      {"Panel", {0.5f, 0.5f}, {-40, 20}, {360, 240}, nullptr, {0, 0, 1, 1}},
      {"InPanel", {1, 0}, {-50, 40}, {60, 40}, "Panel", {1, 1, 0, 1}},
  };
  // A parent is looked up by name among the objects made so far, so "Panel" must stand before
  // "InPanel" in the table.
  for (const Square& s : squares) {
    GameObject& o = object(s.name, s.parent ? engine->world.find(s.parent) : nullptr);
    o.transform().setLocalPosition({s.offset.x, s.offset.y, 0});
    auto& rect = o.addComponent<RectTransform>();
    rect.anchor = s.anchor;
    rect.size = s.size;
    o.addComponent<Image>().color = s.color;
  }

  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(800, 600), glm::ivec2(1000, 400)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    WindowOptions options;
    options.hidden = true;
    options.width = size.x;
    options.height = size.y;
    // Without multisampling a pixel at an edge has one colour, not a blend, so the checks can go
    // close to the edges.
    options.msaaSamples = 0;
    std::string error;
    auto window = Window::open(options, error);
    ASSERT_NE(window, nullptr) << error;
    auto renderer = Renderer::create({}, error);
    ASSERT_NE(renderer, nullptr) << error;
    ASSERT_EQ(window->drawableSize(), size);
    // The layout has to know the size before the scene is built, because rectOf() and the drawn
    // shapes are both compared at this size.
    engine->setScreenSize(size.x, size.y);
    SceneRenderer scene;
    renderer->render(scene.build(engine->world, engine->pointers, size), size);
    PixelImage image = renderer->readPixels(size);
    // The image's rows run from the top down while the layout counts y from the bottom: in a 720
    // high image, y = 0.5 is row 719.
    auto at = [&](float x, float yUp) {  // a point of the layout's y-up pixels
      int px = static_cast<int>(x), py = size.y - 1 - static_cast<int>(yUp);
      const std::uint8_t* p = &image.pixels[(static_cast<size_t>(py) * size.x + px) * 4];
      return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    };
    // 0.02 of the full range is about 5 of 255 steps, enough for rounding. Alpha is left out, as
    // at() sets it to 1.
    auto same = [](Color a, Color b) {
      return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    };
    for (const Square& s : squares) {
      SCOPED_TRACE(s.name);
      GameObject* o = engine->pointers.findUiObject(s.name);
      ASSERT_NE(o, nullptr);
      ScreenRect r = engine->pointers.rectOf(*o);
      // A tap at the centre finds this same element. That holds for the panel too, whose centre
      // InPanel doesn't cover.
      EXPECT_EQ(engine->pointers.hitTest(r.centre()), o);
      EXPECT_TRUE(same(at(r.centre().x, r.centre().y), s.color));
      // Two pixels inside each edge is the square; two outside is not (the squares do not touch).
      const float in = 2, out = 3;
      EXPECT_TRUE(same(at(r.min.x + in, r.centre().y), s.color)) << "left edge";
      EXPECT_TRUE(same(at(r.max.x - in, r.centre().y), s.color)) << "right edge";
      EXPECT_TRUE(same(at(r.centre().x, r.min.y + in), s.color)) << "bottom edge";
      EXPECT_TRUE(same(at(r.centre().x, r.max.y - in), s.color)) << "top edge";
      if (std::string(s.name) != "Panel") {  // InPanel sits on the panel's edge region
        EXPECT_FALSE(same(at(r.min.x - out, r.centre().y), s.color)) << "left of it";
        EXPECT_FALSE(same(at(r.max.x + out, r.centre().y), s.color)) << "right of it";
        EXPECT_FALSE(same(at(r.centre().x, r.min.y - out), s.color)) << "below it";
        EXPECT_FALSE(same(at(r.centre().x, r.max.y + out), s.color)) << "above it";
      }
    }
  }
}

TEST(WindowRun, TappingPlayInAResizedWindowReachesTheLoadingScreen) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
  if (!hasProgram("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  std::string geometry = output("xdotool getdisplaygeometry");
  int screenW = 0, screenH = 0;
  if (std::sscanf(geometry.c_str(), "%d %d", &screenW, &screenH) != 2 || screenW < 1280 || screenH < 720)
    GTEST_SKIP() << "the X screen (" << geometry << ") is smaller than the 1280x720 window";

  // The window is made smaller before the tap: the layout, and the taps, must follow it.
  const glm::ivec2 size{960, 540};
  // Where the headless layout puts Play two seconds into the menu on a screen of that size.
  Vec2 play;
  {
    EngineConfig config;
    config.contentDir = ZDRIVE_CONTENT_DIR;
    Engine layout(std::move(config));
    Log::setSink([](std::string_view) {});
    layout.setScreenSize(size.x, size.y);
    layout.start("Menu");
    for (int f = 0; f < 120; ++f) layout.runFrame(1.0 / 60);
    GameObject* button = layout.pointers.findUiObject("Play");
    ASSERT_NE(button, nullptr);
    play = layout.pointers.rectOf(*button).centre();
  }

  auto dir = freshDir("window");
  auto trace = dir / "trace.jsonl";
  GameProcess game({"--data-dir", (dir / "data").string(), "--trace", trace.string()}, dir);
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(waitUntil([&] { return traceHasScene(trace, "Menu"); }, 30)) << slurp(dir / "err.txt");
  // Its own window: other tests may have theirs open on the same display.
  std::string window =
      output("timeout 20 xdotool search --sync --onlyvisible --pid " + std::to_string(game.pid()) + " | head -n 1");
  ASSERT_FALSE(window.empty()) << "no window appeared; stderr: " << slurp(dir / "err.txt");
  window.erase(window.find_last_not_of("\n") + 1);
  const std::string resize = "xdotool windowsize " + window + " " + std::to_string(size.x) + " " + std::to_string(size.y);
  ASSERT_EQ(std::system(resize.c_str()), 0) << resize;
  std::this_thread::sleep_for(std::chrono::seconds(2));

  // X's y runs down from the window's top. Raised first: other tests' windows may lie over it.
  std::string click = "xdotool windowraise " + window + " mousemove --window " + window + " " + std::to_string(int(play.x)) +
                      " " + std::to_string(size.y - int(play.y)) + " click 1";
  ASSERT_EQ(std::system(click.c_str()), 0) << click;
  EXPECT_TRUE(waitUntil([&] { return traceHasScene(trace, "Loading"); }, 30)) << slurp(trace);

  game.stop();
  EXPECT_EQ(game.waitForExit(20), 0) << slurp(dir / "err.txt");
  // The first press of Play is stored, and it is on disk once the window has closed.
  std::string stored = output(shellQuote(ZDRIVE_BINARY) + " progress --data-dir " + shellQuote((dir / "data").string()));
  EXPECT_NE(stored.find("menufirsrtime\tint\t2"), std::string::npos) << stored;
  std::filesystem::remove_all(dir);
}

TEST(WindowRun, AnInputScriptDrivesTheWindowToo) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
  auto dir = freshDir("windowscript");
  std::ofstream(dir / "script.txt") << "at 3 tap Play\n";
  auto trace = dir / "trace.jsonl";
  GameProcess game({"--data-dir", (dir / "data").string(), "--trace", trace.string(), "--script", (dir / "script.txt").string()},
                   dir);
  ASSERT_TRUE(game.started());
  EXPECT_TRUE(waitUntil([&] { return traceHasScene(trace, "Loading"); }, 40)) << slurp(dir / "err.txt");
  game.stop();
  EXPECT_EQ(game.waitForExit(20), 0) << slurp(dir / "err.txt");
  std::filesystem::remove_all(dir);
}

// As headless: a window run that ends with values the store could not save exits 3, whether
// it ends by itself (a screenshot) or is closed.
TEST(WindowRun, EndingWithUnsavedValuesExits3) {
  if (!hasDisplay()) GTEST_SKIP() << "no DISPLAY; run under xvfb-run";
  auto dir = freshDir("window-unsaved");
  std::ofstream(dir / "file") << "x";
  const std::string unwritable = (dir / "file" / "data").string();  // under a file: never made
  GameRun shot = runGame({"--screenshot", (dir / "menu.png").string(), "--at", "3", "--data-dir", unwritable});
  EXPECT_EQ(shot.exitCode, 3) << shot.err;
  EXPECT_NE(shot.err.find("could not be saved"), std::string::npos) << shot.err;

  auto trace = dir / "trace.jsonl";
  GameProcess game({"--data-dir", unwritable, "--trace", trace.string()}, dir);
  ASSERT_TRUE(game.started());
  EXPECT_TRUE(waitUntil([&] { return traceHasScene(trace, "Menu"); }, 40)) << slurp(dir / "err.txt");
  game.stop();
  EXPECT_EQ(game.waitForExit(20), 3) << slurp(dir / "err.txt");
  std::filesystem::remove_all(dir);
}
