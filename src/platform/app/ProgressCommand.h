#pragma once
#include <filesystem>

#include "platform/app/CommandLine.h"

namespace zd {

// `zdrive progress`: lists the stored keys as KEY<TAB>int|string<TAB>VALUE, or sets one.
// Listing exits 1, with the reason on stderr, when the file cannot be read or is damaged.
class ProgressCommand {
 public:
  static int run(const CommandLine& cl);

 private:
  static int list(const std::filesystem::path& file);
};

}  // namespace zd
