#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <map>

#include "RunGame.h"
#include "platform/input/Input.h"
#include "platform/replay/PoseTrack.h"
#include "platform/replay/RangeCoder.h"
#include "platform/replay/RunCodec.h"
#include "platform/replay/RunLink.h"

namespace fs = std::filesystem;
using namespace zd;

namespace {

using K = InputEvent::Kind;

// A run that holds every kind of part the format has, each with a value that tests its coding.
Run sampleRun() {
  Run r;
  r.level = "Level3";
  r.contentId = 0x0123456789abcdefull;
  r.seed = 4294967295ull;
  r.start = {123456, 5.516666666666667, 5.516666666666667, 0.0066666, 331, 1.0f, 0, true};
  r.progress = {{"Controls", std::string("auto left-handed")}, {"TotalCoins", int32_t(-5)}};
  r.carried = {{"ads.interstitial", std::string("4016000000000000")}, {"game.character", int32_t(2)}};
  r.calls = {"pausemenu.Resume"};
  r.steps = {{1.0 / 60, 100}, {0.0, 1}, {0.1, 3}};
  r.events = {
      {0, {K::ScreenSize, true, 2400, 1080}},
      {0, {K::MouseMove, true, 0, 0, 640.5f, 360.25f}},
      {1, {K::Touch, false, 20, int(TouchPhase::Began), 1100.5f, 90}},
      {1, {K::PointerDown, false, 20, 0, 1100.5f, 90}},
      {1, {K::KeyDown, false, Key::Escape}},
      {2, {K::Touch, false, 20, int(TouchPhase::Moved), 0.1f, -3.0e-7f}},
      {2, {K::Touch, false, 20, int(TouchPhase::Ended), 1100.5f, 90}},
      {2, {K::PointerUp, false, 20, 0, 1100.5f, 90}},
      {3, {K::KeyUp, false, Key::Escape}},
      {3, {K::MouseButton, false, 2, 1}},
      {4, {K::PadButton, false, int(PadButton::Start), 1}},
      {4, {K::PadAxis, false, int(PadAxis::LeftX), 0, -0.75f}},
      {5, {K::TiltSensor, false, 0, 1}},
      {5, {K::Tilt, false, 0, 0, 0.333f}},
      {6, {K::PointerDown, false, -1, 0, 12, 34}},
      {6, {K::PointerUp, false, -1, 0, 12, 34}},
      {7, {K::Away, true, 4, 1}},
      {7, {K::Away, false, 4, 0}},
      {8, {K::AskToPause}},
      {9, {K::Call, false, 0}},
      {10, {K::VideoEnd, false, 1}},
      {11, {K::ReleaseInput}},
      {11, {K::ReleasePointers}},
      {103, {K::KeyDown, false, 'w'}},
  };
  r.checkpoints = {{60, 0, 0xdeadbeef}, {61, 25, 1}, {103, 10, 0xffffffff}};
  r.outcome = Run::Outcome::Win;
  r.coins = 160;
  r.seconds = 31.83f;
  r.health = 42;
  for (int i = 0; i < 30; ++i) {
    Pose p;
    p.position = {0.5f * float(i), 0.13f, 52.0f + 2.5f * float(i) * float(i) / 10};
    p.rotation = glm::angleAxis(glm::radians(3.0f * float(i)), Vec3(0, 1, 0));
    r.ghost.add(RunCodec::quantize(p));
  }
  return r;
}

std::string text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

void varint(std::string& out, uint64_t v) {
  for (; v >= 0x80; v >>= 7) out += char(uint8_t(v) | 0x80);
  out += char(v);
}

// A well-formed file around any body: a forger's file passes the checksum.
std::string framed(const std::string& body, uint64_t version = Run::kFormatVersion) {
  return text(RunCodec::frame(std::vector<uint8_t>(body.begin(), body.end()), version));
}

// The run's body as encode writes it, unpacked, so a case can change one part of it.
std::string bodyOf(const Run& run) {
  const std::string f = text(RunCodec::encode(run));
  size_t at = 5;  // magic and a one-byte version
  uint64_t raw = 0, packed = 0;
  for (int shift = 0;; shift += 7) {
    raw |= uint64_t(uint8_t(f[at]) & 0x7f) << shift;
    if (!(uint8_t(f[at++]) & 0x80)) break;
  }
  for (int shift = 0;; shift += 7) {
    packed |= uint64_t(uint8_t(f[at]) & 0x7f) << shift;
    if (!(uint8_t(f[at++]) & 0x80)) break;
  }
  return RangeCoder::unpack(std::string_view(f).substr(at, packed), raw);
}

Run with(std::function<void(Run&)> change) {
  Run r = sampleRun();
  change(r);
  return r;
}

}  // namespace

