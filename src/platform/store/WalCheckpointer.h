#pragma once
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace zd {

// Copies a database's write-ahead log back into the main file on a thread of its own, through
// its own connection. A checkpoint fsyncs both files, which takes tens of milliseconds on an
// ordinary disk: far too long for the game thread.
class WalCheckpointer {
 public:
  // A log of this many frames after a commit asks for a checkpoint.
  static const int kRequestFrames;

  explicit WalCheckpointer(std::filesystem::path file) : file_(std::move(file)) {}
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;
  ~WalCheckpointer();  // lets a checkpoint in progress finish

  // Cheap; requests made while a checkpoint runs fold into one more. Call from one thread.
  // `writer` is the connection that just committed: where there are no threads (a browser),
  // the checkpoint runs through it at once, as SQLite's own automatic one would.
  void request(sqlite3* writer);

 private:
  void run();

  std::filesystem::path file_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  std::thread thread_;  // started by the first request
};

}  // namespace zd
