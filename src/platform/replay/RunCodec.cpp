#include "platform/replay/RunCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/core/BitCast.h"
#include "platform/input/Gamepad.h"
#include "platform/input/Input.h"
#include "platform/replay/RangeCoder.h"

namespace zd {

namespace {

constexpr char kMagic[4] = {'Z', 'D', 'R', 'N'};
constexpr int kRecentPoints = 8;
constexpr size_t kMaxBodyBytes = 1 << 20;  // what a run's body may unpack to
constexpr uint8_t kBetweenFrames = 0x80, kPointerFollows = 0x40;

uint32_t fnv1a(const uint8_t* p, size_t n) {
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t unzigzag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

class Writer {
 public:
  std::vector<uint8_t> out;
  void byte(uint8_t b) { out.push_back(b); }
  void varint(uint64_t v) {
    while (v >= 0x80) {
      out.push_back(uint8_t(v) | 0x80);
      v >>= 7;
    }
    out.push_back(uint8_t(v));
  }
  void signedVarint(int64_t v) { varint(zigzag(v)); }
  void fixed(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
  }
  void f32(float f) { fixed(bitCast<uint32_t>(f), 4); }
  void f64(double d) { fixed(bitCast<uint64_t>(d), 8); }
  void text(const std::string& s) {
    varint(s.size());
    out.insert(out.end(), s.begin(), s.end());
  }
  // A screen point: one of the few met last (a player's buttons stay put), else as two numbers.
  void point(float x, float y) {
    for (int i = 0; i < kRecentPoints; ++i)
      if (bitCast<uint32_t>(recent[i][0]) == bitCast<uint32_t>(x) && bitCast<uint32_t>(recent[i][1]) == bitCast<uint32_t>(y)) {
        byte(uint8_t(i));
        remember(i, x, y);
        return;
      }
    byte(kRecentPoints);
    position(x);
    position(y);
    remember(kRecentPoints - 1, x, y);
  }
  void remember(int from, float x, float y) {
    for (int i = from; i > 0; --i) recent[i][0] = recent[i - 1][0], recent[i][1] = recent[i - 1][1];
    recent[0][0] = x, recent[0][1] = y;
  }
  float recent[kRecentPoints][2] = {};
  // Screen positions: quarter pixels as small whole numbers, anything else as its bits.
  void position(float f) {
    const float q = f * 4;
    if (std::isfinite(q) && std::fabs(q) < float(1 << 24) && std::floor(q) == q && q / 4 == f &&
        bitCast<uint32_t>(f) != 0x80000000u) {
      varint(1 + zigzag(int64_t(q)));
      return;
    }
    varint(0);
    f32(f);
  }
};

struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Reader {
 public:
  Reader(const uint8_t* p, size_t n, const char*& section) : p_(p), end_(p + n), section_(section) {}
  size_t left() const { return size_t(end_ - p_); }
  uint8_t byte() {
    need(1);
    return *p_++;
  }
  uint64_t varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = byte();
      v |= uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80)) {
        if (shift == 63 && b > 1) forged("a number too large");
        return v;
      }
    }
    forged("a number too large");
  }
  uint64_t varint(uint64_t max, const char* what) {
    uint64_t v = varint();
    if (v > max) forged(std::string(what) + " out of range");
    return v;
  }
  int64_t signedVarint() { return unzigzag(varint()); }
  uint64_t fixed(int bytes) {
    need(size_t(bytes));
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(*p_++) << (8 * i);
    return v;
  }
  float f32() { return bitCast<float>(uint32_t(fixed(4))); }
  double f64() { return bitCast<double>(fixed(8)); }
  std::string text(size_t max, const char* what) {
    size_t n = size_t(varint(max, what));
    need(n);
    std::string s(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    return s;
  }
  // A count of items that take at least one byte each: never more than the bytes left.
  size_t count(const char* what) {
    uint64_t n = varint();
    if (n > left()) forged(std::string("a count of ") + what + " larger than the run");
    return size_t(n);
  }
  void point(float& x, float& y) {
    const uint8_t t = byte();
    if (t > kRecentPoints) forged("a screen point of no known form");
    if (t < kRecentPoints) {
      x = recent[t][0], y = recent[t][1];
      remember(t, x, y);
      return;
    }
    x = position();
    y = position();
    remember(kRecentPoints - 1, x, y);
  }
  void remember(int from, float x, float y) {
    for (int i = from; i > 0; --i) recent[i][0] = recent[i - 1][0], recent[i][1] = recent[i - 1][1];
    recent[0][0] = x, recent[0][1] = y;
  }
  float recent[kRecentPoints][2] = {};
  float position() {
    uint64_t v = varint();
    if (v == 0) return f32();
    if (v > (uint64_t(1) << 26)) forged("a screen position out of range");
    return float(unzigzag(v - 1)) / 4;
  }
  [[noreturn]] static void forged(const std::string& what) { throw Refusal("forged run: " + what); }

 private:
  void need(size_t n) {
    if (left() < n) throw Refusal(std::string("truncated run: it ends inside its ") + section_);
  }
  const uint8_t* p_;
  const uint8_t* end_;
  const char*& section_;
};

