#include "platform/app/ProgressCommand.h"

#include <cstdio>
#include <cstdlib>

#include "platform/store/ProgressStore.h"

namespace zd {

int ProgressCommand::run(const CommandLine& cl) {
  auto store = ProgressStore::open(cl.dataDir ? std::filesystem::path(*cl.dataDir) : defaultDataDir());
  if (cl.mode == CommandLine::Mode::ProgressSet) {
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
  for (auto& e : store->entries()) {
    if (auto* i = std::get_if<int32_t>(&e.value))
      std::printf("%s\tint\t%d\n", e.key.c_str(), *i);
    else
      std::printf("%s\tstring\t%s\n", e.key.c_str(), std::get<std::string>(e.value).c_str());
  }
  return 0;
}

}  // namespace zd
