#pragma once
#include <filesystem>

namespace zd {

// Told after each commit to the progress file. On the desktop the commit already reached the
// disk; in a browser the file lives in memory until it is copied to IndexedDB, which starts here.
class StoreSync {
 public:
  static void committed(const std::filesystem::path& file);
};

}  // namespace zd
