#include "platform/replay/ContentIdentity.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace zd {

namespace {

void mix(uint64_t& h, const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i) h = (h ^ uint8_t(p[i])) * 1099511628211ull;
}

void mixFile(uint64_t& h, const std::filesystem::path& dir, const std::filesystem::path& file) {
  const std::string name = std::filesystem::relative(file, dir).generic_string();
  mix(h, name.c_str(), name.size() + 1);
  std::ifstream in(file, std::ios::binary);
  char buffer[8192];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) mix(h, buffer, size_t(in.gcount()));
}

}  // namespace

uint64_t ContentIdentity::ofLevel(const std::filesystem::path& contentDir, const std::string& level) {
  uint64_t h = 14695981039346656037ull;
  std::vector<std::filesystem::path> files{contentDir / "scenes" / (level + ".json"), contentDir / "settings.json"};
  std::error_code ec;
  std::vector<std::filesystem::path> prefabs;
  for (auto it = std::filesystem::directory_iterator(contentDir / "prefabs", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    if (it->path().extension() == ".json") prefabs.push_back(it->path());
  std::sort(prefabs.begin(), prefabs.end());
  files.insert(files.end(), prefabs.begin(), prefabs.end());
  for (auto& f : files) mixFile(h, contentDir, f);
  return h;
}

}  // namespace zd
