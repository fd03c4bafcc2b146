#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

// A writer in a child process, killed with SIGKILL once it has confirmed `killAfter` writes: it
// calls confirm(value) after each write returned, and never returns itself (it _exits with
// the code it gives when a write does not hold). Gives the last value confirmed, or nullopt
// (with a test failure) when the writer stopped by itself or confirmed nothing.
namespace killed_writer {

using Confirm = std::function<void(int32_t value)>;

inline std::optional<int32_t> lastConfirmed(int killAfter, const std::function<void(const Confirm&)>& writer) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    ADD_FAILURE() << "no pipe";
    return std::nullopt;
  }
  pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "no fork";
    return std::nullopt;
  }
  if (child == 0) {
    close(pipeEnds[0]);
    writer([&](int32_t value) {
      if (write(pipeEnds[1], &value, sizeof value) != sizeof value) _exit(3);
    });
    _exit(5);
  }
  close(pipeEnds[1]);
  std::string received;
  bool killed = false;
  char buffer[4096];
  ssize_t count;
  while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
    received.append(buffer, static_cast<size_t>(count));
    if (!killed && received.size() / sizeof(int32_t) >= static_cast<size_t>(killAfter)) {
      kill(child, SIGKILL);
      killed = true;
    }
  }
  close(pipeEnds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
    ADD_FAILURE() << "writer stopped by itself, status " << status;
    return std::nullopt;
  }
  if (received.size() < sizeof(int32_t)) {
    ADD_FAILURE() << "nothing confirmed";
    return std::nullopt;
  }
  int32_t confirmed;
  std::memcpy(&confirmed, received.data() + (received.size() / sizeof confirmed - 1) * sizeof confirmed, sizeof confirmed);
  return confirmed;
}

}  // namespace killed_writer
