#pragma once
// RIFF/WAVE reading and writing for 16-bit PCM, mono or stereo.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/PcmClip.h"

namespace zd {

class WavFile {
 public:
  // Canonical 44-byte header followed by the samples, little-endian.
  static std::vector<uint8_t> encode(const PcmClip& clip);
  // Skips chunks other than "fmt " and "data". On failure returns nullopt and, if given, sets *error.
  static std::optional<PcmClip> decode(std::span<const uint8_t> bytes, std::string* error = nullptr);

  static bool write(const std::filesystem::path& path, const PcmClip& clip, std::string* error = nullptr);
  static std::optional<PcmClip> read(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace zd
