#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zd {

// What a facility (physics, audio, tweens, ads, …) may ask of the running engine: a place in
// the frame's phases, the other modules, the trace. The engine implements it; facilities
// include this and never the engine itself.
class Services {
 public:
  enum class Phase { Input, PhysicsStep, Animate, Render, EndOfFrame };
  struct Module {
    virtual ~Module() = default;
  };
  using ModuleFactory = std::function<std::unique_ptr<Module>(Services&)>;
  // One row of the module table: a module's name and the phases its work runs in.
  struct ModuleRow {
    std::string_view name;
    std::vector<Phase> phases;
  };
  // Adds a facility to every engine under `name`; the module table gives its place.
  static bool registerModule(std::string_view name, ModuleFactory factory);
  static std::vector<std::string> registeredModules();
  static const char* phaseName(Phase phase);

  static Services& current();
  static Services* currentOrNull();

  // Work for every frame in `phase`, after the work added before it.
  void addWork(Phase phase, std::function<void()> work);
  virtual bool tracing() const = 0;
  virtual void emit(const std::string& event, nlohmann::ordered_json fields = nlohmann::ordered_json::object()) = 0;
  virtual bool headless() const = 0;
  virtual const std::filesystem::path& contentDir() const = 0;

  // A module's state, kept for the engine's life; found again by type.
  template <class T>
  T* module() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

 protected:
  Services();
  virtual ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;
  virtual void queueWork(Phase phase, std::function<void()> work) = 0;
  // Builds the registered modules in the order of `table`; the implementer calls it once its
  // own members are ready. Throws std::logic_error when the table and the modules disagree: a
  // module without a row or a row without a module, a name twice, or work in other phases than
  // the row lists.
  void buildModules(const std::vector<ModuleRow>& table);
  void dropModules() { modules_.clear(); }
  // The current one again, after a nested one (a watched run's) went.
  void makeCurrent();

 private:
  std::vector<std::unique_ptr<Module>> modules_;
  Services* previous_ = nullptr;
  std::vector<Phase>* building_ = nullptr;  // phases the module being built adds work to
};

}  // namespace zd

// Adds a facility to every engine: `factory` gets the services and returns the module's state.
// Its place among the others is its row in the module table (platform/app/ModuleTable.cpp).
#define ZD_ENGINE_MODULE(name, factory) \
  static const bool zd_module_##name [[maybe_unused]] = ::zd::Services::registerModule(#name, factory)
