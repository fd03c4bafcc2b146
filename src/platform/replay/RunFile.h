#pragma once
#include <filesystem>
#include <string>

#include "platform/replay/RunCodec.h"

namespace zd {

// A run kept as a file of its bytes.
class RunFile {
 public:
  // Refuses a file larger than RunCodec::kMaxBytes without reading it, and a directory.
  static RunCodec::Decoded load(const std::filesystem::path& file);
  // A run from a file or a link (RunLink::isLink tells which).
  static RunCodec::Decoded loadFileOrLink(const std::string& fileOrLink);
  // False with a reason when the file cannot be written.
  static bool save(const Run& run, const std::filesystem::path& file, std::string& error);
};

}  // namespace zd
