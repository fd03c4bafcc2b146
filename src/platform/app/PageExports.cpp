// The C functions the web page calls (web/page.js, through ccall). Kept in every build: they are
// plain functions over the running engine, and cost the desktop nothing.
#include <string>

#include "platform/app/Engine.h"
#include "platform/app/PageQueries.h"
#include "platform/replay/RunArchive.h"
#include "platform/replay/RunFile.h"
#include "platform/replay/RunLink.h"
#include "platform/store/ProgressStore.h"

namespace {
// ccall copies the returned text at once, so one buffer serves every answer.
const char* answer(std::string text) {
  static std::string last;
  last = std::move(text);
  return last.c_str();
}
}  // namespace

extern "C" {

// 1 once main has handed over to the frame loop with a running engine; 0 when it stopped early.
__attribute__((used)) int zdrive_page_running() { return zd::Engine::currentOrNull() != nullptr; }

__attribute__((used)) const char* zdrive_page_rect(const char* name, double left, double top, double width, double height) {
  zd::Engine* engine = zd::Engine::currentOrNull();
  if (!engine) return "null";
  return answer(zd::PageQueries::rect(*engine, name, {left, top, width, height}));
}

// The name of the scene on the screen, or "" before the engine runs.
__attribute__((used)) const char* zdrive_page_scene() {
  zd::Engine* engine = zd::Engine::currentOrNull();
  return engine ? answer(engine->scenes.activeName()) : "";
}

__attribute__((used)) const char* zdrive_page_stored(const char* key) {
  zd::Engine* engine = zd::Engine::currentOrNull();
  if (!engine) return "null";
  return answer(zd::PageQueries::stored(*engine, key));
}

// The "#run=" fragment of a kept run ("last", "best:LevelN" or an ID), or "" when none is kept.
__attribute__((used)) const char* zdrive_page_run_link(const char* which) {
  zd::Engine* engine = zd::Engine::currentOrNull();
  if (!engine) return "";
  zd::RunArchive archive(engine->store());  // the store's own copy: no second connection to its file
  std::optional<zd::Run> run = archive.find(which);
  return answer(run ? zd::RunLink::fragment(*run) : std::string());
}

// The "#run=" fragment of a run file the game wrote (a headless page run's --record), or "" when
// it holds none.
__attribute__((used)) const char* zdrive_page_file_link(const char* path) {
  zd::RunCodec::Decoded d = zd::RunFile::load(path);
  return answer(d.run ? zd::RunLink::fragment(*d.run) : std::string());
}
}