TEST(RunCodec, EveryPartComesBackExactlyFromTheFileAndTheLink) {
  const zd::Run run = sampleRun();
  const std::vector<uint8_t> bytes = RunCodec::encode(run);
  auto decoded = RunCodec::decode(bytes);
  ASSERT_TRUE(decoded.run) << decoded.error;
  EXPECT_TRUE(*decoded.run == run);
  EXPECT_EQ(decoded.run->events, run.events);
  EXPECT_EQ(decoded.run->ghost.samples(), run.ghost.samples());

  const std::string link = RunLink::fragment(run);
  ASSERT_TRUE(link.starts_with("#run="));
  EXPECT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 5), std::string::npos);
  auto fromLink = RunLink::decode("https://example.org/zdrive/?trace=1" + link);
  ASSERT_TRUE(fromLink.run) << fromLink.error;
  EXPECT_TRUE(*fromLink.run == run);
}

// A ghost written on a finer grid than the file's own comes back on that grid and encodes back to
// itself; one whose grid values a float cannot hold exactly is refused, as no recorder writes it.
TEST(RunCodec, AGhostKeepsTheGridItWasWrittenOn) {
  zd::Run run = sampleRun();
  run.ghost.clear();
  zd::Pose near;
  near.position = {1.0f / 4096, 0.25f, 57.0f / 256};
  run.ghost.add(near);
  const RunCodec::GhostForm fine{.positionBits = 12, .rotationBits = 15};
  auto decoded = RunCodec::decode(RunCodec::encode(run, fine));
  ASSERT_TRUE(decoded.run) << decoded.error;
  EXPECT_EQ(decoded.ghostForm.positionBits, 12);
  EXPECT_EQ(decoded.run->ghost.samples()[0].position.x, 1.0f / 4096);
  auto again = RunCodec::decode(RunCodec::encode(*decoded.run, decoded.ghostForm));
  ASSERT_TRUE(again.run) << again.error;
  EXPECT_TRUE(*again.run == *decoded.run);

  zd::Pose far = near;
  far.position.z = 5000;  // 5000 m on a 1/4096 m grid: past a float's 24 bits
  run.ghost.clear();
  run.ghost.add(far);
  auto refused = RunCodec::decode(RunCodec::encode(run, fine));
  EXPECT_FALSE(refused.run);
  EXPECT_NE(refused.error.find("forged run: a ghost pose out of range"), std::string::npos) << refused.error;
}

TEST(RunCodec, ALinkTooLongForTheWholeGhostThinsItThenLeavesItOut) {
  zd::Run run = sampleRun();
  run.ghost.clear();
  // Poses no grid predicts: every one costs its full width.
  uint32_t x = 1;
  for (int i = 0; i < 4000; ++i) {
    x = x * 1664525u + 1013904223u;
    Pose p;
    p.position = {float(x % 100000) / 7, float((x >> 8) % 1000) / 3, float((x >> 4) % 100000) / 5};
    run.ghost.add(RunCodec::quantize(p));
  }
  ASSERT_GT(RunCodec::encode(run).size() * 4 / 3, RunLink::kMaxLinkChars);
  const std::string link = RunLink::fragment(run);
  EXPECT_LE(link.size(), RunLink::kMaxLinkChars);
  auto decoded = RunLink::decode(link);
  ASSERT_TRUE(decoded.run) << decoded.error;
  EXPECT_LT(decoded.run->ghost.samples().size(), run.ghost.samples().size());
  EXPECT_EQ(decoded.run->events, run.events);
  EXPECT_EQ(decoded.run->checkpoints, run.checkpoints);
}

