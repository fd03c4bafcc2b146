// A run as it arrives from a file or a link, and a run's body as a forger would write it (framed
// with a good checksum, so the parser behind the checksum is reached): a bad one is one refusal
// line, never a crash or a hang; one that decodes encodes back to the same run.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/replay/RunCodec.h"
#include "platform/replay/RunLink.h"

namespace {

std::string framed(const std::string& body) {
  const std::vector<uint8_t> f = zd::RunCodec::frame(std::vector<uint8_t>(body.begin(), body.end()), zd::Run::kFormatVersion);
  return std::string(f.begin(), f.end());
}

void check(const zd::RunCodec::Decoded& d) {
  if (!d.run) {
    if (d.error.empty() || d.error.find('\n') != std::string::npos) std::abort();  // one line, always
    return;
  }
  const std::vector<uint8_t> bytes = zd::RunCodec::encode(*d.run, d.ghostForm);
  auto again = zd::RunCodec::decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!again.run || !(*again.run == *d.run)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
    case 0: check(zd::RunCodec::decode(rest)); break;
    case 1: check(zd::RunCodec::decode(framed(rest))); break;
    default: check(zd::RunLink::decode(rest)); break;
  }
  return 0;
}