bool isKey(int32_t code) {
  return code == Key::Enter || code == Key::Escape || code == Key::Space || (code >= 'a' && code <= 'z') ||
         (code >= Key::Up && code <= Key::Left);
}

// A finger's down or up that the UI heard too, at the same point in the same frame: one event.
bool pointerFollows(const Run::Event& touch, const Run::Event* next) {
  using K = InputEvent::Kind;
  if (!next || touch.input.kind != K::Touch || next->frame != touch.frame ||
      next->input.betweenFrames != touch.input.betweenFrames || next->input.a != touch.input.a ||
      bitCast<uint32_t>(next->input.x) != bitCast<uint32_t>(touch.input.x) ||
      bitCast<uint32_t>(next->input.y) != bitCast<uint32_t>(touch.input.y))
    return false;
  return (touch.input.b == int(TouchPhase::Began) && next->input.kind == K::PointerDown) ||
         (touch.input.b == int(TouchPhase::Ended) && next->input.kind == K::PointerUp);
}

void writeEvent(Writer& w, const InputEvent& e, bool follows) {
  using K = InputEvent::Kind;
  w.byte(uint8_t(uint8_t(e.kind) | (e.betweenFrames ? kBetweenFrames : 0) | (follows ? kPointerFollows : 0)));
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp: w.varint(uint32_t(e.a)); break;
    case K::MouseMove: w.point(e.x, e.y); break;
    case K::MouseButton:
    case K::PadButton: w.varint(uint32_t(e.a) * 2 + uint32_t(e.b != 0)); break;
    case K::Touch:
      w.varint(uint32_t(e.a) * 4 + uint32_t(e.b));
      w.point(e.x, e.y);
      break;
    case K::PadAxis:
      w.varint(uint32_t(e.a));
      w.f32(e.x);
      break;
    case K::TiltSensor: w.byte(e.b != 0); break;
    case K::Tilt: w.f32(e.x); break;
    case K::PointerDown:
    case K::PointerUp:
      w.signedVarint(e.a);
      w.point(e.x, e.y);
      break;
    case K::ScreenSize:
      w.varint(uint32_t(e.a));
      w.varint(uint32_t(e.b));
      break;
    case K::Away: w.varint(uint32_t(e.a) * 2 + uint32_t(e.b != 0)); break;
    case K::Call:
    case K::VideoEnd: w.varint(uint32_t(e.a)); break;
    case K::AskToPause:
    case K::ReleaseInput:
    case K::ReleasePointers:
    case K::Count: break;
  }
}