TEST(RunCodec, RefusesWhatIsNotAWholeConsistentRunWithOneLine) {
  const std::string good = text(RunCodec::encode(sampleRun()));
  const std::string body = bodyOf(sampleRun());
  std::string damaged = good;
  damaged[good.size() / 2] ^= 0x10;
  std::string hugeCount = body.substr(0, body.find("Level3") + 6 + 8);  // level, content id
  varint(hugeCount, 1);                                                 // seed
  hugeCount += std::string(31, '\0');                                   // the start: no draws, the clock at zero
  varint(hugeCount, uint64_t(1) << 40);                                 // stored values: far more than the run holds
  struct Case {
    const char* name;
    std::string bytes;
    const char* refusal;  // how the line starts
  } cases[] = {
      {"empty", "", "not a run"},
      {"text", "hello, this is no run at all", "not a run"},
      {"png", "\x89PNG\r\n\x1a\n0000000000000", "not a run"},
      {"magic only", "ZDRN", "truncated run"},
      {"cut in the header", good.substr(0, 6), "truncated run"},
      {"cut in the body", good.substr(0, good.size() / 2), "truncated run"},
      {"cut before the checksum", good.substr(0, good.size() - 2), "truncated run"},
      {"bytes after the end", good + "xx", "not a run"},
      {"another version", framed(body, 2), "a run of replay version 2; this build plays version 1"},
      {"version 0", framed(body, 0), "a run of replay version 0"},
      {"a bit flipped", damaged, "damaged run"},
      {"oversized", good + std::string(RunCodec::kMaxBytes, 'x'), "oversized run"},
      {"unpacks larger than any run", framed(std::string(2 << 20, '\0')), "forged run"},
      {"a count beyond the run", framed(hugeCount), "forged run"},
      {"a key no keyboard has", text(RunCodec::encode(with([](zd::Run& r) {
         r.events.push_back({103, {K::KeyDown, false, 5}});
       }))),
       "forged run"},
      {"a stick beyond its travel", text(RunCodec::encode(with([](zd::Run& r) {
         r.events.push_back({103, {K::PadAxis, false, 0, 0, 3.5f}});
       }))),
       "forged run"},
      {"an input after the last frame", text(RunCodec::encode(with([](zd::Run& r) {
         r.events.push_back({104, {K::KeyDown, false, 'a'}});
       }))),
       "forged run"},
      {"a call with no method", text(RunCodec::encode(with([](zd::Run& r) {
         r.events.push_back({103, {K::Call, false, 1}});
       }))),
       "forged run"},
      {"an empty screen", text(RunCodec::encode(with([](zd::Run& r) {
         r.events.push_back({103, {K::ScreenSize, false, 0, 720}});
       }))),
       "forged run"},
      {"a time step of a day", text(RunCodec::encode(with([](zd::Run& r) { r.steps[1].seconds = 86400; }))), "forged run"},
      {"a negative time step", text(RunCodec::encode(with([](zd::Run& r) { r.steps[1].seconds = -0.01; }))), "forged run"},
      {"frames beyond any run", text(RunCodec::encode(with([](zd::Run& r) {
         r.steps.push_back({0.001, RunCodec::kMaxFrames});
       }))),
       "forged run"},
      {"checkpoints out of order",
       text(RunCodec::encode(with([](zd::Run& r) { std::swap(r.checkpoints[0], r.checkpoints[1]); }))), "forged run"},
      {"a level no scene has", text(RunCodec::encode(with([](zd::Run& r) { r.level = "../Level1"; }))), "forged run"},
      {"a clock that ran backwards", text(RunCodec::encode(with([](zd::Run& r) { r.start.time = -1; }))), "forged run"},
      {"an outcome no run has", text(RunCodec::encode(with([](zd::Run& r) { r.outcome = zd::Run::Outcome(7); }))), "forged run"},
  };
  for (const auto& c : cases) {
    auto d = RunCodec::decode(c.bytes);
    EXPECT_FALSE(d.run) << c.name;
    EXPECT_TRUE(d.error.starts_with(c.refusal)) << c.name << ": " << d.error;
    EXPECT_EQ(d.error.find('\n'), std::string::npos) << c.name;
  }
}

TEST(RunLink, RefusesLinksThatHoldNoRun) {
  const std::string good = RunLink::fragment(sampleRun());
  struct Case {
    const char* name;
    std::string link;
    const char* refusal;
  } cases[] = {
      {"no fragment", "https://example.org/zdrive/", "not a run link"},
      {"empty", "#run=", "not a run"},
      {"characters outside the alphabet", "#run=AAAA+/==", "not a run"},
      {"a length no encoding gives", "#run=AAAAA", "not a run"},
      {"cut short", good.substr(0, good.size() - 40), "truncated run"},
      {"oversized", "#run=" + std::string(100000, 'A'), "oversized run"},
  };
  for (const auto& c : cases) {
    auto d = RunLink::decode(c.link);
    EXPECT_FALSE(d.run) << c.name;
    EXPECT_TRUE(d.error.starts_with(c.refusal)) << c.name << ": " << d.error;
  }
}

TEST(PoseTrack, InterpolatesBetweenSamplesAndHoldsAtTheEnds) {
  PoseTrack track(10);
  Pose a, b, c;
  a.position = {0, 0, 0};
  b.position = {10, 2, -4};
  b.rotation = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
  c.position = {20, 2, -4};
  c.rotation = glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0));
  track.add(a);
  track.add(b);
  track.add(c);
  EXPECT_FLOAT_EQ(track.duration(), 0.2f);
  struct Case {
    float at;
    Vec3 position;
    float yawDegrees;
  } cases[] = {
      {-1, {0, 0, 0}, 0},
      {0, {0, 0, 0}, 0},
      {0.05f, {5, 1, -2}, 45},
      {0.1f, {10, 2, -4}, 90},
      {0.125f, {12.5f, 2, -4}, 112.5f},
      {0.2f, {20, 2, -4}, 180},
      {3, {20, 2, -4}, 180},
  };
  for (const auto& k : cases) {
    Pose p = track.at(k.at);
    EXPECT_NEAR(glm::distance(p.position, k.position), 0, 1e-4) << k.at;
    const float angle = glm::degrees(glm::angle(p.rotation));
    EXPECT_NEAR(angle, k.yawDegrees, 0.01) << k.at;
    EXPECT_NEAR(glm::length(p.rotation), 1, 1e-5) << k.at;
  }
  EXPECT_TRUE(track.at(std::nanf("")) == a);
  EXPECT_TRUE(PoseTrack().at(1) == Pose{});
}
