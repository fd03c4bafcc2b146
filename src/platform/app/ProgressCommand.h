#pragma once
#include "platform/app/CommandLine.h"

namespace zd {

// `zdrive progress`: lists the stored keys as KEY<TAB>int|string<TAB>VALUE, or sets one.
class ProgressCommand {
 public:
  static int run(const CommandLine& cl);
};

}  // namespace zd
