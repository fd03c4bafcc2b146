#include "platform/replay/RunLink.h"

namespace zd {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int valueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}
}  // namespace

std::string RunLink::base64(const std::vector<uint8_t>& b) {
  std::string out;
  out.reserve((b.size() * 4 + 2) / 3);
  size_t i = 0;
  for (; i + 3 <= b.size(); i += 3) {
    const uint32_t v = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  if (b.size() - i == 1) {
    const uint32_t v = uint32_t(b[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
  } else if (b.size() - i == 2) {
    const uint32_t v = uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8;
    for (int s = 18; s >= 6; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  return out;
}

bool RunLink::unbase64(std::string_view text, std::string& out) {
  if (text.size() % 4 == 1) return false;
  out.clear();
  out.reserve(text.size() * 3 / 4);
  uint32_t v = 0;
  int bits = 0;
  for (char c : text) {
    const int d = valueOf(c);
    if (d < 0) return false;
    v = (v << 6) | uint32_t(d);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((v >> bits) & 0xff);
    }
  }
  return true;
}

std::string RunLink::fragment(const Run& run) {
  // The whole run when it fits; else the ghost thinned and coarser, and last without it (the
  // watch that opens the link records its own).
  const RunCodec::GhostForm forms[] = {{1, 6, 12, true}, {2, 4, 10, true}, {5, 3, 9, true}, {10, 3, 8, true}, {1, 6, 12, false}};
  std::string link;
  for (const auto& form : forms) {
    link = std::string(kPrefix) + base64(RunCodec::encode(run, form));
    if (link.size() <= kMaxLinkChars) break;
  }
  return link;
}

bool RunLink::isLink(std::string_view text) { return text.find(kPrefix) != std::string_view::npos; }

RunCodec::Decoded RunLink::decode(std::string_view text) {
  RunCodec::Decoded d;
  const size_t at = text.find(kPrefix);
  if (at == std::string_view::npos) {
    d.error = "not a run link: no \"#run=\" in it";
    return d;
  }
  std::string_view encoded = text.substr(at + kPrefix.size());
  // The bytes' limit, before any decoding: base64 takes four characters for three bytes.
  if (encoded.size() > (RunCodec::kMaxBytes + 2) / 3 * 4) {
    d.error = "oversized run: a link of " + std::to_string(encoded.size()) + " characters, more than " +
              std::to_string(RunCodec::kMaxBytes) + " bytes";
    return d;
  }
  std::string bytes;
  if (!unbase64(encoded, bytes)) {
    d.error = "not a run: the link holds characters or a length no run's link has";
    return d;
  }
  return RunCodec::decode(bytes);
}

}  // namespace zd
