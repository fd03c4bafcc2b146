// An input script's text through the checker: a bad line is a ContentError, never a crash.
#include <cstdint>
#include <string>

#include "CleanMessage.h"
#include "platform/app/InputScript.h"
#include "platform/core/ContentError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    zd::InputScript::parse(text, "fuzzed.txt");
  } catch (const zd::ContentError& e) {
    requireCleanMessage(e.what());
  }
  return 0;
}
