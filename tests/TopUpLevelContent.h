#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

// A throw-away copy of the game's content whose "Level1" carries the top-up popup the way
// every level does: {"prefab": "TopUpPopup"} among its objects and the garage's `PlusPopup`
// on it. Where the shipped Level1 has them already, it is copied unchanged.
class TopUpLevelContent {
 public:
  TopUpLevelContent() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zdrive-topup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    std::filesystem::copy(ZDRIVE_CONTENT_DIR, dir_, std::filesystem::copy_options::recursive);
    auto file = dir_ / "scenes" / "Level1.json";
    nlohmann::json level = nlohmann::json::parse(std::ifstream(file));
    bool included = false;
    for (auto& o : level["objects"]) {
      if (o.value("prefab", "") == "TopUpPopup") included = true;
      if (!o.contains("components")) continue;
      for (auto& c : o["components"])
        if (c["type"] == "CarsActivate" && !c["fields"].contains("PlusPopup")) c["fields"]["PlusPopup"] = "TopUpPopup";
    }
    if (!included) level["objects"].push_back({{"prefab", "TopUpPopup"}});
    std::ofstream(file) << level.dump(1);
  }
  ~TopUpLevelContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TopUpLevelContent(const TopUpLevelContent&) = delete;
  TopUpLevelContent& operator=(const TopUpLevelContent&) = delete;

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};
