// A run as it arrives from a file or a link, and a run's body as a forger would write it (framed
// with a good checksum, so the parser behind the checksum is reached): a bad one is one refusal
// line, never a crash or a hang; one that decodes encodes back to the same run.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/replay/RangeCoder.h"
#include "platform/replay/RunCodec.h"
#include "platform/replay/RunLink.h"

namespace {

uint32_t fnv1a(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

void varint(std::string& out, uint64_t v) {
  for (; v >= 0x80; v >>= 7) out += char(uint8_t(v) | 0x80);
  out += char(v);
}

std::string framed(const std::string& body) {
  const std::vector<uint8_t> raw(body.begin(), body.end());
  const std::vector<uint8_t> packed = zd::RangeCoder::pack(raw);
  std::string f = "ZDRN";
  varint(f, zd::Run::kFormatVersion);
  varint(f, raw.size());
  varint(f, packed.size());
  f.append(packed.begin(), packed.end());
  const uint32_t sum = fnv1a(f);
  for (int i = 0; i < 4; ++i) f += char(sum >> (8 * i));
  return f;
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
