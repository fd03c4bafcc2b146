#pragma once
#include <functional>
#include <string>
#include <vector>

namespace zd {

// Process-wide values the game and the facilities keep (a level's coin counter, the boot
// object, the random generator…) that a nested engine, a watched run's, overwrites as it plays.
// Each entry saves its value and gives back the way to set it again; a Guard saves them all
// and sets them back, last saved first, when it goes.
class SavedStatics {
 public:
  using Restore = std::function<void()>;
  static bool add(std::string name, std::function<Restore()> save);

  class Guard {
   public:
    Guard();
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

   private:
    std::vector<Restore> restores_;
  };

  // For a value that copies: saved as it is, set back as it was.
  template <class T>
  static bool addValue(std::string name, T& value) {
    return add(std::move(name), [&value]() -> Restore { return [&value, kept = value] { value = kept; }; });
  }

 private:
  struct Entry {
    std::string name;
    std::function<Restore()> save;
  };
  static std::vector<Entry>& entries();
};

}  // namespace zd