InputEvent readEvent(Reader& r, size_t calls, bool& follows) {
  using K = InputEvent::Kind;
  InputEvent e;
  const uint8_t head = r.byte();
  const uint8_t kind = head & uint8_t(~(kBetweenFrames | kPointerFollows));
  if (kind >= uint8_t(K::Count)) Reader::forged("an input of no known kind");
  e.kind = K(kind);
  e.betweenFrames = (head & kBetweenFrames) != 0;
  follows = (head & kPointerFollows) != 0;
  if (follows && e.kind != K::Touch) Reader::forged("a UI press that follows no finger");
  auto finite = [](float f, float limit, const char* what) {
    if (!(std::fabs(f) <= limit)) Reader::forged(what);
    return f;
  };
  switch (e.kind) {
    case K::KeyDown:
    case K::KeyUp:
      e.a = int32_t(r.varint(1000, "a key code"));
      if (!isKey(e.a)) Reader::forged("a key the game has no use for");
      break;
    case K::MouseMove:
      r.point(e.x, e.y);
      finite(e.x, 1e7f, "a mouse position out of range"), finite(e.y, 1e7f, "a mouse position out of range");
      break;
    case K::MouseButton: {
      uint64_t v = r.varint(5, "a mouse button");
      e.a = int32_t(v / 2), e.b = int32_t(v % 2);
      break;
    }
    case K::PadButton: {
      uint64_t v = r.varint(uint64_t(PadButton::Count) * 2 - 1, "a pad button");
      e.a = int32_t(v / 2), e.b = int32_t(v % 2);
      break;
    }
    case K::Touch: {
      uint64_t v = r.varint(uint64_t(INT32_MAX) * 4 + 3, "a finger");
      e.a = int32_t(v / 4), e.b = int32_t(v % 4);
      r.point(e.x, e.y);
      finite(e.x, 1e7f, "a touch position out of range"), finite(e.y, 1e7f, "a touch position out of range");
      if (follows && e.b != int(TouchPhase::Began) && e.b != int(TouchPhase::Ended))
        Reader::forged("a UI press that follows a finger's move");
      break;
    }
    case K::PadAxis:
      e.a = int32_t(r.varint(uint64_t(PadAxis::Count) - 1, "a pad axis"));
      e.x = finite(r.f32(), 1, "a stick or trigger beyond its travel");
      break;
    case K::TiltSensor: e.b = int32_t(r.varint(1, "a tilt sensor")); break;
    case K::Tilt: e.x = finite(r.f32(), 1, "a tilt beyond full lock"); break;
    case K::PointerDown:
    case K::PointerUp: {
      int64_t id = r.signedVarint();
      if (id < -1 || id > INT32_MAX) Reader::forged("a pointer out of range");
      e.a = int32_t(id);
      r.point(e.x, e.y);
      finite(e.x, 1e7f, "a pointer position out of range"), finite(e.y, 1e7f, "a pointer position out of range");
      break;
    }
    case K::ScreenSize:
      e.a = int32_t(r.varint(16384, "a screen width"));
      e.b = int32_t(r.varint(16384, "a screen height"));
      if (e.a < 1 || e.b < 1) Reader::forged("an empty screen");
      break;
    case K::Away: {
      uint64_t v = r.varint(15, "a reason to look away");
      e.a = int32_t(v / 2), e.b = int32_t(v % 2);
      if (e.a != 1 && e.a != 2 && e.a != 4) Reader::forged("a reason to look away out of range");
      break;
    }
    case K::Call:
      if (calls == 0) Reader::forged("a call with no method named");
      e.a = int32_t(r.varint(calls - 1, "a call"));
      break;
    case K::VideoEnd: e.a = int32_t(r.varint(2, "a video's end")); break;
    case K::AskToPause:
    case K::ReleaseInput:
    case K::ReleasePointers:
    case K::Count: break;
  }
  return e;
}

int64_t onGrid(float v, int bits) { return std::llround(std::ldexp(double(v), bits)); }
float fromGrid(int64_t q, int bits) { return float(std::ldexp(double(q), -bits)); }

void writeGhost(Writer& w, const PoseTrack& ghost, const RunCodec::GhostForm& form) {
  const size_t every = size_t(std::max(1, form.every));
  const auto& s = ghost.samples();
  const size_t n = form.keep ? (s.size() + every - 1) / every : 0;
  w.f32(ghost.rate() / float(every));
  w.byte(uint8_t(form.positionBits));
  w.byte(uint8_t(form.rotationBits));
  w.varint(n);
  // Second differences: a car's path bends slowly, so what is left is small.
  int64_t prev[7] = {}, prevDelta[7] = {};
  for (size_t k = 0; k < n; ++k) {
    const Pose& p = s[k * every];
    const int pb = form.positionBits, rb = form.rotationBits;
    const int64_t now[7] = {onGrid(p.position.x, pb), onGrid(p.position.y, pb), onGrid(p.position.z, pb),
                            onGrid(p.rotation.w, rb), onGrid(p.rotation.x, rb), onGrid(p.rotation.y, rb),
                            onGrid(p.rotation.z, rb)};
    for (int i = 0; i < 7; ++i) {
      int64_t delta = now[i] - prev[i];
      w.signedVarint(delta - prevDelta[i]);
      prevDelta[i] = delta;
      prev[i] = now[i];
    }
  }
}

