#include "platform/controls/ControlSettings.h"

#include <sstream>

#include "platform/store/Store.h"

namespace zd {

const char* ControlSettings::name(Preset p) {
  switch (p) {
    case Preset::Auto: return "auto";
    case Preset::Tilt: return "tilt";
    case Preset::Buttons: break;
  }
  return "buttons";
}

ControlSettings ControlSettings::parse(const std::string& value) {
  ControlSettings s;
  std::istringstream words(value);
  std::string w;
  bool first = true;
  while (words >> w) {
    if (first && (w == "auto" || w == "tilt")) s.preset = w == "auto" ? Preset::Auto : Preset::Tilt;
    if (w == "left-handed") s.leftHanded = true;
    first = false;
  }
  return s;
}

std::string ControlSettings::text() const {
  std::string t = name(preset);
  if (leftHanded) t += " left-handed";
  return t;
}

ControlSettings ControlSettings::read() { return parse(Store::getString(kKey)); }

void ControlSettings::write() const {
  std::string t = text();
  if (!Store::hasKey(kKey) || Store::getString(kKey) != t) Store::setString(kKey, t);
}

}  // namespace zd
