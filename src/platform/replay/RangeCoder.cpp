#include "platform/replay/RangeCoder.h"

#include <memory>

namespace zd {

namespace {

constexpr int kModelBits = 11;
constexpr uint32_t kOne = 1u << kModelBits;
constexpr int kMoveBits = 5;
constexpr uint32_t kTop = 1u << 24;

// For each previous byte, a bit tree of the next byte's bits.
struct Model {
  uint16_t p[256][256];
  Model() {
    for (auto& row : p)
      for (auto& v : row) v = kOne / 2;
  }
};

class Encoder {
 public:
  std::vector<uint8_t> out;
  void bit(uint16_t& p, int b) {
    const uint32_t bound = (range_ >> kModelBits) * p;
    if (b == 0) {
      range_ = bound;
      p = uint16_t(p + ((kOne - p) >> kMoveBits));
    } else {
      low_ += bound;
      range_ -= bound;
      p = uint16_t(p - (p >> kMoveBits));
    }
    while (range_ < kTop) {
      range_ <<= 8;
      shiftLow();
    }
  }
  void finish() {
    for (int i = 0; i < 5; ++i) shiftLow();
  }

 private:
  void shiftLow() {
    if (uint32_t(low_) < 0xFF000000u || (low_ >> 32) != 0) {
      const uint8_t carry = uint8_t(low_ >> 32);
      uint8_t temp = cache_;
      do {
        out.push_back(uint8_t(temp + carry));
        temp = 0xFF;
      } while (--cacheSize_ != 0);
      cache_ = uint8_t(low_ >> 24);
    }
    ++cacheSize_;
    low_ = (low_ & 0x00FFFFFFu) << 8;
  }
  uint64_t low_ = 0;
  uint32_t range_ = 0xFFFFFFFFu;
  uint8_t cache_ = 0;
  uint64_t cacheSize_ = 1;
};

class Decoder {
 public:
  explicit Decoder(std::string_view in) : in_(in) {
    for (int i = 0; i < 5; ++i) code_ = (code_ << 8) | next();
  }
  int bit(uint16_t& p) {
    const uint32_t bound = (range_ >> kModelBits) * p;
    int b;
    if (code_ < bound) {
      range_ = bound;
      p = uint16_t(p + ((kOne - p) >> kMoveBits));
      b = 0;
    } else {
      code_ -= bound;
      range_ -= bound;
      p = uint16_t(p - (p >> kMoveBits));
      b = 1;
    }
    while (range_ < kTop) {
      range_ <<= 8;
      code_ = (code_ << 8) | next();
    }
    return b;
  }

 private:
  uint32_t next() { return at_ < in_.size() ? uint8_t(in_[at_++]) : 0; }
  std::string_view in_;
  size_t at_ = 0;
  uint32_t code_ = 0, range_ = 0xFFFFFFFFu;
};

}  // namespace

std::vector<uint8_t> RangeCoder::pack(const std::vector<uint8_t>& raw) {
  auto model = std::make_unique<Model>();
  Encoder e;
  uint8_t previous = 0;
  for (uint8_t byte : raw) {
    uint16_t* tree = model->p[previous];
    unsigned node = 1;
    for (int i = 7; i >= 0; --i) {
      const int b = (byte >> i) & 1;
      e.bit(tree[node], b);
      node = (node << 1) | unsigned(b);
    }
    previous = byte;
  }
  e.finish();
  return std::move(e.out);
}

std::string RangeCoder::unpack(std::string_view packed, size_t rawSize) {
  auto model = std::make_unique<Model>();
  Decoder d(packed);
  std::string out;
  out.reserve(rawSize);
  uint8_t previous = 0;
  for (size_t k = 0; k < rawSize; ++k) {
    uint16_t* tree = model->p[previous];
    unsigned node = 1;
    for (int i = 0; i < 8; ++i) node = (node << 1) | unsigned(d.bit(tree[node]));
    previous = uint8_t(node & 0xFF);
    out += char(previous);
  }
  return out;
}

}  // namespace zd
