#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/replay/Run.h"

namespace zd {

// A run's compact binary form: "ZDRN", the format version, the body's length, the body
// (varints; event frames, coins and ghost poses delta-coded) and a checksum. Decoding refuses,
// with one line, whatever is not a whole, consistent run of this version.
class RunCodec {
 public:
  static constexpr size_t kMaxBytes = 64 * 1024;               // refused before decoding when larger
  static constexpr uint32_t kMaxFrames = 1000u * 60 * 60 * 6;  // six hours at the fastest frame rate

  // How the ghost is kept: every n-th pose, on a grid of 2^-positionBits metres and
  // 2^-rotationBits of a unit quaternion; or not at all.
  struct GhostForm {
    int every = 1;
    int positionBits = 6;
    int rotationBits = 12;
    bool keep = true;
  };
  static std::vector<uint8_t> encode(const Run& run, const GhostForm& ghost);
  static std::vector<uint8_t> encode(const Run& run);  // with the whole ghost

  struct Decoded {
    std::optional<Run> run;
    std::string error;    // one line when no run
    GhostForm ghostForm;  // the grid the ghost was written on: encoding with it gives the same run
  };
  static Decoded decode(std::string_view bytes);
  static Decoded decode(const std::vector<uint8_t>& bytes) {
    return decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }

  // A body (unpacked, as encode writes it) in the file's frame: magic, version, lengths, the
  // packed body and its checksum. Tests and the fuzzer frame forged bodies with it.
  static std::vector<uint8_t> frame(const std::vector<uint8_t>& body, uint64_t version);

  // The ghost's poses on the grid the encoding holds exactly (GhostForm's).
  static Pose quantize(const Pose& p);
};

}  // namespace zd
