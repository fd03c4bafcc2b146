#pragma once
#include <string>

namespace zd {

class Engine;

// What the web page asks the running game (window.zdrive), answered as JSON text so the page
// only has to JSON.parse it.
class PageQueries {
 public:
  // Where the canvas sits on the page, in CSS pixels (its bounding client rect).
  struct CssBox {
    double left = 0, top = 0, width = 0, height = 0;
  };

  // {"x","y","w","h"} of the first active UI object named `name`, in CSS pixels of the page
  // (origin top-left, y down), or null when there is none.
  static std::string rect(const Engine& engine, const std::string& name, CssBox canvas);
  // The stored value of `key` (a number or a string), or null when it has none.
  static std::string stored(Engine& engine, const std::string& key);
};

}  // namespace zd
