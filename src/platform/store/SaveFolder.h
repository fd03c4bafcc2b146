#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace zd {

// Where saves live when no --data-dir is given: the folder SDL_GetPrefPath("", "zdrive") names,
// which on Linux is $XDG_DATA_HOME/zdrive, else $HOME/.local/share/zdrive. A relative or empty
// XDG_DATA_HOME is ignored, as the XDG rules say (SDL alone would take it relative to the working
// folder); without HOME the account's home folder stands in. A browser keeps them in its storage.
class SaveFolder {
 public:
  struct Environment {
    std::optional<std::string> xdgDataHome, home;
    std::optional<std::string> accountHome;  // the password database's, for want of HOME
  };
  static Environment environment();  // this process's

  // The folder, without making it or anything in it: a listing must leave the disk alone.
  static std::filesystem::path locate(const Environment& env);
  static std::filesystem::path locate() { return locate(environment()); }
  // The same folder, made when missing (owner only, as SDL makes it). A folder that cannot be
  // made is still named: the store reports what it cannot write there.
  static std::filesystem::path make();
};

}  // namespace zd
