#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace zd {

// The headless trace: one JSON object per line with t (headless clock), frame and event.
class Trace {
 public:
  bool open(const std::string& path);
  bool enabled() const { return out_.is_open(); }
  void setFrame(uint64_t frame, double t) { frame_ = frame, t_ = t; }
  double t() const { return t_; }  // the headless clock of the current frame
  void emit(const std::string& event, nlohmann::ordered_json fields = nlohmann::ordered_json::object());

 private:
  std::ofstream out_;
  uint64_t frame_ = 0;
  double t_ = 0;
};

}  // namespace zd
