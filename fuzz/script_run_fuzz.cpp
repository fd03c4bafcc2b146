// The lines of a script the checker accepts, run headless on a tiny scene for half a second of game
// time: every accepted line runs without a crash. Refused lines are dropped rather than the whole
// input, so most inputs reach the run.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "QuietEngine.h"
#include "platform/app/InputScript.h"
#include "platform/core/ContentError.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace {

// One engine and one parsed scene for every input (building an engine costs more than the run):
// each run starts from a freshly built scene with nothing held down.
class Stage {
 public:
  Stage() : engine_(quietEngine()), scene_(zd::SceneLoader::readFile(file_)) {
    engine_->addWork(zd::Engine::Phase::Input, [this] {
      if (script_) script_->feed(*engine_, double(engine_->clock.frame() - firstFrame_) / engine_->fps);
    });
  }
  // The fuzzer's own count also holds the inputs the checker refused.
  ~Stage() { std::fprintf(stderr, "script_run_fuzz: %lld scripts ran on the scene\n", runs_); }

  void play(zd::InputScript& script) {
    ++runs_;
    engine_->world.destroyAll();
    engine_->input = zd::InputState();
    engine_->clock.setTimeScale(1);
    engine_->world.activeSceneId = static_cast<int>(runs_);
    zd::SceneLoader(engine_->world).build(scene_, engine_->world.activeSceneId, file_);
    script_ = &script;
    firstFrame_ = engine_->clock.frame();
    for (int frame = 0; frame <= engine_->fps / 2; ++frame) engine_->runFrame(1.0 / engine_->fps);
    script_ = nullptr;
  }

 private:
  const std::string file_ = ZDRIVE_FUZZ_FIXTURES "/scenes/Pad.json";
  std::unique_ptr<zd::Engine> engine_;
  nlohmann::json scene_;
  zd::InputScript* script_ = nullptr;
  uint64_t firstFrame_ = 0;
  long long runs_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size), accepted;
  for (size_t start = 0; start < text.size();) {
    size_t end = std::min(text.find('\n', start), text.size());
    std::string line = text.substr(start, end - start) + "\n";
    start = end + 1;
    try {
      if (!zd::InputScript::parse(line, "fuzzed.txt").actions().empty()) accepted += line;
    } catch (const zd::ContentError&) {
    }
  }
  if (accepted.empty()) return -1;  // not worth keeping in the corpus: the parse target covers the checker
  zd::InputScript script = zd::InputScript::parse(accepted, "fuzzed.txt");
  static Stage stage;
  stage.play(script);
  return 0;
}
