#include "platform/app/ReplayCommand.h"

#include <cstdio>

#include "platform/replay/RunArchive.h"
#include "platform/replay/RunFile.h"
#include "platform/replay/RunLink.h"
#include "platform/store/ProgressDatabase.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SaveFolder.h"

namespace zd {

int ReplayCommand::run(const CommandLine& cl) {
  const std::filesystem::path dataDir = cl.dataDir ? std::filesystem::path(*cl.dataDir) : SaveFolder::locate();
  // Reads only, but a damaged run found on the way is dropped, as the game would. A file the
  // game would set aside (another program's, damaged) is left to the game: nothing is kept in it.
  const bool readable = ProgressDatabase::read(dataDir / ProgressStore::kFileName).status == ProgressDatabase::Status::Ready;
  std::unique_ptr<ProgressStore> store = readable ? ProgressStore::open(dataDir) : ProgressStore::inMemory();
  RunArchive archive(*store);
  if (cl.mode == CommandLine::Mode::ReplayList) {
    for (auto& e : archive.list())
      std::printf("%lld\t%s\t%s\t%d\t%.2f\t%s\n", static_cast<long long>(e.id), e.level.c_str(), Run::outcomeName(e.outcome),
                  e.coins, e.seconds, e.best ? "best" : "last");
    return 0;
  }
  std::optional<Run> run = archive.find(cl.runId);
  if (!run) {
    std::fprintf(stderr, "zdrive: replay: no kept run \"%s\" (an ID from replay list, best:LevelN or last)\n", cl.runId.c_str());
    return 1;
  }
  if (cl.mode == CommandLine::Mode::ReplayLink) {
    std::printf("%s\n", RunLink::fragment(*run).c_str());
    return 0;
  }
  std::string error;
  if (!RunFile::save(*run, cl.runFile, error)) {
    std::fprintf(stderr, "zdrive: replay: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace zd
