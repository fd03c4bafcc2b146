#include "platform/app/ProgressCommand.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/DiagnosticText.h"
#include "platform/store/ProgressDatabase.h"
#include "platform/store/ProgressStore.h"
#include "platform/store/SaveFolder.h"

namespace zd {

int ProgressCommand::run(const CommandLine& cl) {
  const bool listing = cl.mode == CommandLine::Mode::ProgressList;
  // The listing names the folder without making it; a set makes it as the game would.
  std::filesystem::path dataDir = cl.dataDir ? std::filesystem::path(*cl.dataDir)
                                  : listing  ? SaveFolder::locate()
                                             : SaveFolder::make();
  if (listing) return list(dataDir / ProgressStore::kFileName);
  auto store = ProgressStore::open(dataDir);
  if (cl.type == "int")
    store->setInt(cl.key, static_cast<int32_t>(std::strtoll(cl.value.c_str(), nullptr, 10)));
  else
    store->setString(cl.key, cl.value);
  if (store->hasPendingWrites()) {
    std::fprintf(stderr, "zdrive: the value could not be stored\n");
    return 1;
  }
  return 0;
}

// Only reads: a damaged file stays where it is, and no file or directory is made.
int ProgressCommand::list(const std::filesystem::path& file) {
  auto saved = ProgressDatabase::read(file);
  const std::string shown = DiagnosticText::path(file.string());
  using Status = ProgressDatabase::Status;
  if (saved.status == Status::Missing) return 0;  // nothing stored yet
  if (saved.status == Status::Damaged) {
    std::fprintf(stderr, "zdrive: store: %s %s; %zu values can still be read, and the game keeps them when it next starts\n",
                 shown.c_str(), saved.message.c_str(), saved.entries.size());
    return 1;
  }
  if (saved.status != Status::Ready) {
    std::fprintf(stderr, "zdrive: store: cannot read %s: %s\n", shown.c_str(),
                 saved.status == Status::Unusable ? ("it " + saved.message).c_str() : saved.message.c_str());
    return 1;
  }
  if (!saved.message.empty()) std::fprintf(stderr, "zdrive: store: %s: %s\n", shown.c_str(), saved.message.c_str());
  std::sort(saved.entries.begin(), saved.entries.end(), [](auto& a, auto& b) { return a.key < b.key; });
  for (auto& e : saved.entries) {
    if (auto* i = std::get_if<int32_t>(&e.value))
      std::printf("%s\tint\t%d\n", e.key.c_str(), *i);
    else
      std::printf("%s\tstring\t%s\n", e.key.c_str(), std::get<std::string>(e.value).c_str());
  }
  return 0;
}

}  // namespace zd
