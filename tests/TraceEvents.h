#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A headless trace's lines, and the lines of one event.
namespace trace_events {

inline std::vector<nlohmann::json> read(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

inline std::vector<nlohmann::json> only(const std::vector<nlohmann::json>& trace, const std::string& event) {
  std::vector<nlohmann::json> out;
  for (auto& e : trace)
    if (e["event"] == event) out.push_back(e);
  return out;
}

inline std::vector<nlohmann::json> only(const std::filesystem::path& file, const std::string& event) {
  return only(read(file), event);
}

}  // namespace trace_events
