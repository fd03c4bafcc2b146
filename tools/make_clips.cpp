// Writes the game's synthesised sound clips as <name>.wav into the directory given on the command line
// and prints their levels.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/audio/ClipStats.h"
#include "platform/audio/ClipSynthesizer.h"
#include "platform/audio/WavFile.h"

namespace {

double dbfs(double level) { return level > 0 ? 20.0 * std::log10(level) : -INFINITY; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "make_clips: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }

  for (std::string_view name : zd::ClipSynthesizer::clipNames()) {
    const zd::PcmClip clip = *zd::ClipSynthesizer::make(name);
    const std::filesystem::path path = dir / (std::string(name) + ".wav");
    std::string error;
    if (!zd::WavFile::write(path, clip, &error)) {
      std::fprintf(stderr, "make_clips: %s\n", error.c_str());
      return 1;
    }
    const zd::ClipStats s = zd::ClipStats::measure(clip);
    std::printf("%-7s %6.3f s  peak %6.1f dBFS  rms %6.1f dBFS  seam step %.4f (typical %.4f)\n", std::string(name).c_str(),
                s.seconds, dbfs(s.peak), dbfs(s.rms), s.loopStep, s.typicalStep);
  }
  return 0;
}
