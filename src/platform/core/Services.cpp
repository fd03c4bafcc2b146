#include "platform/core/Services.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zd {

namespace {
Services* g_current = nullptr;

struct Registration {
  std::string name;
  Services::ModuleFactory make;
};

std::vector<Registration>& registrations() {
  static std::vector<Registration> r;
  return r;
}

std::string phaseList(std::vector<Services::Phase> phases) {
  std::sort(phases.begin(), phases.end());
  phases.erase(std::unique(phases.begin(), phases.end()), phases.end());
  std::string s;
  for (Services::Phase p : phases) s += (s.empty() ? "" : ", ") + std::string(Services::phaseName(p));
  return s.empty() ? "none" : s;
}
}  // namespace

bool Services::registerModule(std::string_view name, ModuleFactory factory) {
  registrations().push_back({std::string(name), std::move(factory)});
  return true;
}

std::vector<std::string> Services::registeredModules() {
  std::vector<std::string> names;
  for (auto& r : registrations()) names.push_back(r.name);
  return names;
}

const char* Services::phaseName(Phase phase) {
  switch (phase) {
    case Phase::Input: return "Input";
    case Phase::PhysicsStep: return "PhysicsStep";
    case Phase::Animate: return "Animate";
    case Phase::Render: return "Render";
    case Phase::EndOfFrame: return "EndOfFrame";
  }
  return "?";
}

Services& Services::current() { return *g_current; }
Services* Services::currentOrNull() { return g_current; }

Services::Services() : previous_(g_current) { g_current = this; }

void Services::makeCurrent() { g_current = this; }

Services::~Services() {
  if (g_current == this) g_current = previous_;
}

void Services::addWork(Phase phase, std::function<void()> work) {
  if (building_) building_->push_back(phase);
  queueWork(phase, std::move(work));
}

void Services::buildModules(const std::vector<ModuleRow>& table) {
  auto& all = registrations();
  auto registered = [&](std::string_view name) {
    return std::count_if(all.begin(), all.end(), [&](const Registration& r) { return r.name == name; });
  };
  auto rows = [&](std::string_view name) {
    return std::count_if(table.begin(), table.end(), [&](const ModuleRow& r) { return r.name == name; });
  };
  for (auto& r : all) {
    if (rows(r.name) == 0) throw std::logic_error("module \"" + r.name + "\" has no row in the module table");
    if (registered(r.name) > 1) throw std::logic_error("module \"" + r.name + "\" is registered twice");
  }
  for (auto& row : table) {
    std::string name(row.name);
    if (rows(row.name) > 1) throw std::logic_error("the module table lists \"" + name + "\" twice");
    if (registered(row.name) == 0) throw std::logic_error("the module table lists \"" + name + "\", which is never registered");
  }

  for (auto& row : table) {
    auto& r = *std::find_if(all.begin(), all.end(), [&](const Registration& r) { return r.name == row.name; });
    std::vector<Phase> used;
    building_ = &used;
    std::unique_ptr<Module> m;
    try {
      m = r.make(*this);
    } catch (...) {
      building_ = nullptr;
      throw;
    }
    building_ = nullptr;
    if (m) modules_.push_back(std::move(m));
    if (phaseList(used) != phaseList(row.phases))
      throw std::logic_error("module \"" + r.name + "\" adds work to " + phaseList(used) + "; its row lists " +
                             phaseList(row.phases));
  }
}

}  // namespace zd
