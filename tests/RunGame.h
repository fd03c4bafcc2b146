#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TraceEvents.h"

// Runs the real zdrive binary and collects what it printed and traced.
struct GameRun {
  int exitCode = -1;
  std::string out, err;
  std::vector<nlohmann::json> trace;
  std::string traceText;

  std::vector<nlohmann::json> events(const std::string& name) const { return trace_events::only(trace, name); }
  std::vector<std::string> scenes() const {
    std::vector<std::string> v;
    for (auto& e : events("scene_loaded")) v.push_back(e["scene"]);
    return v;
  }
  std::vector<std::string> logs() const {
    std::vector<std::string> v;
    for (auto& e : events("log")) v.push_back(e["text"]);
    return v;
  }
};

inline std::filesystem::path freshDir(const std::string& what) {
  // Seeded once per process and then advanced by each call, so repeated runs with the same `what`
  // get different folders.
  static std::mt19937_64 rng(std::random_device{}());
  auto dir = std::filesystem::temp_directory_path() / ("zdrive-test-" + what + "-" + std::to_string(rng()));
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string shellQuote(const std::string& s) {
  std::string q = "'";
  // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
  // quote added and the string reopened: it's becomes 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// `args` go to the binary; a trace is always written and parsed.
inline GameRun runGame(std::vector<std::string> args, const std::string& env = "") {
  auto dir = freshDir("run");
  auto trace = dir / "trace.jsonl", out = dir / "out.txt", err = dir / "err.txt";
  // `env` goes in unquoted so that the shell reads NAME=value as an assignment for this command; a
  // value with spaces must bring its own quotes.
  std::string cmd = env + " " + shellQuote(ZDRIVE_BINARY);
  bool wantsTrace = false;
  for (auto& a : args) {
    cmd += " " + shellQuote(a);
    if (a == "--headless") wantsTrace = true;
  }
  // A separate pass, so the caller's own --trace wins wherever it stands. Then, or without
  // --headless, slurp finds no file here and the trace stays empty.
  for (auto& a : args)
    if (a == "--trace") wantsTrace = false;
  if (wantsTrace) cmd += " --trace " + shellQuote(trace.string());
  cmd += " >" + shellQuote(out.string()) + " 2>" + shellQuote(err.string()) + " </dev/null";
  GameRun r;
  int status = std::system(cmd.c_str());
  // system returns a wait status, not the exit code, so it must be unpacked; anything but a normal
  // exit gives -1.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  r.traceText = slurp(trace);
  std::istringstream lines(r.traceText);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) r.trace.push_back(nlohmann::json::parse(line));
  std::filesystem::remove_all(dir);
  return r;
}
