#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace zd {

// Which content a level run was played on: a hash of the files its scene reads (the scene,
// the prefabs, the settings), so a run met with other content is known for what it is.
class ContentIdentity {
 public:
  static uint64_t ofLevel(const std::filesystem::path& contentDir, const std::string& level);
};

}  // namespace zd
