#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A throw-away copy of the game's content with the overlay fixture level standing in for
// "Level1" … "Level5", which the navigation reaches but which belong to the level content.
class ContentCopy {
 public:
  ContentCopy() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zdrive-content-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    std::filesystem::copy(ZDRIVE_CONTENT_DIR, dir_, std::filesystem::copy_options::recursive);
    auto level = std::filesystem::path(ZDRIVE_TEST_DIR) / "fixtures" / "scenes" / "OverlayLevel.json";
    for (int n = 1; n <= 5; ++n)
      std::filesystem::copy_file(level, dir_ / "scenes" / ("Level" + std::to_string(n) + ".json"),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  ~ContentCopy() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ContentCopy(const ContentCopy&) = delete;
  ContentCopy& operator=(const ContentCopy&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  void write(const std::string& relative, const std::string& text) const { std::ofstream(dir_ / relative) << text; }

 private:
  std::filesystem::path dir_;
};