constexpr double kMaxMetres = 1e6;

PoseTrack readGhost(Reader& r, RunCodec::GhostForm& form) {
  float rate = r.f32();
  if (!(rate >= 0.25f && rate <= 120)) Reader::forged("a ghost sampled out of range");
  const int pb = r.byte(), rb = r.byte();
  if (pb > 12 || rb < 4 || rb > 15) Reader::forged("a ghost on a grid out of range");
  form.positionBits = pb, form.rotationBits = rb;
  PoseTrack ghost(rate);
  size_t n = size_t(r.varint());
  if (n > r.left() / 7) Reader::forged("a count of ghost poses larger than the run");
  ghost.reserve(n);
  // A grid value must be exact as a float, or the pose would not encode back to itself.
  const int64_t positionLimit = std::min(int64_t(std::ldexp(kMaxMetres, pb)), int64_t(1) << 24);
  const int64_t rotationLimit = int64_t(1) << rb;
  int64_t prev[7] = {}, prevDelta[7] = {};
  for (size_t k = 0; k < n; ++k) {
    int64_t now[7];
    for (int i = 0; i < 7; ++i) {
      const int64_t limit = i < 3 ? positionLimit : rotationLimit;
      int64_t d = r.signedVarint();
      if (d > 4 * limit || d < -4 * limit) Reader::forged("a ghost that leaps");
      prevDelta[i] += d;
      if (prevDelta[i] > 2 * limit || prevDelta[i] < -2 * limit) Reader::forged("a ghost that leaps");
      now[i] = prev[i] + prevDelta[i];
      if (now[i] > limit || now[i] < -limit) Reader::forged("a ghost pose out of range");
      prev[i] = now[i];
    }
    Pose p;
    p.position = {fromGrid(now[0], pb), fromGrid(now[1], pb), fromGrid(now[2], pb)};
    p.rotation = Quat(fromGrid(now[3], rb), fromGrid(now[4], rb), fromGrid(now[5], rb), fromGrid(now[6], rb));
    ghost.add(p);
  }
  return ghost;
}

void writeEntries(Writer& w, const std::vector<StoredEntry>& entries) {
  w.varint(entries.size());
  for (auto& e : entries) {
    w.text(e.key);
    if (auto* i = std::get_if<int32_t>(&e.value)) {
      w.byte(0);
      w.signedVarint(*i);
    } else {
      w.byte(1);
      w.text(std::get<std::string>(e.value));
    }
  }
}

