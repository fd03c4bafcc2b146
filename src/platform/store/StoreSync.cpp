#include "platform/store/StoreSync.h"

namespace zd {

bool StoreSync::sharedByCopy() { return false; }
void StoreSync::requestExchange() {}
void StoreSync::attach(ProgressStore*) {}

}  // namespace zd
