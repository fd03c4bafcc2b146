#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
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
  // Adds a facility to every engine; engines build them in ascending `order`.
  static bool registerModule(int order, ModuleFactory factory);

  static Services& current();
  static Services* currentOrNull();

  virtual void addWork(Phase phase, std::function<void()> work) = 0;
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
  // Builds the registered modules; the implementer calls it once its own members are ready.
  void buildModules();
  void dropModules() { modules_.clear(); }

 private:
  std::vector<std::unique_ptr<Module>> modules_;
  Services* previous_ = nullptr;
};

}  // namespace zd

// Adds a facility to every engine: `factory` gets the services and returns the module's state.
#define ZD_ENGINE_MODULE(name, order, factory) \
  static const bool zd_module_##name [[maybe_unused]] = ::zd::Services::registerModule(order, factory)
