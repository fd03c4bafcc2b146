#include "platform/core/DiagnosticText.h"

namespace zd {

namespace {

// The length of the well-formed UTF-8 sequence at the start of s, or 0 where it is not one
// (overlong forms, surrogates and code points past U+10FFFF included).
size_t utf8Length(std::string_view s) {
  auto byte = [&](size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
  auto continuation = [&](size_t i) { return (byte(i) & 0xC0) == 0x80; };
  unsigned b0 = byte(0);
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) return continuation(1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    unsigned b1 = byte(1);
    if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 >= 0xA0)) return 0;
    return continuation(1) && continuation(2) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    unsigned b1 = byte(1);
    if ((b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 >= 0x90)) return 0;
    return continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

std::string hexByte(unsigned char c) {
  static const char digits[] = "0123456789ABCDEF";
  return {'\\', 'x', digits[c >> 4], digits[c & 15]};
}

std::string escape(std::string_view text, size_t maxBytes, bool quoteMarks) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    std::string piece;
    size_t length = utf8Length(text.substr(i));
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (length == 0 || c < 0x20 || c == 0x7F) {
      piece = hexByte(c);
      length = 1;
    } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      piece = hexByte(c) + hexByte(static_cast<unsigned char>(text[i + 1]));  // C1 controls steer terminals too
    } else if (quoteMarks && (c == '"' || c == '\\')) {
      piece = {'\\', static_cast<char>(c)};
    } else {
      piece = std::string(text.substr(i, length));
    }
    if (out.size() + piece.size() > maxBytes) return out + "…";
    out += piece;
    i += length;
  }
  return out;
}

}  // namespace

std::string DiagnosticText::quoted(std::string_view text, size_t maxBytes) { return '"' + escape(text, maxBytes, true) + '"'; }

std::string DiagnosticText::shown(std::string_view text, size_t maxBytes) { return escape(text, maxBytes, false); }

}  // namespace zd
