#include "platform/app/Trace.h"

namespace zd {

bool Trace::open(const std::string& path) {
  out_.open(path, std::ios::out | std::ios::trunc);
  return out_.is_open();
}

void Trace::emit(const std::string& event, nlohmann::ordered_json fields) {
  if (!out_.is_open()) return;
  nlohmann::ordered_json line;
  line["t"] = t_;
  line["frame"] = frame_;
  line["event"] = event;
  for (auto& [k, v] : fields.items()) line[k] = std::move(v);
  std::string text = line.dump();
  text += '\n';
  // Written through at once: a running game's trace is read while it runs.
  out_.write(text.data(), std::streamsize(text.size()));
  out_.flush();
}

}  // namespace zd
