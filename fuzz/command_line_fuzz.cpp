// Command-line arguments (separated by NUL bytes in the input, as argv cannot hold one):
// bad ones are one std::invalid_argument, and what parses keeps the promises below.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "CleanMessage.h"
#include "platform/app/CommandLine.h"
#include "platform/store/StoredKeys.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t start = 0; start <= text.size();) {
    size_t end = std::min(text.find('\0', start), text.size());
    args.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  zd::CommandLine cl;
  try {
    cl = zd::CommandLine::parse(args);
  } catch (const std::invalid_argument& e) {
    requireCleanMessage(e.what());
    return 0;
  }
  require(cl.fps >= 1 && cl.fps <= 1000 && cl.seconds >= 0 && cl.seconds <= 86400 && cl.seed <= 4294967295ULL);
  if (cl.mode != zd::CommandLine::Mode::ProgressSet) return 0;
  // The listing stays one KEY<TAB>TYPE<TAB>VALUE line per key.
  for (const std::string* s : {&cl.key, &cl.value}) require(s->find_first_of(std::string("\t\n\r\0", 4)) == std::string::npos);
  if (cl.type == "int") {
    char* end = nullptr;
    long long v = std::strtoll(cl.value.c_str(), &end, 10);
    require(!cl.value.empty() && *end == '\0' && v >= INT32_MIN && v <= INT32_MAX && cl.value[0] != '+' && cl.value[0] != ' ');
  }
  if (!cl.force) {
    auto type = zd::StoredKeys::typeOf(cl.key);
    require(type && cl.type == zd::StoredKeys::name(*type));
  }
  return 0;
}
