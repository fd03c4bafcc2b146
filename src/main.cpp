#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/ProgressCommand.h"
#include "platform/app/ReplayCommand.h"
#include "platform/app/StartFailure.h"
#include "platform/app/WindowRunner.h"

// Sanitizer builds: libdbus, which SDL reaches for a window, keeps one buffer past its shutdown.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

int runCommand(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  zd::CommandLine cl;
  try {
    cl = zd::CommandLine::parse(args);
  } catch (const std::invalid_argument& e) {
    return zd::StartFailure::report(e.what());
  }
  switch (cl.mode) {
    case zd::CommandLine::Mode::Headless: return zd::HeadlessRunner::run(cl);
    case zd::CommandLine::Mode::ProgressList:
    case zd::CommandLine::Mode::ProgressSet: return zd::ProgressCommand::run(cl);
    case zd::CommandLine::Mode::ReplayList:
    case zd::CommandLine::Mode::ReplayExport:
    case zd::CommandLine::Mode::ReplayLink: return zd::ReplayCommand::run(cl);
    case zd::CommandLine::Mode::Window: return zd::WindowRunner::run(cl);
    case zd::CommandLine::Mode::Help: std::fputs(zd::CommandLine::usage(), stdout); return 0;
    case zd::CommandLine::Mode::Version: std::printf("zdrive %s\n", ZDRIVE_VERSION); return 0;
  }
  return 2;
}

int g_exitCode = -1;  // main's answer, once it has returned

}  // namespace

// The page asks how main ended (a headless run returns, a window run leaves the frame loop going).
extern "C" __attribute__((used)) int zdrive_page_exit_code() { return g_exitCode; }

int main(int argc, char** argv) { return g_exitCode = runCommand(argc, argv); }
