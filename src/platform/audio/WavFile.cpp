#include "platform/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace zd {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kBitsPerSample = 16;

void putU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v & 0xff));
  out.push_back(uint8_t(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t((v >> shift) & 0xff));
}

void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

uint16_t getU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

uint32_t getU32(const uint8_t* p) {
  // Widening to uint32_t first keeps a top byte of 0x80 or more from being shifted into an int's
  // sign bit.
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool isTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

std::optional<PcmClip> fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return std::nullopt;
}

}  // namespace

std::vector<uint8_t> WavFile::encode(const PcmClip& clip) {
  const uint32_t blockAlign = uint32_t(clip.channels) * (kBitsPerSample / 8);
  const uint32_t dataBytes = uint32_t(clip.samples.size() * sizeof(int16_t));
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 is 36.
  putU32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  putU32(out, 16);
  putU16(out, kFormatPcm);
  putU16(out, uint16_t(clip.channels));
  putU32(out, uint32_t(clip.sampleRate));
  // Bytes per second: 44100 Hz stereo has 4-byte frames, giving 176400.
  putU32(out, uint32_t(clip.sampleRate) * blockAlign);
  putU16(out, uint16_t(blockAlign));
  putU16(out, kBitsPerSample);
  putTag(out, "data");
  putU32(out, dataBytes);
  // Two bytes a sample make the data length even, so no pad byte follows.
  for (int16_t s : clip.samples) putU16(out, uint16_t(s));
  return out;
}

std::optional<PcmClip> WavFile::decode(std::span<const uint8_t> bytes, std::string* error) {
  if (bytes.size() < 12 || !isTag(bytes.data(), "RIFF") || !isTag(bytes.data() + 8, "WAVE"))
    return fail(error, "not a RIFF/WAVE file");

  PcmClip clip;
  bool haveFormat = false;
  std::size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    const uint8_t* chunk = bytes.data() + pos;
    const uint32_t size = getU32(chunk + 4);
    const uint8_t* body = chunk + 8;
    if (size > bytes.size() - pos - 8) return fail(error, "chunk runs past the end of the file");

    if (isTag(chunk, "fmt ")) {
      if (size < 16) return fail(error, "format chunk too short");
      const uint16_t format = getU16(body);
      const uint16_t channels = getU16(body + 2);
      const uint32_t rate = getU32(body + 4);
      const uint16_t bits = getU16(body + 14);
      if (format != kFormatPcm) return fail(error, "only uncompressed PCM is supported");
      if (bits != kBitsPerSample) return fail(error, "only 16-bit samples are supported");
      if (channels != 1 && channels != 2) return fail(error, "only mono or stereo is supported");
      if (rate == 0 || rate > 384000) return fail(error, "implausible sample rate");
      clip.channels = channels;
      clip.sampleRate = int(rate);
      haveFormat = true;
    } else if (isTag(chunk, "data")) {
      if (!haveFormat) return fail(error, "data chunk before format chunk");
      const std::size_t frameBytes = std::size_t(clip.channels) * 2;
      if (size % frameBytes != 0) return fail(error, "data chunk holds a partial frame");
      clip.samples.resize(size / 2);
      for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = int16_t(getU16(body + 2 * i));
      return clip;
    }
    // Chunks are padded to an even size.
    pos += 8 + std::size_t(size) + (size & 1u);
  }
  return fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

bool WavFile::write(const std::filesystem::path& path, const PcmClip& clip, std::string* error) {
  const std::vector<uint8_t> bytes = encode(clip);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::optional<PcmClip> WavFile::read(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail(error, "cannot open " + path.string());
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::string why;
  // decode knows no path, so its reason is caught here and the path is put in front.
  auto clip = decode(bytes, &why);
  if (!clip) return fail(error, path.string() + ": " + why);
  return clip;
}

}  // namespace zd
