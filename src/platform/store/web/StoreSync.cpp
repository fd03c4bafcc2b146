/*
 * Tells the page's script about each commit; the path goes unused.
 */
#include "platform/store/StoreSync.h"

extern "C" void zdrive_store_sync();  // web/engine.js

namespace zd {

void StoreSync::committed(const std::filesystem::path&) { zdrive_store_sync(); }

}  // namespace zd
