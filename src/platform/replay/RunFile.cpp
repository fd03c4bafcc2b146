#include "platform/replay/RunFile.h"

#include <fstream>

#include "platform/replay/RunLink.h"

namespace zd {

RunCodec::Decoded RunFile::load(const std::filesystem::path& file) {
  RunCodec::Decoded d;
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    d.error = file.string() + ": is a directory, not a run";
    return d;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    d.error = file.string() + ": cannot be read";
    return d;
  }
  // One byte past the limit is enough to know: an endless device is not read to its end.
  std::string bytes(RunCodec::kMaxBytes + 1, '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  if (in.bad()) {
    d.error = file.string() + ": cannot be read";
    return d;
  }
  bytes.resize(size_t(in.gcount()));
  d = RunCodec::decode(bytes);
  if (!d.run) d.error = file.string() + ": " + d.error;
  return d;
}

RunCodec::Decoded RunFile::loadFileOrLink(const std::string& fileOrLink) {
  if (!RunLink::isLink(fileOrLink)) return load(fileOrLink);
  RunCodec::Decoded d = RunLink::decode(fileOrLink);
  if (!d.run) d.error = "run link: " + d.error;
  return d;
}

bool RunFile::save(const Run& run, const std::filesystem::path& file, std::string& error) {
  const std::vector<uint8_t> bytes = RunCodec::encode(run);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  out.flush();
  if (!out) {
    error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace zd