std::vector<StoredEntry> readEntries(Reader& r) {
  std::vector<StoredEntry> entries;
  const size_t n = r.count("stored values");
  for (size_t i = 0; i < n; ++i) {
    StoredEntry e;
    e.key = r.text(256, "a stored key");
    const uint8_t type = r.byte();
    if (type == 0) {
      const int64_t v = r.signedVarint();
      if (v < INT32_MIN || v > INT32_MAX) Reader::forged("a stored number beyond 32 bits");
      e.value = int32_t(v);
    } else if (type == 1) {
      e.value = r.text(4096, "a stored text");
    } else {
      Reader::forged("a stored value of no known type");
    }
    if (!entries.empty() && !(entries.back().key < e.key)) Reader::forged("stored keys out of order");
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace

Pose RunCodec::quantize(const Pose& p) {
  const GhostForm grid;
  const int pb = grid.positionBits, rb = grid.rotationBits;
  Pose q;
  q.position = {fromGrid(onGrid(p.position.x, pb), pb), fromGrid(onGrid(p.position.y, pb), pb),
                fromGrid(onGrid(p.position.z, pb), pb)};
  q.rotation = Quat(fromGrid(onGrid(p.rotation.w, rb), rb), fromGrid(onGrid(p.rotation.x, rb), rb),
                    fromGrid(onGrid(p.rotation.y, rb), rb), fromGrid(onGrid(p.rotation.z, rb), rb));
  return q;
}

std::vector<uint8_t> RunCodec::encode(const Run& run) { return encode(run, GhostForm{}); }

std::vector<uint8_t> RunCodec::encode(const Run& run, const GhostForm& ghost) {
  Writer w;
  w.text(run.level);
  w.fixed(run.contentId, 8);
  w.varint(run.seed);
  w.varint(run.start.randomDraws);
  w.f64(run.start.time);
  w.f64(run.start.unscaledTime);
  w.f64(run.start.physicsAccumulator);
  w.varint(run.start.frame);
  w.f32(run.start.timeScale);
  w.varint(uint32_t(run.start.clockHolds) * 2 + run.start.clockStarted);

  writeEntries(w, run.progress);
  writeEntries(w, run.carried);
  w.varint(run.calls.size());
  for (auto& c : run.calls) w.text(c);

  w.varint(run.steps.size());
  for (auto& s : run.steps) {
    w.f64(s.seconds);
    w.varint(s.frames);
  }
  size_t written = 0;
  for (size_t i = 0; i < run.events.size(); ++i, ++written)
    if (pointerFollows(run.events[i], i + 1 < run.events.size() ? &run.events[i + 1] : nullptr)) ++i;
  w.varint(written);
  uint32_t frame = 0;
  for (size_t i = 0; i < run.events.size(); ++i) {
    const Run::Event& e = run.events[i];
    const bool follows = pointerFollows(e, i + 1 < run.events.size() ? &run.events[i + 1] : nullptr);
    w.varint(e.frame - frame);
    frame = e.frame;
    writeEvent(w, e.input, follows);
    if (follows) ++i;
  }
  w.varint(run.checkpoints.size());
  frame = 0;
  int32_t coins = 0;
  for (auto& c : run.checkpoints) {
    w.varint(c.frame - frame);
    w.signedVarint(int64_t(c.coins) - coins);
    w.fixed(c.pose, 4);
    frame = c.frame, coins = c.coins;
  }
  w.byte(uint8_t(run.outcome));
  w.signedVarint(run.coins);
  w.f32(run.seconds);
  w.signedVarint(run.health);
  writeGhost(w, run.ghost, ghost);

  return RunCodec::frame(w.out, run.version);
}

std::vector<uint8_t> RunCodec::frame(const std::vector<uint8_t>& body, uint64_t version) {
  const std::vector<uint8_t> packed = RangeCoder::pack(body);
  Writer whole;
  whole.out.assign(kMagic, kMagic + 4);
  whole.varint(version);
  whole.varint(body.size());
  whole.varint(packed.size());
  whole.out.insert(whole.out.end(), packed.begin(), packed.end());
  whole.fixed(fnv1a(whole.out.data(), whole.out.size()), 4);
  return whole.out;
}

RunCodec::Decoded RunCodec::decode(std::string_view text) {
  Decoded d;
  if (text.size() > kMaxBytes) {
    d.error = "oversized run: more than " + std::to_string(kMaxBytes) + " bytes";
    return d;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  if (text.size() < 4 || std::memcmp(bytes, kMagic, 4) != 0) {
    d.error = "not a run: it does not start as one";
    return d;
  }
  const char* section = "header";
  try {
    Reader head(bytes + 4, text.size() - 4, section);
    uint64_t version = head.varint();
    if (version != Run::kFormatVersion) {
      d.error = "a run of replay version " + std::to_string(version) + "; this build plays version " +
                std::to_string(Run::kFormatVersion);
      return d;
    }
    const uint64_t rawLength = head.varint();
    uint64_t length = head.varint();
    if (length > head.left() || head.left() - length < 4) {
      d.error = "truncated run: " + std::to_string(text.size()) + " bytes of a longer one";
      return d;
    }
    if (head.left() - length > 4) {
      d.error = "not a run: bytes follow its end";
      return d;
    }
    const size_t bodyAt = text.size() - 4 - size_t(length);
    const uint32_t sum = uint32_t(bytes[text.size() - 4]) | uint32_t(bytes[text.size() - 3]) << 8 |
                         uint32_t(bytes[text.size() - 2]) << 16 | uint32_t(bytes[text.size() - 1]) << 24;
    if (fnv1a(bytes, text.size() - 4) != sum) {
      d.error = "damaged run: its checksum does not match";
      return d;
    }

    if (rawLength > kMaxBodyBytes) Reader::forged("a body larger than any run's");
    const std::string body = RangeCoder::unpack(std::string_view(text.data() + bodyAt, size_t(length)), size_t(rawLength));
    Reader r(reinterpret_cast<const uint8_t*>(body.data()), body.size(), section);
    Run run;
    section = "level";
    run.level = r.text(64, "a level name");
    if (run.level.empty() || run.level.find_first_of(std::string("\t\n\r\0/\\", 6)) != std::string::npos)
      Reader::forged("a level name no scene has");
    run.contentId = r.fixed(8);
    run.seed = r.varint(UINT32_MAX, "a seed");
    section = "start";
    run.start.randomDraws = r.varint(uint64_t(1) << 40, "a count of random numbers");
    run.start.time = r.f64();
    run.start.unscaledTime = r.f64();
    run.start.physicsAccumulator = r.f64();
    run.start.frame = r.varint(uint64_t(1) << 40, "a start frame");
    run.start.timeScale = r.f32();
    const uint64_t holds = r.varint(129, "a count of clock holds");
    run.start.clockHolds = int32_t(holds / 2), run.start.clockStarted = (holds & 1) != 0;
    auto sane = [](double v, double max) { return std::isfinite(v) && v >= 0 && v <= max; };
    if (!sane(run.start.time, 1e9) || !sane(run.start.unscaledTime, 1e9) || !sane(run.start.physicsAccumulator, 1) ||
        !sane(run.start.timeScale, 100))
      Reader::forged("a clock no run can start from");

    section = "progress";
    run.progress = readEntries(r);
    section = "carried state";
    run.carried = readEntries(r);
    section = "calls";
    size_t n = r.count("calls");
    for (size_t i = 0; i < n; ++i) {
      std::string c = r.text(128, "a call");
      if (c.find('.') == std::string::npos) Reader::forged("a call that names no method");
      run.calls.push_back(std::move(c));
    }

    section = "time steps";
    n = r.count("time steps");
    uint64_t frames = 0;
    for (size_t i = 0; i < n; ++i) {
      Run::Steps s;
      s.seconds = r.f64();
      s.frames = uint32_t(r.varint(kMaxFrames, "a count of frames"));
      if (!sane(s.seconds, 1) || s.frames == 0) Reader::forged("a time step no frame takes");
      frames += s.frames;
      if (frames > kMaxFrames) Reader::forged("more frames than any run has");
      run.steps.push_back(s);
    }
    section = "input";
    n = r.count("inputs");
    uint64_t frame = 0;
    for (size_t i = 0; i < n; ++i) {
      frame += r.varint(kMaxFrames, "an input's frame");
      if (frame >= frames) Reader::forged("an input after the run's last frame");
      Run::Event e;
      e.frame = uint32_t(frame);
      bool follows = false;
      e.input = readEvent(r, run.calls.size(), follows);
      run.events.push_back(e);
      if (follows) {
        e.input.kind = e.input.b == int(TouchPhase::Began) ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
        e.input.b = 0;
        run.events.push_back(e);
      }
    }
    section = "checkpoints";
    n = r.count("checkpoints");
    frame = 0;
    int64_t coins = 0;
    for (size_t i = 0; i < n; ++i) {
      uint64_t step = r.varint(kMaxFrames, "a checkpoint's frame");
      if (i > 0 && step == 0) Reader::forged("two checkpoints on one frame");
      frame += step;
      if (frame >= frames) Reader::forged("a checkpoint after the run's last frame");
      coins += r.signedVarint();
      if (coins < INT32_MIN || coins > INT32_MAX) Reader::forged("coins beyond 32 bits");
      Run::Checkpoint c;
      c.frame = uint32_t(frame);
      c.coins = int32_t(coins);
      c.pose = uint32_t(r.fixed(4));
      run.checkpoints.push_back(c);
    }
    section = "outcome";
    uint8_t outcome = r.byte();
    if (outcome > uint8_t(Run::Outcome::Fail)) Reader::forged("an outcome no run has");
    run.outcome = Run::Outcome(outcome);
    int64_t v = r.signedVarint();
    if (v < INT32_MIN || v > INT32_MAX) Reader::forged("coins beyond 32 bits");
    run.coins = int32_t(v);
    run.seconds = r.f32();
    if (!sane(run.seconds, 1e9)) Reader::forged("a run of impossible length");
    v = r.signedVarint();
    if (v < INT32_MIN || v > INT32_MAX) Reader::forged("health beyond 32 bits");
    run.health = int32_t(v);
    section = "ghost";
    run.ghost = readGhost(r, d.ghostForm);
    if (r.left() != 0) Reader::forged("bytes left over after the ghost");
    d.run = std::move(run);
  } catch (const Refusal& e) {
    d.error = e.what();
  }
  return d;
}

}  // namespace zd
