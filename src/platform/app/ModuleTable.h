#pragma once
#include <vector>

#include "platform/core/Services.h"

namespace zd {

// Every engine module, in the order the engine builds them, with the phases its work runs in.
// Inside a phase, work runs in this order, after the engine's own and before a runner's.
const std::vector<Services::ModuleRow>& moduleTable();

}  // namespace zd
