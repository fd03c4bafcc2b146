#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace zd {

namespace {
Log::Sink& logSink() {
  static Log::Sink s;
  return s;
}
Diagnostics::Sink& diagSink() {
  static Diagnostics::Sink s;
  return s;
}
}  // namespace

void Log::write(std::string_view line) {
  if (logSink()) return logSink()(line);
  print(line);
}

void Log::print(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
}

void Log::setSink(Sink sink) { logSink() = std::move(sink); }
Log::Sink Log::sink() { return logSink(); }

void Diagnostics::error(std::string_view message) {
  // The one report that may come from a thread of its own (the address opener's).
  static std::mutex one;
  std::lock_guard lock(one);
  if (diagSink()) return diagSink()(message);
  std::fprintf(stderr, "zdrive: %.*s\n", static_cast<int>(message.size()), message.data());
}

void Diagnostics::setSink(Sink sink) { diagSink() = std::move(sink); }

}  // namespace zd
