/*
 * Satisfies the commit hook with a no-op that ignores the path.
 */
#include "platform/store/StoreSync.h"

namespace zd {

void StoreSync::committed(const std::filesystem::path&) {}

}  // namespace zd
