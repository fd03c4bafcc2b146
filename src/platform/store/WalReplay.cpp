#include "platform/store/WalReplay.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace zd {

namespace {

constexpr size_t kLogHeaderBytes = 32;
constexpr size_t kFrameHeaderBytes = 24;
constexpr uint32_t kLogMagic = 0x377f0682;  // | 1: checksums over big-endian words

uint32_t bigEndian32(const std::string& bytes, size_t at) {
  auto byte = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + i])); };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

uint32_t littleEndian32(const std::string& bytes, size_t at) {
  auto byte = [&](size_t i) { return uint32_t(static_cast<unsigned char>(bytes[at + i])); };
  return byte(3) << 24 | byte(2) << 16 | byte(1) << 8 | byte(0);
}

// The log's running checksum: pairs of words, each frame's continuing from the one before.
struct Checksum {
  uint32_t first = 0, second = 0;
  void add(const std::string& bytes, size_t at, size_t count, bool bigEndianWords) {
    for (size_t i = at; i + 8 <= at + count; i += 8) {
      first += (bigEndianWords ? bigEndian32(bytes, i) : littleEndian32(bytes, i)) + second;
      second += (bigEndianWords ? bigEndian32(bytes, i + 4) : littleEndian32(bytes, i + 4)) + first;
    }
  }
};

bool readWhole(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (!in && !in.eof()) {
    error = "cannot read " + file.string();
    return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> WalReplay::image(const std::filesystem::path& file, std::string& error) {
  std::string database, log;
  std::filesystem::path logFile = file;
  logFile += "-wal";
  if (!readWhole(file, database, error) || !readWhole(logFile, log, error)) return std::nullopt;
  return apply(database, log);
}

std::string WalReplay::apply(const std::string& database, const std::string& log) {
  // A log whose header does not check out holds nothing yet: the main file is all there is.
  const uint32_t magic = log.size() >= kLogHeaderBytes ? bigEndian32(log, 0) : 0;
  const bool bigEndianWords = magic & 1;
  const uint32_t pageSize = (magic & ~1u) == kLogMagic ? bigEndian32(log, 8) : 0;
  Checksum sum;
  if (pageSize != 0) sum.add(log, 0, 24, bigEndianWords);
  const bool logValid = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0 &&
                        sum.first == bigEndian32(log, 24) && sum.second == bigEndian32(log, 28);

  // Frames count up to the last commit in an unbroken run of frames with the header's salts and
  // checksums: what follows it was never committed, or was written over a log since restarted.
  std::string committed = database;
  if (logValid) {
    // Each page past the main file's end comes from a frame: a larger number is no page of ours.
    const size_t mostPages = database.size() / pageSize + log.size() / pageSize + 1;
    std::string pages = database;
    for (size_t at = kLogHeaderBytes; at + kFrameHeaderBytes + pageSize <= log.size(); at += kFrameHeaderBytes + pageSize) {
      if (bigEndian32(log, at + 8) != bigEndian32(log, 16) || bigEndian32(log, at + 12) != bigEndian32(log, 20)) break;
      sum.add(log, at, 8, bigEndianWords);
      sum.add(log, at + kFrameHeaderBytes, pageSize, bigEndianWords);
      if (sum.first != bigEndian32(log, at + 16) || sum.second != bigEndian32(log, at + 20)) break;
      const uint32_t page = bigEndian32(log, at);
      const uint32_t pagesAfterCommit = bigEndian32(log, at + 4);
      if (page == 0 || page > mostPages || pagesAfterCommit > mostPages) break;
      const size_t offset = size_t(page - 1) * pageSize;
      if (pages.size() < offset + pageSize) pages.resize(offset + pageSize, '\0');
      pages.replace(offset, pageSize, log, at + kFrameHeaderBytes, pageSize);
      if (pagesAfterCommit != 0) {
        pages.resize(size_t(pagesAfterCommit) * pageSize, '\0');
        committed = pages;
      }
    }
  }
  // Bytes 18 and 19 of the header say "write-ahead log"; the image has none.
  if (committed.size() >= 100) committed[18] = committed[19] = 1;
  return committed;
}

}  // namespace zd
