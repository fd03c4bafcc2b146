#include "platform/ui/LargeText.h"

#include "platform/store/Store.h"

namespace zd {

bool LargeText::on() { return Store::getString(kKey) == "On"; }

}  // namespace zd
