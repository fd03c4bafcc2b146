#include "platform/store/StoreSync.h"

#include "platform/store/ProgressStore.h"

extern "C" {
int zdrive_store_shared();             // web/engine.js: 1 while IndexedDB holds the shared copy
void zdrive_store_request_exchange();  // web/engine.js
}

namespace zd {

namespace {
ProgressStore* attached = nullptr;
}

bool StoreSync::sharedByCopy() { return zdrive_store_shared() != 0; }
void StoreSync::requestExchange() { zdrive_store_request_exchange(); }
void StoreSync::attach(ProgressStore* store) { attached = store; }

}  // namespace zd

// The page, holding the lock between tabs, has put the shared copy in place of the file: 1 when
// the store wrote to it, for the page to copy back.
extern "C" __attribute__((used)) int zdrive_store_exchange() { return zd::attached && zd::attached->exchange() ? 1 : 0; }
