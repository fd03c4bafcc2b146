#include "game/screens/LanguageSwitch.h"

#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Services.h"
#include "platform/core/World.h"
#include "platform/store/Store.h"
#include "platform/text/Language.h"
#include "platform/text/Strings.h"

namespace game {

using namespace zd;

void LanguageSwitch::awake() { show(); }

void LanguageSwitch::Cycle() {
  Services* engine = Services::currentOrNull();
  if (!engine) return;
  const std::string next = Language::next(Strings::language());
  try {
    Strings::use(engine->contentDir(), next);
  } catch (const ContentError& e) {
    Diagnostics::error(e.what());  // a broken table keeps the language in use
    return;
  }
  Store::setString("Language", next);
  Text::refreshAll(World::current());
  show();
}

void LanguageSwitch::show() { Label->show("settings.language", {{"language", Strings::text("language.name")}}); }

void LanguageSwitch::reflect(ClassBuilder<LanguageSwitch>& c) {
  c.field("Label", &LanguageSwitch::Label).method("Cycle", &LanguageSwitch::Cycle);
}

ZD_REGISTER_COMPONENT(LanguageSwitch);

}  // namespace game
